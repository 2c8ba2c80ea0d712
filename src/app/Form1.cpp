// Form1.cpp — the window's controls and the routing of its events to the game.
#include "app/Form1.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QtMath>

#include "platform/Dialogs.h"
#include "platform/FormFonts.h"
#include "platform/SystemColours.h"
#include "platform/SystemRepaints.h"
#include "play/BoardDescription.h"

namespace {

const QString kTahoma = QStringLiteral("Tahoma");

// The panel keeps presses on its background (and on its labels) away from the board.
class Panel : public QFrame {
 public:
  using QFrame::QFrame;

 protected:
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
};

template <typename Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(left, top, width, height);
  return control;
}

// The board area under the panel: it takes keyboard focus by Tab only, paints nothing itself
// (the form draws the board and the cursor) and lets every press through to the form.
class BoardAreaWidget : public QWidget {
 public:
  explicit BoardAreaWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BoardArea"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::TabFocus);
  }

  std::function<bool(QKeyEvent*)> onKey;
  std::function<void()> onFocusChange;
  std::function<QString(QAccessible::Text)> text;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (!onKey || !onKey(event)) QWidget::keyPressEvent(event);
  }
  // No repaint of its own on a focus change: that would be a system repaint of the board.
  void focusInEvent(QFocusEvent*) override {
    if (onFocusChange) onFocusChange();
  }
  void focusOutEvent(QFocusEvent*) override {
    if (onFocusChange) onFocusChange();
  }
  void paintEvent(QPaintEvent*) override {}
};

// The board as a screen reader sees it: its name and description come from the form, fresh.
class BoardAccessible : public QAccessibleWidget {
 public:
  explicit BoardAccessible(BoardAreaWidget* area) : QAccessibleWidget(area, QAccessible::Canvas) {}
  QString text(QAccessible::Text t) const override {
    const auto* area = static_cast<const BoardAreaWidget*>(widget());
    if ((t == QAccessible::Name || t == QAccessible::Description) && area->text)
      return area->text(t);
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* BoardAccessibleFactory(const QString&, QObject* object) {
  if (auto* area = dynamic_cast<BoardAreaWidget*>(object)) return new BoardAccessible(area);
  return nullptr;
}

// The keys that move the cursor.
std::optional<CursorMove> CursorMoveFor(int key) {
  switch (key) {
    case Qt::Key_Up:
      return CursorMove::PreviousThread;
    case Qt::Key_Down:
      return CursorMove::NextThread;
    case Qt::Key_Left:
      return CursorMove::Left;
    case Qt::Key_Right:
      return CursorMove::Right;
    case Qt::Key_Home:
      return CursorMove::ThreadStart;
    case Qt::Key_End:
      return CursorMove::ThreadEnd;
    case Qt::Key_PageUp:
      return CursorMove::PreviousPiece;
    case Qt::Key_PageDown:
      return CursorMove::NextPiece;
    default:
      return std::nullopt;
  }
}

// The cursor marker: a triangle above and one below the row, pointing at the place, clear of the
// ticks and crosses (which reach 10 pixels and a half pen more each way).
constexpr int kMarkerHalfWidth = 6;
constexpr int kMarkerNear = 14;
constexpr int kMarkerFar = 25;

// Only the checked radio button is reached with Tab; the others still take a click.
void FollowCheckedTabStop(QRadioButton* button) {
  button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), game_(*this) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Vardel (Vardel) ver.1.0"));
  resize(kClientWidth, kClientHeight);
  if (const QScreen* screen = this->screen())  // centred on the screen when first shown
    move(screen->availableGeometry().center() - rect().center());
  setFont(FormFont(kTahoma, 11));
  QPalette look = palette();
  look.setColor(QPalette::Window, clBtnFace());
  setPalette(look);
  setAutoFillBackground(true);

  canvas_ = std::make_unique<QtCanvas>(image_, font(), clWindowText());

  BuildControls();
  PaintWhatTheSystemExposes(this);  // so that every system repaint goes through paintEvent
  Route([this] { game_.FormCreate(); });
}

// The board area outlives the form's own members while Qt takes the window down: cut it loose.
TForm1::~TForm1() {
  auto* area = static_cast<BoardAreaWidget*>(BoardArea);
  area->onKey = nullptr;
  area->onFocusChange = nullptr;
  area->text = nullptr;
}

void TForm1::BuildControls() {
  Panel1 = Place(new Panel(this), "Panel1", 800, 0, 100, 500);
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

  static const bool boardReadable = (QAccessible::installFactory(&BoardAccessibleFactory), true);
  Q_UNUSED(boardReadable);
  auto* area = new BoardAreaWidget(this);
  area->setGeometry(0, 0, Panel1->x(), kClientHeight);
  area->lower();
  area->onKey = [this](QKeyEvent* event) { return BoardKeyPress(event); };
  area->onFocusChange = [this] { BoardFocusChanged(); };
  area->text = [this](QAccessible::Text t) { return BoardText(t == QAccessible::Description); };
  BoardArea = area;

  DescribeForAssistiveTechnology();

  // Tab order within the panel: PLAY, the mode buttons, SET, then the edit boxes; then the board.
  QWidget* order[] = {Button1,  RadioButtons[0], RadioButtons[1], RadioButtons[2], Button2,
                      Edits[0], Edits[1],        Edits[2],        Edits[3],        Edits[4],
                      Edits[5], Edits[6],        Edits[7],        BoardArea};
  for (std::size_t k = 1; k < std::size(order); ++k) setTabOrder(order[k - 1], order[k]);

  connect(Button2, &QPushButton::clicked, this, [this] {
    lastCut_.clear();
    cutsInThisEvent_ = false;
    Route([this] { game_.Button2Click(); });
    AnnounceBoard();
  });
  connect(Button1, &QPushButton::clicked, this, [this] {
    lastCut_.clear();
    cutsInThisEvent_ = false;
    Route([this] { game_.Button1Click(); });
    AnnounceBoard();
  });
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

void TForm1::Route(const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    ShowError(std::current_exception());
  }
}

void TForm1::paintEvent(QPaintEvent* event) {
  if (!showingDrawing_) RepaintAsAsked(event->rect());
  CopyBoardImage(event->rect());
  if (BoardArea->hasFocus()) DrawCursorMarker(event->rect());
  if (image_.isNull() && !backingImageQueued_) {
    // Making the board image costs milliseconds (its memory is fresh), so it is made as soon as
    // this frame is out instead of in the first SET; the start-up frame does not wait for it.
    backingImageQueued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { FitBackingImage(); }, Qt::QueuedConnection);
  }
}

