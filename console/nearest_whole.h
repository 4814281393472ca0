// Rounding to the nearest whole number, halves away from zero, as the maths library's lround
// does for every value that fits: the terminal program then loads no maths library at its
// start, which would cost it its mapping and relocation before the first picture.
#pragma once

#include <concepts>

namespace qa {

template <std::floating_point F>
constexpr long long nearestWhole(F value) {
  // Toward zero first; what is left is the fraction, held exactly, so that 0.49999997 stays
  // below a half where adding a half would round it up.
  const auto whole = static_cast<long long>(value);
  const F rest = value - static_cast<F>(whole);
  if (rest >= F(0.5)) return whole + 1;
  if (rest <= F(-0.5)) return whole - 1;
  return whole;
}

}  // namespace qa
