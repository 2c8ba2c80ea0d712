// Form1.cpp — the window's controls and the routing of its events to the game.
#include "app/Form1.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "board/Geometry.h"
#include "platform/Dialogs.h"
#include "platform/FormFonts.h"
#include "platform/SystemColours.h"

namespace {

const QString kTahoma = QStringLiteral("Tahoma");

template <typename Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(left, top, width, height);
  return control;
}

// Only the checked radio button is reached with Tab; the others still take a click.
void FollowCheckedTabStop(QRadioButton* button) {
  button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

// The panel is a group of controls inside the window. Qt's own interface for a frame reaches
// AT-SPI as a frame, which screen readers take for a window of its own (an inactive one: the
// focus inside it is not spoken).
QAccessibleInterface* PanelAccessibleFactory(const QString&, QObject* object) {
  auto* frame = qobject_cast<QFrame*>(object);
  if (frame && frame->objectName() == QLatin1String("Panel1") &&
      qobject_cast<TForm1*>(frame->parentWidget()))
    return new QAccessibleWidget(frame, QAccessible::Grouping);
  return nullptr;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), core_(*this) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(kWindowTitle));
  // The client area is 900 x 500 and stays so: no resizing, no maximise button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);
  if (const QScreen* screen = this->screen())  // centred on the screen when first shown
    move(screen->availableGeometry().center() - rect().center());
  setFont(FormFont(kTahoma, 11));
  QPalette look = palette();
  look.setColor(QPalette::Window, clBtnFace());
  setPalette(look);
  setAutoFillBackground(true);

  BuildControls();
}

// The board view goes first, while the core it reads is still there.
TForm1::~TForm1() { delete BoardArea; }

// A window manager may still make the window maximised or full screen when asked to: it goes
// back to its own size.
void TForm1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange &&
      (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
    QMetaObject::invokeMethod(
        this,
        [this] { setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen)); },
        Qt::QueuedConnection);
}

void TForm1::BuildControls() {
  static const bool panelRole = (QAccessible::installFactory(&PanelAccessibleFactory), true);
  Q_UNUSED(panelRole);
  Panel1 = Place(new QFrame(this), "Panel1", 800, 0, 100, 500);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setAutoFillBackground(true);

  // Captions in Japanese only are set in the Japanese face itself; "ＭＳ ゴシック" is that face.
  const QFont japanese = JapaneseFace(font());
  Label1 = Place(new QLabel(Panel1), "Label1", 8, 40, 46, 13);
  Label1->setFont(japanese);
  Label1->setText(QStringLiteral("糸の本数"));
  Label2 = Place(new QLabel(Panel1), "Label2", 8, 16, 8, 16);
  Label2->setFont(JapaneseFace(FormFont(kTahoma, 16)));

  const QFont buttonFont = JapaneseFace(FormFont(kTahoma, 19, true));
  Button1 = Place(new QPushButton(QStringLiteral("PLAY"), Panel1), "Button1", 8, 455, 75, 25);
  Button1->setFont(buttonFont);

  const char* radioNames[3] = {"RadioButton1", "RadioButton2", "RadioButton3"};
  const QString radioCaptions[3] = {QStringLiteral("先手"), QStringLiteral("後手"),
                                    QStringLiteral("両方")};
  const int radioTops[3] = {361, 392, 424};
  for (int r = 0; r < 3; ++r) {
    RadioButtons[r] = Place(new QRadioButton(Panel1), radioNames[r], 8, radioTops[r], 113, 17);
    RadioButtons[r]->setFont(japanese);
    RadioButtons[r]->setText(radioCaptions[r]);
  }
  RadioButtons[2]->setChecked(true);
  for (QRadioButton* button : RadioButtons) {
    FollowCheckedTabStop(button);
    connect(button, &QRadioButton::toggled, this, [button] { FollowCheckedTabStop(button); });
  }

  Button2 = Place(new QPushButton(QStringLiteral("SET"), Panel1), "Button2", 8, 320, 75, 25);
  Button2->setFont(buttonFont);

  const char* editNames[8] = {"Edit1", "Edit2", "Edit3", "Edit4",
                              "Edit5", "Edit6", "Edit7", "Edit8"};
  const int editTops[8] = {59, 111, 141, 171, 201, 231, 261, 288};
  for (int e = 0; e < 8; ++e) {
    // The font comes before the text, so the text is laid out once, in its own font.
    Edits[e] = Place(new QLineEdit(Panel1), editNames[e], 8, editTops[e], 50, e == 0 ? 31 : 24);
    Edits[e]->setFont(FormFont(kTahoma, e == 0 ? 19 : 13));
    Edits[e]->setText(QString::fromLatin1(kDefaultEditTexts[e]));
  }

  BoardArea = new BoardView(core_, font(), this);
  BoardArea->setGeometry(0, 0, Panel1->x(), kClientHeight);
  BoardArea->lower();

  DescribeForAssistiveTechnology();

  // Tab order within the panel: PLAY, the mode buttons, SET, then the edit boxes; then the board.
  QWidget* order[] = {Button1,  RadioButtons[0], RadioButtons[1], RadioButtons[2], Button2,
                      Edits[0], Edits[1],        Edits[2],        Edits[3],        Edits[4],
                      Edits[5], Edits[6],        Edits[7],        BoardArea};
  for (std::size_t k = 1; k < std::size(order); ++k) setTabOrder(order[k - 1], order[k]);

  connect(Button2, &QPushButton::clicked, this, [this] { core_.Set(); });
  connect(Button1, &QPushButton::clicked, this, [this] { core_.Play(); });
}

