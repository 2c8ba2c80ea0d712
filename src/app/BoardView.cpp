// BoardView.cpp — the board area: its image, the system's repaints, Qt's keys and the marker.
#include "app/BoardView.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include "app/BoardAccessible.h"
#include "board/Geometry.h"
#include "platform/QtCanvas.h"
#include "platform/SystemColours.h"

namespace {

Key CoreKey(int key) {
  switch (key) {
    case Qt::Key_Up:
      return Key::Up;
    case Qt::Key_Down:
      return Key::Down;
    case Qt::Key_Left:
      return Key::Left;
    case Qt::Key_Right:
      return Key::Right;
    case Qt::Key_Home:
      return Key::Home;
    case Qt::Key_End:
      return Key::End;
    case Qt::Key_PageUp:
      return Key::PageUp;
    case Qt::Key_PageDown:
      return Key::PageDown;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return Key::Enter;
    case Qt::Key_Space:
      return Key::Space;
    default:
      return Key::Other;
  }
}

QRect ToQRect(const LogicalRect& r) { return QRect(r.x, r.y, r.width, r.height); }

// At most this many device rows are copied from the image at a time: Qt's raster engine splits a
// taller copy across its worker threads, which for a marker's area costs more than the copy.
constexpr int kCopyBand = 32;

}  // namespace

BoardView::BoardView(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::TabFocus);  // reached by Tab, never by a click
  // Every paint covers its area (the board's image, or the form's colour before there is one):
  // nothing under the view needs painting first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  WatchSystemRepaints(this, *this);
  InstallBoardAccessibility();
}

void BoardView::Attach(FrontEndCore& core, const QFont& textFont) {
  core_ = &core;
  canvas_ = std::make_unique<QtCanvas>(textFont, clWindowText());
}

const QImage& BoardView::Image() const {
  static const QImage none;
  return canvas_ ? canvas_->Image() : none;
}

BoardView::~BoardView() { ForgetBoardNews(this); }

// The board is drawn at its logical size onto an image of the screen's device pixels, so lines
// stay one logical pixel wide and crisp at any scale. The image is made in the form's colour just
// after the first frame, or when the board is first drawn if that comes sooner, and made anew,
// in the form's colour, when the window moves to a screen of another scale. True when it was
// made anew.
bool BoardView::FitBackingImage() {
  const qreal ratio = devicePixelRatioF();
  if (!Image().isNull() && qFuzzyCompare(Image().devicePixelRatio(), ratio)) return false;
  canvas_->Fit(ratio, clBtnFace());
  return true;
}

// The paint rule: an area the system asks for shows the form's colour unless a game runs, in
// which case the whole board is drawn again. The raster clears it, and the core hears of it.
void BoardView::RepaintAsked(const QRegion& area) {
  if (Image().isNull()) return;
  if (FitBackingImage()) {
    core_->AreaCleared({BoardArea()});
    return;
  }
  const std::vector<QRect> rects(area.begin(), area.end());
  canvas_->Clear(rects, clBtnFace());
  std::vector<LogicalRect> cleared;
  for (const QRect& r : rects) cleared.push_back({r.x(), r.y(), r.width(), r.height()});
  core_->AreaCleared(cleared);
}

// A new pixel density is handled as the page handles one: the image made anew in the form's
// colour at the new density, and the board drawn again if a game runs.
void BoardView::DensityChanged() {
  if (!Image().isNull() && FitBackingImage()) core_->AreaCleared({BoardArea()});
}

void BoardView::Draw(const std::function<void(TCanvas&)>& paint) {
  FitBackingImage();
  canvas_->Draw(paint);
}

// Repaints what the drawings changed since the last time, in logical pixels around the device
// pixels.
void BoardView::ShowBoard() {
  const qreal ratio = Image().devicePixelRatio();
  QRegion changed;
  for (const PixelRaster::Rect& r : canvas_->TakeDamage()) {
    const int x0 = qFloor(r.x0 / ratio), y0 = qFloor(r.y0 / ratio);
    changed += QRect(x0, y0, qCeil(r.x1 / ratio) - x0, qCeil(r.y1 / ratio) - y0);
  }
  repaint(changed);
}

