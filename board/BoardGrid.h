#pragma once
// The layout of the board picture and the title banner, in their own pixels. The picture
// generator in tools/ draws the board from these numbers and tiles/ names a tile's square by
// them, so that what a screen reader says and what the picture shows cannot drift apart. Only
// plain constants, in a folder of their own that uses nothing: both sides link it
// (lettrino_board) without linking anything of the other.

namespace board_grid {

// The checkerboard: 15 columns of these widths from the left, 7 rows of these heights from the
// top, the top-left square grey.
inline constexpr int kColumns = 15;
inline constexpr int kRows = 7;
inline constexpr int kColumnWidths[kColumns] = {37, 37, 40, 40, 41, 40, 41, 41, 40, 40, 40, 40, 40, 40, 38};
inline constexpr int kRowHeights[kRows] = {40, 40, 39, 40, 39, 40, 39};

// The whole board picture: the checkerboard, a black line across its width, then the strip.
inline constexpr int kWidth = 595;
inline constexpr int kHeight = 319;
inline constexpr int kCheckerboardHeight = 277;
inline constexpr int kLineTop = kCheckerboardHeight;
inline constexpr int kStripTop = kLineTop + 2;

// The title banner picture.
inline constexpr int kBannerWidth = 606;
inline constexpr int kBannerHeight = 64;

} // namespace board_grid
