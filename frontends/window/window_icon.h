// The program's icon, small, for the window's title bar and the desktop's task switcher: the
// desktop entry's icon rendered once and kept as pixels, so the window needs no image library.
#pragma once

#include <cstdint>

namespace qa::window {

constexpr int kWindowIconSize = 48;
// Row by row, 0xAARRGGBB.
extern const std::uint32_t kWindowIcon[kWindowIconSize * kWindowIconSize];

}  // namespace qa::window
