// Numbers as the PC console prints and reads them: the printed form with its sign position and
// seven significant digits, and the forms a learner's entry or the settings file may take.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qa {

// " 5", "-3", " 6.5", " 1E+07": sign position, at most 7 significant digits.
std::string numberText(float value);
// The printed form: the number text and one space.
std::string formatNumber(float value);
// The number at the start of the text, 0 if it does not start with one.
float numberValue(std::string_view text);
// A whole entry as one number: blanks, sign, digits with an optional point, an optional
// exponent (E or D), blanks. Nothing else, and nothing outside single precision.
std::optional<float> parseNumber(std::string_view text);
// The text without the blanks around it, as line entry hands it on.
std::string_view trimBlanks(std::string_view text);

}  // namespace qa
