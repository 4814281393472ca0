/*
 * Splits parameter bytes into an optional private marker and a list of numbers in a single pass
 * that rejects nothing.
 */
#include "frontends/terminal/csi_parameters.h"

#include <algorithm>

namespace qa::term {

CsiParameters readCsiParameters(std::string_view parameters) {
  CsiParameters out;
  if (!parameters.empty() && parameters[0] >= '<' && parameters[0] <= '?') {
    out.marker = parameters[0];
    parameters.remove_prefix(1);
  }
  // Pushed before any digit is read, so the list is never empty: "" gives {0}, "4;" gives {4, 0}.
  out.numbers.push_back(0);
  bool inDigits = true;
  for (char c : parameters) {
    if (c == ';') {
      out.numbers.push_back(0);
      inDigits = true;
    } else if (inDigits && c >= '0' && c <= '9') {
      out.numbers.back() = std::min(out.numbers.back() * 10 + (c - '0'), kLargestParameter);
    } else {
      inDigits = false;
    }
  }
  return out;
}

}  // namespace qa::term
