// The front-end's memory of what the terminal shows, so that only changed cells are sent.
#pragma once

#include <vector>

#include "frontends/terminal/cell_choice.h"

namespace qa::term {

class FrameMemory {
 public:
  // The cells (indexes, row by row) where `wanted` differs from what is shown; afterwards
  // `wanted` counts as shown.
  std::vector<int> update(const Frame& wanted) {
    std::vector<int> changed;
    for (int i = 0; i < kColumns * kRows; ++i) {
      if (!known_ || wanted[i] != shown_[i]) changed.push_back(i);
    }
    shown_ = wanted;
    known_ = true;
    return changed;
  }
  // The terminal lost its picture (resize, resume, a notice in its place).
  void forget() { known_ = false; }

 private:
  Frame shown_{};
  bool known_ = false;
};

}  // namespace qa::term
