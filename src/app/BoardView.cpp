// BoardView.cpp — the board area: its image, the system's repaints, the cursor keys and marker.
#include "app/BoardView.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include "app/BoardAccessible.h"
#include "board/Geometry.h"
#include "platform/FormFonts.h"
#include "platform/QtCanvas.h"
#include "platform/SystemColours.h"

namespace {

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

bool CutsAtCursor(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

// The cursor marker: a triangle above and one below the row, pointing at the place, clear of the
// ticks and crosses (which reach 10 pixels and a half pen more each way).
constexpr int kMarkerHalfWidth = 6;
constexpr int kMarkerNear = 14;
constexpr int kMarkerFar = 25;

}  // namespace

BoardView::BoardView(const Board& board, const QFont& textFont, QWidget* parent)
    : QWidget(parent), board_(board) {
  setObjectName(QStringLiteral("BoardArea"));
  setFocusPolicy(Qt::TabFocus);  // reached by Tab, never by a click
  // Every paint covers its area (the board's image, or the form's colour before there is one):
  // nothing under the view needs painting first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  canvas_ = std::make_unique<QtCanvas>(image_, textFont, clWindowText());
  WatchSystemRepaints(this, *this);
  InstallBoardAccessibility();
}

BoardView::~BoardView() = default;

// The board is drawn at its logical size onto an image of the screen's device pixels, so lines
// stay one logical pixel wide and crisp at any scale. The image is made in the form's colour just
// after the first frame, or when the board is first drawn if that comes sooner, and made anew,
// in the form's colour, when the window moves to a screen of another scale.
void BoardView::FitBackingImage() {
  const qreal ratio = devicePixelRatioF();
  if (!image_.isNull() && qFuzzyCompare(image_.devicePixelRatio(), ratio)) return;
  image_ = QImage(qCeil(kClientWidth * ratio), qCeil(kClientHeight * ratio), QImage::Format_RGB32);
  image_.setDevicePixelRatio(ratio);
  image_.fill(clBtnFace());
  cleared_ = QRect(0, 0, kClientWidth, kClientHeight);
}

// The paint rule: an area the system asks for shows the form's colour unless a game runs, in
// which case the whole board is drawn again.
void BoardView::RepaintAsked(const QRegion& area) {
  const QRect marker = MarkerArea();
  if (!image_.isNull()) {
    FitBackingImage();
    QPainter clear(&image_);
    for (const QRect& r : area) clear.fillRect(r, clBtnFace());
    cleared_ += area;
  }
  emit repaintAsked();
  // A marker partly over the cleared area goes with it.
  if (area.intersects(marker)) update(marker);
}

void BoardView::Draw(const std::function<void(TCanvas&)>& paint) {
  FitBackingImage();
  canvas_->Draw(paint);
  cleared_ = QRegion();  // a drawing is always the whole board
}

void BoardView::ShowDrawing() {
  cursorStale_ = true;
  narration_.BoardShown();
  if (hasFocus()) cursor_.Prepare(board_);  // keys then find every thread's places ready
  repaint(0, 0, kClientWidth, kClientHeight);
}

void BoardView::CutMade(bool byComputer, int thread, double position, int sideToMove) {
  narration_.CutMade(mode_, byComputer, thread, position, sideToMove);
  Announce(true);
}

void BoardView::EventStarts(bool setsUpBoard) { narration_.EventStarts(setsUpBoard); }

void BoardView::EventEnds() {
  if (narration_.EventEnds()) Announce(true);
}

void BoardView::paintEvent(QPaintEvent* event) {
  const QRect area = event->rect();
  QPainter painter(this);
  // Each rectangle of the area on its own: a key's repaint is two small marker areas, often on
  // two rows, and their bounding rectangle spans enough lines for Qt to split its copy across
  // threads, which costs more than the copy.
  for (const QRect& r : event->region()) {
    if (image_.isNull()) {
      painter.fillRect(r, clBtnFace());
      continue;
    }
    const qreal ratio = image_.devicePixelRatio();
    painter.drawImage(r, image_,
                      QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
  }
  if (image_.isNull() && !imageQueued_) {
    // Making the board image costs milliseconds (its memory is fresh), so it is made as soon as
    // this frame is out instead of in the first SET; the start-up frame does not wait for it.
    imageQueued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { FitBackingImage(); }, Qt::QueuedConnection);
  }
  if (!MarkerShown()) return;
  const QRect marker = MarkerArea();
  if (!marker.intersects(area)) return;
  const int x = marker.center().x();
  const int y = marker.center().y();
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

// A press anywhere on the board, with any button; the second press of a double click is a press
// like any other. The view lies at the form's origin: its pixels are the form's.
void BoardView::mousePressEvent(QMouseEvent* event) {
  event->accept();
  emit pressed(qFloor(event->position().x()), qFloor(event->position().y()));
}

void BoardView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

const KeyboardCursor& BoardView::Cursor() {
  if (cursorStale_) {
    cursor_.Follow(board_);
    cursorStale_ = false;
  }
  return cursor_;
}

void BoardView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (CutsAtCursor(key)) {
    // A held key cuts once, as a held button does. The cut goes the way a press goes, at a pixel
    // whose press cuts exactly at the cursor.
    if (cutKeyRepeats_.IsRepeat(*event)) return;
    if (const std::optional<CursorStop>& at = Cursor().stop()) emit pressed(at->x, at->y);
    return;
  }
  const std::optional<CursorMove> move = CursorMoveFor(key);
  if (!move) {
    QWidget::keyPressEvent(event);
    return;
  }
  const QRect before = MarkerArea();
  if (cursor_.Move(board_, *move)) {
    update(QRegion(before) + MarkerArea());
    Announce(false);
  }
}

void BoardView::keyReleaseEvent(QKeyEvent* event) {
  if (CutsAtCursor(event->key())) cutKeyRepeats_.Released(*event);
  QWidget::keyReleaseEvent(event);
}

// No repaint of the whole board on a focus change: only the marker comes or goes.
void BoardView::focusInEvent(QFocusEvent*) {
  cursor_.Prepare(board_);
  update(MarkerArea());
}

void BoardView::focusOutEvent(QFocusEvent*) { update(MarkerArea()); }

// Where the marker is drawn: at the cursor's place, or at the thread's left end when nothing on
// the thread can be cut. Empty while there is no board to show it on.
QRect BoardView::MarkerArea() {
  const KeyboardCursor& cursor = Cursor();
  if (image_.isNull() || board_.ThreadCount == 0) return {};
  const int x = cursor.stop() ? Trunc(board_.PixelX(cursor.stop()->position)) : board_.OriginX;
  const int y = board_.RowY(cursor.thread());
  return QRect(x - kMarkerHalfWidth - 1, y - kMarkerFar - 1, 2 * kMarkerHalfWidth + 3,
               2 * kMarkerFar + 3);
}

// The marker shows while the board has the focus, and only over a drawn board: never over an
// area a system repaint cleared to the form's colour.
bool BoardView::MarkerShown() {
  if (!hasFocus()) return false;
  const QRect marker = MarkerArea();
  return !marker.isEmpty() && !cleared_.intersects(marker);
}

QString BoardView::SpokenText(bool description) {
  return QString::fromStdString(description ? narration_.Description(board_, mode_, Cursor())
                                            : narration_.Name());
}

void BoardView::Announce(bool name) {
  if (name) {
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
  }
  QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&changed);
}
