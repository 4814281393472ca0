#include "console/number_text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace qa {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Scans the number at text[pos]: sign, digits with an optional point, an optional exponent.
// Returns the length of the number, or 0 when no digit was found.
std::size_t scanNumber(std::string_view text, std::size_t pos) {
  std::size_t i = pos;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    std::size_t expDigits = 0;
    while (j < text.size() && isDigit(text[j])) ++j, ++expDigits;
    if (expDigits > 0) i = j;
  }
  return i - pos;
}

// The value of any number that scanNumber accepts, read by strtof (D exponents as E); nothing
// when it is beyond single precision's range. Kept apart from the quick path below, so that a
// program that compiles each function as it first calls it (a web page's) never compiles this
// one for whole numbers.
[[gnu::noinline]] std::optional<float> valueByStrtof(std::string_view number) {
  std::string s(number);
  for (char& c : s) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  errno = 0;
  const float v = std::strtof(s.c_str(), nullptr);
  if (std::isinf(v) || std::isnan(v)) return std::nullopt;
  return v;
}

// The value of a number already checked by scanNumber; nothing when it is beyond single
// precision's range.
std::optional<float> valueOf(std::string_view number) {
  // A whole number of up to seven digits is exact in single precision, so it needs no strtof,
  // whose long double arithmetic is slow where the machine has none (a web page's program).
  const bool negative = number.front() == '-';
  const std::string_view digits = number.substr(negative || number.front() == '+' ? 1 : 0);
  if (digits.size() <= 7 && std::all_of(digits.begin(), digits.end(), isDigit)) {
    std::int32_t whole = 0;
    for (char c : digits) whole = whole * 10 + (c - '0');
    const auto v = static_cast<float>(whole);
    return negative ? -v : v;
  }
  return valueByStrtof(number);
}

}  // namespace

std::string numberText(float value) {
  if (std::isnan(value)) return " NaN";
  std::string sign = value < 0 ? "-" : " ";
  const double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude == 0) return " 0";
  if (std::isinf(value)) return sign + "INF";

  // Seven significant digits, then the trailing zeros dropped.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", magnitude);
  std::string digits;
  digits += buf[0];
  digits.append(buf + 2, 6);
  const int exponent = std::atoi(buf + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());

  // Built by appending: GCC 12 warns falsely (-Wrestrict) on `"." + std::string` here.
  std::string body;
  if (exponent >= 0 && exponent < 7) {
    // Whole part of exponent+1 digits, the rest after the point.
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (n <= exponent + 1) {
      body.append(digits).append(whole - digits.size(), '0');
    } else {
      body.append(digits, 0, whole).append(1, '.').append(digits, whole);
    }
  } else if (exponent < 0 && (-exponent - 1) + n <= 7) {
    // Small values as the PC writes them: no zero before the point.
    body.append(1, '.').append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
  } else {
    body.append(digits, 0, 1);
    if (n > 1) body.append(1, '.').append(digits, 1);
    char expBuf[16];
    std::snprintf(expBuf, sizeof expBuf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    body.append(expBuf);
  }
  return sign + body;
}

std::string formatNumber(float value) { return numberText(value) + " "; }

std::optional<float> parseNumber(std::string_view text) {
  const std::string_view t = trimBlanks(text);
  if (t.empty()) return std::nullopt;
  const std::size_t length = scanNumber(t, 0);
  if (length == 0 || length != t.size()) return std::nullopt;
  return valueOf(t);
}

float numberValue(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  const std::size_t length = scanNumber(text, pos);
  if (length == 0) return 0;
  return valueOf(text.substr(pos, length)).value_or(0);
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace qa
