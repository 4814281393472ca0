// Random fractions for the drills; tests put their own source in its place.
#pragma once

#include <cstdint>
#include <random>

namespace qa {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void seed(std::uint64_t value) = 0;
  // Uniform in [0, 1).
  virtual float next() = 0;
};

class MersenneRandom : public RandomSource {
 public:
  void seed(std::uint64_t value) override { engine_.seed(value); }
  // 24 random bits give every float in [0, 1) a step of 2^-24 and never reach 1.
  float next() override { return static_cast<float>(engine_() >> 40) * (1.0f / 16777216.0f); }

 private:
  std::mt19937_64 engine_{1};
};

}  // namespace qa
