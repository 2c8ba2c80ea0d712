// SystemRepaints.cpp — exposures of the native window become paints of the widget.
#include "platform/SystemRepaints.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// Watches the widget for being shown, and its native window for exposures.
class ExposureWatch : public QObject {
 public:
  explicit ExposureWatch(QWidget* widget) : QObject(widget), widget_(widget) {
    widget->installEventFilter(this);
    Follow();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_) {
      if (event->type() == QEvent::Show) Follow();
      return false;
    }
    if (watched != window_) return false;
    switch (event->type()) {
      case QEvent::Expose:
        // A window that becomes visible is exposed whole; an expose of a window that already
        // was visible comes with a paint event that names the area.
        if (window_->isExposed() && !exposed_) widget_->update();
        exposed_ = window_->isExposed();
        break;
      case QEvent::Paint:
        if (event->spontaneous()) widget_->update(static_cast<QPaintEvent*>(event)->region());
        break;
      default:
        break;
    }
    return false;  // Qt goes on to paint the marked area and show it
  }

 private:
  // Watches the native window the widget has now, if it has one.
  void Follow() {
    QWindow* window = widget_->windowHandle();
    if (window == window_) return;
    if (window_) window_->removeEventFilter(this);
    window_ = window;
    exposed_ = window && window->isExposed();
    if (!window) return;
    window->installEventFilter(this);
    connect(window, &QWindow::screenChanged, widget_, [widget = widget_] { widget->update(); });
  }

  QWidget* widget_;
  QPointer<QWindow> window_;
  bool exposed_ = false;
};

}  // namespace

void PaintWhatTheSystemExposes(QWidget* topLevel) { new ExposureWatch(topLevel); }
