// SystemRepaints.h — the repaints the window system asks for, told to the widget they concern.
#pragma once

class QRegion;
class QWidget;

// What a widget does when the window system lost what an area of it showed (a covering window
// moved away, the window mapped again or restored from its icon, a move to another screen), or
// shows it at another pixel density, before that area is painted. Paints the program asks for
// itself never come here.
class SystemRepaintRule {
 public:
  virtual void RepaintAsked(const QRegion& area) = 0;  // in the widget's own coordinates
  // The window is now shown at another pixel density (a screen of another scale); nothing else
  // was lost.
  virtual void DensityChanged() = 0;

 protected:
  ~SystemRepaintRule() = default;
};

// After this call every area of the widget's window that lies on the widget and whose pixels the
// window system lost goes to the rule and is then painted through the widget's paintEvent, and so
// does a change of the window's pixel density. Which events mean a loss depends on the window
// system:
// - X11 (and any platform but Wayland): the server keeps no pixels of a window that was covered
//   or unmapped. Qt shows such an area straight from its own backing store, without a paint
//   event: a window that becomes exposed is lost whole, an expose of a window that already was
//   exposed loses the area it names, and a move to another screen loses all of it.
// - Wayland: the compositor keeps the last buffer the window committed for as long as the window
//   is mapped. Qt exposes the whole window after every configure the compositor sends (activation,
//   a state it asks for, a box opened or closed) and when frame callbacks stop and start again;
//   none of these loses anything. Only a new density (another output's scale) is passed on.
// The watch follows the native window of the widget's top level whenever it is shown, and lives
// as long as the widget.
void WatchSystemRepaints(QWidget* widget, SystemRepaintRule& rule);
