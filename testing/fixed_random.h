// A random source for tests: hands out the chosen fractions in turn, from the start again
// when they run out, so a test fixes A and C.
#pragma once

#include <cstdint>
#include <vector>

#include "console/random_source.h"

namespace qa {

class FixedRandom : public RandomSource {
 public:
  explicit FixedRandom(std::vector<float> fractions) : fractions_(std::move(fractions)) {}
  void seed(std::uint64_t) override {}
  float next() override { return fractions_[next_++ % fractions_.size()]; }

 private:
  std::vector<float> fractions_;
  std::size_t next_ = 0;
};

}  // namespace qa
