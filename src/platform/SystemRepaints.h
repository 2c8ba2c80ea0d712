// SystemRepaints.h — makes every repaint the window system asks for a paint of the widget.
#pragma once

class QWidget;

// Under X11, Qt shows an uncovered or re-mapped part of a window straight from its own backing
// store, without a paint event. After this call every area the window system exposes (a covering
// window moved away, the window mapped again or restored from its icon) and every change of screen
// repaints that area of the top-level widget through its paintEvent. The watch follows the widget's
// native window whenever it is shown.
void PaintWhatTheSystemExposes(QWidget* topLevel);
