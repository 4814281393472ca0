/*
 * Turns a key into the bytes a program reads and into a label for test messages.
 */
#include "console/key.h"

#include <ostream>

namespace qa {

std::string Key::text() const {
  // Braces keep the 0 as a character; parentheses would take it as a count and give an empty
  // string.
  if (extended_) return std::string{'\0', static_cast<char>(value_)};
  return std::string(1, static_cast<char>(value_));
}

std::string describe(const Key& key) {
  if (key.isExtended()) return "Key(0," + std::to_string(key.scan()) + ")";
  if (key.code() > 32 && key.code() < 127) return std::string("Key('") + char(key.code()) + "')";
  return "Key(" + std::to_string(key.code()) + ")";
}

void PrintTo(const Key& key, std::ostream* out) { *out << describe(key); }

}  // namespace qa
