// Form1.cpp — the window's routing of its events to the game, and what of the window is set at
// run time. The controls themselves (their geometry, names, captions, the checked mode, the tab
// order, and the names and descriptions a screen reader gives them) are laid out in Form1.ui.
#include "app/Form1.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>

#include "app/EditAccessible.h"
#include "app/RulesBox.h"
#include "platform/ButtonKeys.h"
#include "platform/Dialogs.h"
#include "platform/FormFonts.h"
#include "platform/SystemColours.h"
#include "platform/SystemDecimalSeparator.h"
#include "play/FormConstants.h"
#include "ui_Form1.h"

namespace {

const QString kTahoma = QStringLiteral("Tahoma");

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

TForm1::TForm1(Language language, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::Form1>()), core_(*this, language) {
  // The client area is 900 x 500 and stays so (its fixed size is in Form1.ui): no resizing, no
  // maximise button. Window flags are not a property a form file holds.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // The form's fonts are given by their height in pixels, which a form file cannot hold (it keeps
  // point sizes): they are set here. The form's own comes before its controls exist, so each
  // starts out in it.
  setFont(FormFont(kTahoma, 11));
  // Installed before the panel is made: Qt keeps the first interface it gives out for a widget.
  static const bool panelRole = (QAccessible::installFactory(&PanelAccessibleFactory), true);
  Q_UNUSED(panelRole);
  InstallEditAccessibility();

  ui_->setupUi(this);
  Panel1 = ui_->Panel1;
  Label1 = ui_->Label1;
  Label2 = ui_->Label2;
  Button1 = ui_->Button1;
  RadioButtons = {ui_->RadioButton1, ui_->RadioButton2, ui_->RadioButton3};
  Button2 = ui_->Button2;
  Edits = {ui_->Edit1, ui_->Edit2, ui_->Edit3, ui_->Edit4,
           ui_->Edit5, ui_->Edit6, ui_->Edit7, ui_->Edit8};
  BoardArea = ui_->BoardArea;  // made after the panel's controls, placed below the panel
  hintName_ = Label2->accessibleName();

  // The title is the game's (the web page shows the same one); the form's colour is the system's.
  setWindowTitle(QString::fromUtf8(kWindowTitle));
  if (const QScreen* screen = this->screen())  // centred on the screen when first shown
    move(screen->availableGeometry().center() - rect().center());
  QPalette look = palette();
  look.setColor(QPalette::Window, clBtnFace());
  setPalette(look);

  // Captions in Japanese only are set in the Japanese face itself; "ＭＳ ゴシック" is that face.
  // In another language they are the core's texts, in the form's own face.
  const bool translated = language != Language{};
  const QFont japanese = translated ? font() : JapaneseFace(font());
  if (translated) ShowCaptions();
  Label1->setFont(japanese);
  Label2->setFont(JapaneseFace(FormFont(kTahoma, 16)));
  const QFont buttonFont = JapaneseFace(FormFont(kTahoma, 19, true));
  Button1->setFont(buttonFont);
  Button2->setFont(buttonFont);
  for (QRadioButton* button : RadioButtons) button->setFont(japanese);
  // The boxes' first texts are the game's (the web page starts with the same ones). The font
  // comes before the text, so the text is laid out once, in its own font.
  for (int e = 0; e < 8; ++e) {
    Edits[e]->setFont(FormFont(kTahoma, e == 0 ? 19 : 13));
    Edits[e]->setText(QString::fromLatin1(kDefaultEditTexts[e]));
  }

  BoardArea->Attach(core_, font());

  for (QRadioButton* button : RadioButtons) {
    FollowCheckedTabStop(button);
    connect(button, &QRadioButton::toggled, this, [button] { FollowCheckedTabStop(button); });
  }
  for (QPushButton* button : {Button1, Button2}) ButtonKeys::Install(button);
  connect(Button2, &QPushButton::clicked, this, [this] { core_.Set(); });
  connect(Button1, &QPushButton::clicked, this, [this] { core_.Play(); });
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, &TForm1::ShowRules);
}

void TForm1::ShowCaptions() {
  const auto caption = [this](MessageId id) { return QString::fromStdString(core_.Text(id)); };
  Label1->setText(caption(MessageId::ThreadsCaption));
  RadioButton(Mode::UserFirst)->setText(caption(MessageId::UserFirstCaption));
  RadioButton(Mode::UserSecond)->setText(caption(MessageId::UserSecondCaption));
  RadioButton(Mode::TwoPeople)->setText(caption(MessageId::TwoPeopleCaption));
}

void TForm1::ShowRules() { RulesBox::Open(core_, this); }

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

std::string TForm1::EditText(int number) const { return Edits[number - 1]->text().toStdString(); }

std::string TForm1::DecimalSeparator() const { return SystemDecimalSeparator(); }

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
  Label2->setAccessibleName(QStringLiteral("%1 %2").arg(hintName_, text));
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
