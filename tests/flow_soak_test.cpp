// Random keys of every kind through the whole program, for each adapter type and several
// seeds. ALGEBRA_SOAK_KEYS sets the keys per run for a longer soak.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>

#include "console/screen_text.h"
#include "flow/flow.h"
#include "flow/settings.h"
#include "state/program_state.h"
#include "testing/memory_files.h"
#include "testing/scripted_device.h"

namespace qa {
namespace {

// Takes keys from a list and keeps no pictures, so a long run costs little.
class SoakDevice : public Device {
 public:
  std::deque<Key> keys;
  const ScreenBuffer* screen = nullptr;
  int finishedProblems = 0;
  int totalProblems = 0;
  int waits = 0;
  bool resultsSeen = false;
  ScreenBuffer resultsScreen;

  void present(const ScreenBuffer& s, const CursorView&) override { screen = &s; }
  std::optional<Key> readKey(int timeoutMs) override {
    ++waits;
    if (!resultsSeen && screen != nullptr &&
        screenText(*screen, 18, 18).find("Press the <Enter/Return> key....") != std::string::npos) {
      resultsSeen = true;
      resultsScreen = *screen;
    }
    if (keys.empty()) {
      if (timeoutMs < 0) throw ScriptExhausted{};
      return std::nullopt;
    }
    Key k = keys.front();
    keys.pop_front();
    return k;
  }
  // Every finished problem ends with a pause of 2500 steps over its verdict.
  void sleepMicros(std::int64_t micros) override {
    if (micros != 2500 * kPauseStepMicros || !screen) return;
    std::string text = screenText(*screen);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text.find("you are correct!") != std::string::npos ||
        text.find("the correct answer is") != std::string::npos) {
      ++finishedProblems;
      ++totalProblems;
    }
  }
  void play(const Tune&) override {}
  std::int64_t nowMicros() override { return 0; }
};

std::deque<Key> randomKeys(std::uint32_t seed, std::size_t count) {
  std::mt19937 gen(seed);
  auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
  const char* snippets[] = {"1e3", "-2.5", "+7", "1,2", "2D1", "1e39", ".5",  "13.50", "n",
                            "Y",   "y",    "N",  "no",  "abc", "  4 ", "inf", "0x10"};
  std::deque<Key> keys;
  auto add = [&](char c) { keys.push_back(Key::character(c)); };
  while (keys.size() < count) {
    switch (pick(12)) {
      case 0:
      case 1:
      case 2:
        add(static_cast<char>('0' + pick(10)));
        break;
      case 3:
      case 4:
        add('\r');
        break;
      case 5:
        add(static_cast<char>("aznyYNx ,.-+eE"[pick(14)]));
        break;
      case 6:
        add(static_cast<char>(pick(2) ? 8 : 27));
        break;
      case 7:
        add(static_cast<char>(pick(32)));
        break;
      case 8: {
        const std::uint8_t scans[] = {72, 80, 75, 77, 71, 79, 73, 81, 82, 83, 59, 68, 133, 134};
        keys.push_back(Key::extended(scans[pick(14)]));
        break;
      }
      case 9:
        for (char c : std::string(snippets[pick(17)])) add(c);
        add('\r');
        break;
      case 10:  // a burst of digits, sometimes past the line limit
        for (int i = pick(3) == 0 ? 300 : pick(8); i > 0; --i)
          add(static_cast<char>('0' + pick(10)));
        break;
      default:
        add(static_cast<char>(128 + pick(128)));
        break;
    }
  }
  return keys;
}

std::size_t keysPerRun() {
  if (const char* env = std::getenv("ALGEBRA_SOAK_KEYS")) return std::strtoul(env, nullptr, 10);
  return 17000;
}

struct SoakCase {
  AdapterType adapter;
  std::uint32_t seed;
};

void PrintTo(const SoakCase& c, std::ostream* out) {
  *out << "adapter " << c.adapter.number() << ", seed " << c.seed;
}

class Soak : public ::testing::TestWithParam<SoakCase> {};

// One run of the program on the keys left; returns false when the keys ran out in it.
bool runOnce(SoakDevice& dev, MemoryFiles& files, MersenneRandom& rnd) {
  dev.finishedProblems = 0;
  dev.resultsSeen = false;
  const std::string before = files.files.contains(kSettingsFile) ? files.files[kSettingsFile] : "";
  Console con(dev, files, rnd);
  Program program(con);
  bool ended = false;
  try {
    const ProgramResult result = runProgram(program);
    EXPECT_EQ(result.exitStatus, 0) << result.report;
    ended = true;
  } catch (const ScriptExhausted&) {
    // The program was waiting for a key when the keys ran out.
  }
  float total = 0;
  for (int r = 1; r <= 4; ++r) {
    for (int col = 1; col <= 4; ++col) total += program.tally.at(r, col);
  }
  EXPECT_EQ(total, static_cast<float>(dev.finishedProblems));
  EXPECT_TRUE(!ended || dev.resultsSeen);
  if (dev.resultsSeen) {
    // The results screen shows exactly the tally, in every cell.
    const ScreenBuffer& shown = dev.resultsScreen;
    for (int r = 1; r <= 4; ++r) {
      for (int col = 1; col <= 4; ++col) {
        const float n = program.tally.at(r, col);
        const int anchor = col == 4 ? 71 : 21 + 13 * col;
        const std::string digits = n == 0 ? "" : Console::numberText(n).substr(1);
        std::string cells;
        for (int k = anchor - 8; k < anchor; ++k) {
          cells += static_cast<char>(shown.cell(8 + 2 * r, k).code);
        }
        EXPECT_EQ(cells, std::string(8 - digits.size(), ' ') + digits)
            << "row " << r << " column " << col;
      }
    }
  }
  const std::string after = files.files.contains(kSettingsFile) ? files.files[kSettingsFile] : "";
  const bool validRecord = after == " 1 \r\n" || after == " 2 \r\n" || after == " 3 \r\n";
  EXPECT_TRUE(validRecord || after == before) << '"' << after << '"';
  return ended;
}

TEST_P(Soak, RandomKeysNeverBreakTheProgram) {
  const SoakCase c = GetParam();
  SoakDevice dev;
  MemoryFiles files;
  // A third of the cases start with no settings file, so the question takes keys too.
  if (c.seed % 3 != 0)
    files.files[kSettingsFile] =
        Console::formatNumber(static_cast<float>(c.adapter.number())) + "\r\n";
  MersenneRandom rnd;
  rnd.seed(c.seed);
  dev.keys =
      randomKeys(c.seed * 7919u + static_cast<std::uint32_t>(c.adapter.number()), keysPerRun());
  // The program is started again, on the same settings file, until every key is used.
  int runs = 0;
  while (!dev.keys.empty() && runOnce(dev, files, rnd)) ++runs;
  EXPECT_TRUE(dev.keys.empty());
  EXPECT_GT(dev.waits, 0);
  RecordProperty("runs", runs + 1);
  if (std::getenv("ALGEBRA_SOAK_VERBOSE"))
    std::printf("runs %d waits %d problems %d\n", runs + 1, dev.waits, dev.totalProblems);
}

std::vector<SoakCase> soakCases() {
  std::vector<SoakCase> cases;
  for (AdapterType a : {kMonochrome, kCga, kEgaVga}) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) cases.push_back({a, seed});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(AllAdapters, Soak, ::testing::ValuesIn(soakCases()), [](const auto& test) {
  return "adapter" + std::to_string(test.param.adapter.number()) + "_seed" +
         std::to_string(test.param.seed);
});

}  // namespace
}  // namespace qa
