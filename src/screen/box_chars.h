// The code page 437 characters the screens draw with, spelled once.
#pragma once
#include <string>

namespace qf::box {

inline constexpr char kSingleTopLeft = '\xDA', kSingleHorizontal = '\xC4', kSingleTopRight = '\xBF';
inline constexpr char kSingleVertical = '\xB3', kSingleBottomLeft = '\xC0', kSingleBottomRight = '\xD9';
inline constexpr char kDoubleTopLeft = '\xC9', kDoubleHorizontal = '\xCD', kDoubleTopRight = '\xBB';
inline constexpr char kDoubleVertical = '\xBA', kDoubleBottomLeft = '\xC8', kDoubleBottomRight = '\xBC';
inline constexpr char kShade = '\xB1';       // the line editor's pad character
inline constexpr char kArrowRight = '\x10';  // the search window's title marks
inline constexpr char kArrowLeft = '\x11';
inline constexpr char kArrowUp = '\x18';
inline constexpr char kArrowDown = '\x19';

// Frame strings for DrawBox: corners, edges and the interior fill, by position.
inline const std::string kSingleFrame = {kSingleTopLeft,    kSingleHorizontal, kSingleTopRight,
                                         kSingleVertical,   ' ',               kSingleVertical,
                                         kSingleBottomLeft, kSingleHorizontal, kSingleBottomRight};
inline const std::string kDoubleFrame = {kDoubleTopLeft,    kDoubleHorizontal, kDoubleTopRight,
                                         kDoubleVertical,   ' ',               kDoubleVertical,
                                         kDoubleBottomLeft, kDoubleHorizontal, kDoubleBottomRight};

}  // namespace qf::box
