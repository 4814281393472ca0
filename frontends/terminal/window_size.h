// The terminal's window as the kernel knows it.
#pragma once

namespace qa::term {

// The window's size, in cells and, where the kernel knows it, in pixels (0 where it does not).
struct WindowSize {
  int rows = 0;
  int cols = 0;
  int pixelWidth = 0;
  int pixelHeight = 0;
  bool knowsPixels() const { return pixelWidth > 0 && pixelHeight > 0; }
};

}  // namespace qa::term