// A repaint the system asked for: the area shows the form's colour unless a game runs, in which
// case the whole board is drawn again.
void TForm1::RepaintAsAsked(const QRect& area) {
  if (!image_.isNull()) {
    FitBackingImage();
    QPainter clear(&image_);
    clear.fillRect(area, clBtnFace());
  }
  Route([this] { game_.FormPaint(); });
}

// The board is drawn at its logical size onto an image of the screen's device pixels, so lines
// stay one logical pixel wide and crisp at any scale. The image is made in the form's colour just
// after the first frame, or when the board is first drawn if that comes sooner, and made anew,
// in the form's colour, when the window moves to a screen of another scale.
void TForm1::FitBackingImage() {
  const qreal ratio = devicePixelRatioF();
  if (!image_.isNull() && qFuzzyCompare(image_.devicePixelRatio(), ratio)) return;
  image_ = QImage(qCeil(kClientWidth * ratio), qCeil(kClientHeight * ratio), QImage::Format_RGB32);
  image_.setDevicePixelRatio(ratio);
  image_.fill(clBtnFace());
}

void TForm1::CopyBoardImage(const QRect& area) {
  if (image_.isNull()) return;  // nothing drawn yet: the form's own colour shows
  QPainter screen(this);
  const qreal ratio = image_.devicePixelRatio();
  screen.drawImage(
      area, image_,
      QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
}

void TForm1::mousePressEvent(QMouseEvent* event) { FormMouseDown(event); }

// The second press of a double click is a press like any other.
void TForm1::mouseDoubleClickEvent(QMouseEvent* event) { FormMouseDown(event); }

void TForm1::FormMouseDown(QMouseEvent* event) {
  const int x = qFloor(event->position().x());
  const int y = qFloor(event->position().y());
  event->accept();
  cutsInThisEvent_ = false;
  Route([this, x, y] { game_.FormMouseDown(x, y); });
}

std::string TForm1::EditText(int number) const { return Edits[number - 1]->text().toStdString(); }

bool TForm1::RadioChecked(Mode mode) const { return RadioButton(mode)->isChecked(); }

Mode TForm1::CheckedMode() const {
  for (Mode mode : {Mode::UserFirst, Mode::UserSecond})
    if (RadioChecked(mode)) return mode;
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

void TForm1::ShowMessage(const std::string& text) { ::ShowMessage(text); }

void TForm1::Draw(const std::function<void(TCanvas&)>& paint) {
  FitBackingImage();
  canvas_->Draw(paint);
}

void TForm1::ShowDrawing() {
  cursorStale_ = true;
  const QScopedValueRollback showing(showingDrawing_, true);
  repaint(0, 0, kClientWidth, kClientHeight);
}

void TForm1::CutMade(bool byComputer, int thread, double position) {
  const QString cut = QString::fromStdString(
      CutAnnouncement(CheckedMode(), byComputer, board().Turn, thread, position));
  // A screen reader reads the board when the event is over: the name keeps every cut of it.
  lastCut_ = cutsInThisEvent_ ? lastCut_ + QStringLiteral(". ") + cut : cut;
  cutsInThisEvent_ = true;
  const QScopedValueRollback justMade(cutJustMade_, true);
  AnnounceBoard();
}

const KeyboardCursor& TForm1::Cursor() {
  if (cursorStale_) {
    cursor_.Follow(board());
    cursorStale_ = false;
  }
  return cursor_;
}

bool TForm1::BoardKeyPress(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
    if (!event->isAutoRepeat()) CutAtCursor();  // a held key cuts once, as a held button does
    return true;
  }
  const std::optional<CursorMove> move = CursorMoveFor(key);
  if (!move) return false;
  const QRect before = CursorMarkerArea();
  if (cursor_.Move(board(), *move)) {
    ShowBoardArea(QRegion(before) + CursorMarkerArea());
    QAccessibleEvent changed(BoardArea, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
  }
  return true;
}

// The cut goes the way a press goes, at a pixel whose press cuts exactly at the cursor.
void TForm1::CutAtCursor() {
  const std::optional<CursorStop> at = Cursor().stop();
  if (!at) return;
  cutsInThisEvent_ = false;
  Route([this, x = at->x, y = at->y] { game_.FormMouseDown(x, y); });
}

void TForm1::BoardFocusChanged() { ShowBoardArea(CursorMarkerArea()); }

// Where the marker is drawn: at the cursor's place, or at the thread's left end when nothing on
// the thread can be cut. Empty while there is no board to show it on.
QRect TForm1::CursorMarkerArea() {
  const KeyboardCursor& cursor = Cursor();
  const Board& b = board();
  if (image_.isNull() || b.ThreadCount == 0) return {};
  const int x =
      cursor.stop()
          ? Trunc(b.OriginX + static_cast<Extended>(b.UnitPixels) * cursor.stop()->position)
          : b.OriginX;
  const int y = b.RowY(cursor.thread());
  return QRect(x - kMarkerHalfWidth - 1, y - kMarkerFar - 1, 2 * kMarkerHalfWidth + 3,
               2 * kMarkerFar + 3);
}

void TForm1::DrawCursorMarker(const QRect& area) {
  const QRect marker = CursorMarkerArea();
  if (!marker.intersects(area)) return;
  const int x = marker.center().x();
  const int y = marker.center().y();
  QPainter painter(this);
  painter.setClipRect(area);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(Qt::black, 1));
  // Filled where a key can cut, hollow where nothing on the thread can be cut.
  painter.setBrush(Cursor().stop() ? QBrush(QColor(176, 0, 176)) : QBrush(Qt::NoBrush));
  for (int side : {-1, 1}) {
    const QPointF triangle[3] = {QPointF(x + 0.5 - kMarkerHalfWidth, y + 0.5 + side * kMarkerFar),
                                 QPointF(x + 0.5 + kMarkerHalfWidth, y + 0.5 + side * kMarkerFar),
                                 QPointF(x + 0.5, y + 0.5 + side * kMarkerNear)};
    painter.drawPolygon(triangle, 3);
  }
}

// Shows part of the board area from the backing image, with the marker if it is due: a drawing
// of the program's own, not a repaint the system asked for.
void TForm1::ShowBoardArea(const QRegion& area) {
  if (area.isEmpty()) return;
  const QScopedValueRollback showing(showingDrawing_, true);
  repaint(area);
}

QString TForm1::BoardText(bool description) {
  if (!description)
    return lastCut_.isEmpty() ? QStringLiteral("Board") : QStringLiteral("Board. ") + lastCut_;
  const Board& b = board();
  // Right after a cut, the turn is about to pass to the other side.
  const int sideToMove = cutJustMade_ ? 1 - b.Turn : b.Turn;
  return QString::fromStdString(DescribeBoard(b, CheckedMode(), sideToMove, Cursor()));
}

void TForm1::AnnounceBoard() {
  QAccessibleEvent name(BoardArea, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&name);
  QAccessibleEvent description(BoardArea, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&description);
}
