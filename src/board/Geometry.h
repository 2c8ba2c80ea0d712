// Geometry.h — the board area's fixed measures, in the window's logical pixels.
#pragma once

// The window's client area; the board is drawn over all of it, the panel covers its right side.
inline constexpr int kClientWidth = 900;
inline constexpr int kClientHeight = 500;

// The longest thread is drawn this many pixels long, or as near as whole pixels per unit allow.
inline constexpr int kScaleWidth = 740;
// x of every thread's left end and of the reference bar's start.
inline constexpr int kOriginX = 30;
// The reference bar's label starts this far right of the bar's end.
inline constexpr int kScaleLabelGap = 20;
// Top-left corner of the row of nim values along the bottom.
inline constexpr int kNimRowX = 30;
inline constexpr int kNimRowY = 470;
// A cross reaches this far each way from its cut; a tick mark this far above and below its row.
inline constexpr int kCrossHalf = 10;
inline constexpr int kTickHalf = 10;
