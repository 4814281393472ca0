// Number input against arbitrary text: the parser never accepts anything out of range, and
// every number it prints reads back as the same number to the digits printed.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto parsed = qa::Console::parseNumber(text);
  const float prefix = qa::Console::numberValue(text);
  if (!std::isfinite(prefix)) std::abort();
  if (parsed) {
    if (!std::isfinite(*parsed)) std::abort();
    // A whole entry that is a number starts with that number.
    if (qa::Console::numberValue(text) != *parsed) std::abort();
    // Seven significant digits are a little less than a float holds, so reading the printed
    // form back may land on a neighbouring float, never further than the last printed digit.
    const std::string printed = qa::Console::formatNumber(*parsed);
    const auto again = qa::Console::parseNumber(printed);
    if (!again) std::abort();
    if (std::fabs(*again - *parsed) > 1e-6f * std::fabs(*parsed)) std::abort();
  }
  return 0;
}