void BoardView::MarkerChanged(const std::optional<Marker>& was, const std::optional<Marker>& now) {
  QRegion area;
  if (was) area += ToQRect(was->Area());
  if (now) area += ToQRect(now->Area());
  update(area);
}

// The name and the description are read when asked for. The name's change is told (a screen
// reader keeps names); a description's change is not: Qt tells it without the text, and a screen
// reader that speaks it fails. What changed is spoken, short, as the board's news.
void BoardView::BoardTextChanged(bool news) {
  if (news) {
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
  }
  news_ = QString::fromStdString(core_->BoardNews());
  AnnounceBoardNews(this);
}

void BoardView::paintEvent(QPaintEvent* event) {
  const QImage& image = Image();
  QPainter painter(this);
  // Each rectangle of the area on its own, in bands of kCopyBand device rows: a key's repaint is
  // two small marker areas, often on two rows, and their bounding rectangle (or one marker's area
  // at ratio 2) spans enough lines for Qt to split its copy across threads, which costs more than
  // the copy.
  for (const QRect& r : event->region()) {
    if (image.isNull()) {
      painter.fillRect(r, clBtnFace());
      continue;
    }
    const qreal ratio = image.devicePixelRatio();
    const int band = qMax(1, qFloor(kCopyBand / ratio));
    for (int y = r.top(); y <= r.bottom(); y += band) {
      const QRect part(r.left(), y, r.width(), qMin(band, r.bottom() + 1 - y));
      painter.drawImage(
          part, image,
          QRectF(part.x() * ratio, part.y() * ratio, part.width() * ratio, part.height() * ratio));
    }
  }
  if (image.isNull() && !imageQueued_) {
    // Making the board image costs milliseconds (its memory is fresh), so it is made as soon as
    // this frame is out instead of in the first SET; the start-up frame does not wait for it.
    imageQueued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { FitBackingImage(); }, Qt::QueuedConnection);
  }
  if (image.isNull() || !hasFocus()) return;
  const std::optional<Marker> marker = core_->MarkerNow();
  if (!marker || !ToQRect(marker->Area()).intersects(event->rect())) return;
  painter.setClipRect(event->rect());
  PaintMarker(painter, *marker);
}

void BoardView::PaintMarker(QPainter& painter, const Marker& marker) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(ToQColor(Marker::kOutline), 1));
  painter.setBrush(marker.filled ? QBrush(ToQColor(Marker::kFill)) : QBrush(Qt::NoBrush));
  for (const auto& triangle : marker.Triangles()) {
    const QPointF corners[3] = {QPointF(triangle[0].x, triangle[0].y),
                                QPointF(triangle[1].x, triangle[1].y),
                                QPointF(triangle[2].x, triangle[2].y)};
    painter.drawPolygon(corners, 3);
  }
}

// A press anywhere on the board, with any button; the second press of a double click is a press
// like any other. The view lies at the form's origin: its pixels are the form's.
void BoardView::mousePressEvent(QMouseEvent* event) {
  event->accept();
  core_->Press(qFloor(event->position().x()), qFloor(event->position().y()));
}

void BoardView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void BoardView::keyPressEvent(QKeyEvent* event) {
  if (!core_->BoardKey(CoreKey(event->key()), cutKeyRepeats_.Stroke(*event)))
    QWidget::keyPressEvent(event);
}

void BoardView::keyReleaseEvent(QKeyEvent* event) {
  cutKeyRepeats_.Released(*event);
  QWidget::keyReleaseEvent(event);
}

// No repaint of the whole board on a focus change: only the marker comes or goes.
void BoardView::focusInEvent(QFocusEvent*) { core_->BoardFocusChanged(true); }

void BoardView::focusOutEvent(QFocusEvent*) { core_->BoardFocusChanged(false); }

QString BoardView::SpokenText(bool description) {
  return QString::fromStdString(description ? core_->BoardDescription() : core_->BoardName());
}