// Names a screen reader speaks for each control; the captions alone do not say what a box holds.
void TForm1::DescribeForAssistiveTechnology() {
  Panel1->setAccessibleName(QStringLiteral("Game controls"));
  Edits[0]->setAccessibleName(QStringLiteral("Number of threads"));
  for (int e = 1; e < 8; ++e)
    Edits[e]->setAccessibleName(QStringLiteral("Length of thread %1").arg(e));
  Button2->setAccessibleDescription(QStringLiteral("Draw the threads with the typed lengths"));
  Button1->setAccessibleDescription(QStringLiteral("Start a game in the chosen mode"));
  const QString modes[3] = {QStringLiteral("You move first against the computer"),
                            QStringLiteral("The computer moves first"),
                            QStringLiteral("Two people take turns")};
  for (int r = 0; r < 3; ++r) RadioButtons[r]->setAccessibleDescription(modes[r]);
  Label2->setAccessibleName(QStringLiteral("Position value"));
  Label2->setAccessibleDescription(
      QStringLiteral("0 means the player to move loses against perfect play"));
}

std::string TForm1::EditText(int number) const { return Edits[number - 1]->text().toStdString(); }

Mode TForm1::CheckedMode() const {
  for (Mode mode : {Mode::UserFirst, Mode::UserSecond})
    if (RadioButton(mode)->isChecked()) return mode;
  return Mode::TwoPeople;
}

void TForm1::SetHint(const std::string& caption) {
  const QString text = QString::fromStdString(caption);
  Label2->setText(text);
  Label2->adjustSize();
  // Announce the new value: the label's spoken name carries it.
  Label2->setAccessibleName(QStringLiteral("Position value %1").arg(text));
  QAccessibleEvent changed(Label2, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&changed);
}

void TForm1::ShowMessage(MessageKind kind, const std::string& text) { ::ShowMessage(kind, text); }

void TForm1::Draw(const std::function<void(TCanvas&)>& paint) { BoardArea->Draw(paint); }

void TForm1::ShowBoard() { BoardArea->ShowBoard(); }

void TForm1::MarkerChanged(const std::optional<Marker>& was, const std::optional<Marker>& now) {
  BoardArea->MarkerChanged(was, now);
}

void TForm1::BoardTextChanged(bool news) { BoardArea->BoardTextChanged(news); }
