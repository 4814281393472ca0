// The display adapter the learner named at the first start, and the look it gives the screens.
#pragma once

namespace qa {

// 1 Monochrome, 2 CGA, 3 EGA/VGA, as the question numbers them and the settings file keeps
// them; 0 until start-up settles it. Each screen asks the question its look depends on. An
// adapter not yet settled answers no to every one of them, so the question a screen asks
// decides its look before start-up is done.
class AdapterType {
 public:
  // Not yet settled.
  constexpr AdapterType() = default;
  // The adapter that `number` names; not settled for any other number, a fraction included.
  static constexpr AdapterType fromNumber(float number) {
    for (int n = kFirst; n <= kLast; ++n) {
      if (number == static_cast<float>(n)) return AdapterType(n);
    }
    return {};
  }
  // As the settings file keeps it.
  constexpr int number() const { return number_; }
  constexpr bool settled() const { return number_ != 0; }

  // Monochrome: the plain screens, in the colours the screen before left.
  constexpr bool monochrome() const { return number_ == 1; }
  // CGA or EGA/VGA: a colour monitor, so the screens draw in colour.
  constexpr bool colour() const { return number_ == 2 || number_ == 3; }
  // CGA: colours on the text screen.
  constexpr bool colourText() const { return number_ == 2; }
  // EGA/VGA: the graphics screen, with drawn frames and the colour menu.
  constexpr bool graphics() const { return number_ == 3; }

  constexpr bool operator==(const AdapterType&) const = default;

 private:
  static constexpr int kFirst = 1;
  static constexpr int kLast = 3;
  constexpr explicit AdapterType(int number) : number_(number) {}
  int number_ = 0;
};

inline constexpr AdapterType kNotSettled{};
inline constexpr AdapterType kMonochrome = AdapterType::fromNumber(1);
inline constexpr AdapterType kCga = AdapterType::fromNumber(2);
inline constexpr AdapterType kEgaVga = AdapterType::fromNumber(3);

}  // namespace qa
