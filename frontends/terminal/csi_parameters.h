// The parameters of a control sequence ("ESC [", parameter bytes, intermediates, final byte),
// read the same way for the keys a terminal sends and for its replies to the program's
// questions.
#pragma once

#include <string_view>
#include <vector>

namespace qa::term {

// Larger numbers are taken as this one: no size or key the program reads comes near it, and
// ten times it still fits an int.
constexpr int kLargestParameter = 1'000'000;

struct CsiParameters {
  // The private marker before the numbers ('<', '=', '>' or '?'); 0 for none.
  char marker = 0;
  // One number per parameter, separated by ';'; an empty one is 0. Of a parameter with
  // sub-parameters ("38:2:...") only the leading digits count.
  std::vector<int> numbers;

  // The number at `index`, 0 where there is none (a missing parameter is 0).
  int at(std::size_t index) const { return index < numbers.size() ? numbers[index] : 0; }
};

// `parameters`: the bytes between "ESC [" and the intermediates or final byte.
CsiParameters readCsiParameters(std::string_view parameters);

}  // namespace qa::term
