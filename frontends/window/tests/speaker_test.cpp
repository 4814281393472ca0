// The speaker's samples, and the tone finder that the disk-capture test relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "frontends/speaker/square_wave.h"
#include "frontends/window/tests/tone_analysis.h"

namespace qa::speaker {
namespace {

TEST(SquareWave, LastsItsTicksAndRampsAtBothEdges) {
  for (const float ticks : {1.0f, 10.0f, 0.5f}) {
    const auto s = squareWave(1250, ticks);
    EXPECT_EQ(s.size(), static_cast<std::size_t>(std::lround(ticks / 18.2 * kSampleRate)));
    ASSERT_GT(s.size(), 200u);
    // Starts and ends at rest and reaches full level only after the ramp.
    EXPECT_EQ(s.front(), 0);
    EXPECT_EQ(s.back(), 0);
    EXPECT_LT(std::abs(s[10]), kAmplitude / 4);
    const auto middle = s.begin() + s.size() / 2;
    const auto [lo, hi] = std::minmax_element(middle - 100, middle + 100);
    EXPECT_EQ(*hi, kAmplitude);
    EXPECT_EQ(*lo, -kAmplitude);
  }
}

TEST(SquareWave, NothingToPlayIsSilence) {
  EXPECT_TRUE(squareWave(1000, 0).empty());
  EXPECT_TRUE(squareWave(1000, -3).empty());
  const auto rest = squareWave(0, 2);
  EXPECT_EQ(rest.size(), samplesForTicks(2));
  EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](std::int16_t v) { return v == 0; }));
}

struct Tune {
  const char* name;
  std::vector<HeardTone> tones;
};

// The drills' tunes and the buzz, rendered back to back as the speaker queues them, come out
// of the tone finder as the tones that went in.
TEST(ToneFinder, HearsTheDrillsTunesBackToBack) {
  const Tune tunes[] = {
      {"addition", {{2500, 1}, {1250, 10}, {3250, 10}, {2450, 10}}},
      {"subtraction", {{1250, 10}, {3250, 10}, {2450, 10}}},
      {"buzz", {{46, 10}}},
      {"short and high", {{3250, 0.5}, {440, 3}}},
  };
  for (const auto& tune : tunes) {
    SCOPED_TRACE(tune.name);
    std::vector<std::int16_t> samples(kSampleRate / 10, 0);
    for (const auto& t : tune.tones) {
      const auto s = squareWave(static_cast<float>(t.hz), static_cast<float>(t.ticks));
      samples.insert(samples.end(), s.begin(), s.end());
    }
    samples.insert(samples.end(), kSampleRate / 10, 0);
    const auto heard = findTones(samples, kSampleRate);
    ASSERT_EQ(heard.size(), tune.tones.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
      EXPECT_NEAR(heard[i].hz, tune.tones[i].hz, 0.01 * tune.tones[i].hz) << i;
      EXPECT_NEAR(heard[i].ticks, tune.tones[i].ticks, 0.03 * tune.tones[i].ticks + 0.02) << i;
    }
  }
}

TEST(ToneFinder, APauseSeparatesTwoEqualTones) {
  std::vector<std::int16_t> samples = squareWave(1000, 5);
  samples.insert(samples.end(), kSampleRate / 5, 0);
  const auto again = squareWave(1000, 5);
  samples.insert(samples.end(), again.begin(), again.end());
  const auto heard = findTones(samples, kSampleRate);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_NEAR(heard[1].ticks, 5, 0.1);
  EXPECT_TRUE(findTones(std::vector<std::int16_t>(kSampleRate, 0), kSampleRate).empty());
}

}  // namespace
}  // namespace qa::speaker
