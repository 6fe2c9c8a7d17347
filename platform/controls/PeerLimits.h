#pragma once
// A control holds whatever int it was given, also one read from a file, and saves it back
// unchanged; Qt can take far less. Geometry and font sizes go to a peer only through these,
// cut to what Qt computes with safely: Qt adds a widget's position and size in int, and its
// styles paint a button through an image of the button's whole size.

#include <QRect>
#include <QSize>

#include <cstdint>

// How far a peer may reach past the edges of the area it is shown in. Within that, a peer
// stands exactly where its control does; a control that reaches further shows the same on the
// area, but its peer is cut off there.
inline constexpr int kPeerMargin = 1024;
// The largest font size in pixels that a peer gets; larger glyphs would not fit a window.
inline constexpr int kPeerFontPixelLimit = 1 << 14;

// The part of the rectangle that lies within the area (its parent's client area, from 0,0)
// widened by kPeerMargin on every side, computed wide. A negative width or height is empty.
QRect PeerRect(int left, int top, int width, int height, QSize area);

// A font's size in pixels as a peer takes it: at least 1, at most kPeerFontPixelLimit.
int PeerFontPixels(std::int64_t pixels);
