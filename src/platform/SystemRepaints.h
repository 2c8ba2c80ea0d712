// SystemRepaints.h — the repaints the window system asks for, told to the widget they concern.
#pragma once

class QRegion;
class QWidget;

// What a widget does to an area the window system asks to have painted again (a covering window
// moved away, the window mapped again or restored from its icon, a move to another screen),
// before that area is painted. Paints the program asks for itself never come here.
class SystemRepaintRule {
 public:
  virtual void RepaintAsked(const QRegion& area) = 0;  // in the widget's own coordinates

 protected:
  ~SystemRepaintRule() = default;
};

// Under X11, Qt shows an uncovered or re-mapped part of a window straight from its own backing
// store, without a paint event. After this call every such area of the widget's window that lies
// on the widget goes to the rule and is then painted through the widget's paintEvent. The watch
// follows the native window of the widget's top level whenever it is shown, and lives as long as
// the widget.
void WatchSystemRepaints(QWidget* widget, SystemRepaintRule& rule);
