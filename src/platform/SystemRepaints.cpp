// SystemRepaints.cpp — exposures of the native window become the widget's repaint rule and paints.
#include "platform/SystemRepaints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <QWindow>

namespace {

// Whether the window system keeps a mapped window's pixels (a Wayland compositor keeps its
// buffer), so that exposing it again loses nothing.
bool KeepsWindowContent() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Watches the top level for being shown, and its native window for exposures.
class ExposureWatch : public QObject {
 public:
  ExposureWatch(QWidget* widget, SystemRepaintRule& rule)
      : QObject(widget),
        widget_(widget),
        topLevel_(widget->window()),
        rule_(rule),
        keepsContent_(KeepsWindowContent()) {
    topLevel_->installEventFilter(this);
    Follow();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == topLevel_) {
      if (event->type() == QEvent::Show) Follow();
      return false;
    }
    if (watched != window_) return false;
    if (keepsContent_) {
      if (event->type() == QEvent::Expose || event->type() == QEvent::Paint) FollowDensity();
      return false;
    }
    switch (event->type()) {
      case QEvent::Expose:
        // A window that becomes visible is exposed whole; an expose of a window that already
        // was visible comes with a paint event that names the area.
        if (window_->isExposed() && !exposed_) Exposed(widget_->rect());
        exposed_ = window_->isExposed();
        break;
      case QEvent::Paint:
        if (event->spontaneous()) {
          // The window's area, in the top level's coordinates, onto the widget.
          const QPoint offset = widget_->mapTo(topLevel_, QPoint(0, 0));
          Exposed(static_cast<QPaintEvent*>(event)->region().translated(-offset) & widget_->rect());
        }
        break;
      default:
        break;
    }
    return false;  // Qt goes on to paint the marked area and show it
  }

 private:
  void Exposed(const QRegion& area) {
    if (area.isEmpty()) return;
    rule_.RepaintAsked(area);
    widget_->update(area);
  }

  // Where nothing is lost: only a change of the pixel density clears the widget.
  void FollowDensity() {
    const qreal ratio = widget_->devicePixelRatioF();
    if (qFuzzyCompare(ratio, ratio_)) return;
    ratio_ = ratio;
    rule_.DensityChanged();
    widget_->update();
  }

  // Watches the native window the top level has now, if it has one.
  void Follow() {
    QWindow* window = topLevel_->windowHandle();
    if (window == window_) return;
    if (window_) window_->removeEventFilter(this);
    window_ = window;
    exposed_ = window && window->isExposed();
    if (!window) return;
    window->installEventFilter(this);
    ratio_ = widget_->devicePixelRatioF();
    // Queued: by then the widget reads the new screen's pixel ratio.
    connect(
        window, &QWindow::screenChanged, this,
        [this] { keepsContent_ ? FollowDensity() : Exposed(widget_->rect()); },
        Qt::QueuedConnection);
  }

  QWidget* widget_;
  QWidget* topLevel_;
  SystemRepaintRule& rule_;
  const bool keepsContent_;
  QPointer<QWindow> window_;
  bool exposed_ = false;
  qreal ratio_ = 1;  // the widget's pixel density when last seen, where content is kept
};

}  // namespace

void WatchSystemRepaints(QWidget* widget, SystemRepaintRule& rule) {
  new ExposureWatch(widget, rule);
}
