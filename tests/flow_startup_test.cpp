#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/screen_text.h"
#include "flow/failure_trap.h"
#include "flow/flow.h"
#include "flow/settings.h"
#include "state/program_state.h"
#include "testing/harness.h"
#include "testing/memory_files.h"
#include "testing/scripted_device.h"

namespace qa {
namespace {

constexpr const char* kQuestion = R"(

                        Choose the type of adapter you are using

                   1.) Monochrome
                   2.) CGA
                   3.) EGA/VGA


              Please press the corresponding key for your setup.)";

struct StartUp : ::testing::Test, ScriptedRun {
  bool questionShown() const {
    for (const auto& s : dev.snapshots()) {
      if (screenText(s.screen()).find("Choose the type of adapter") != std::string::npos)
        return true;
    }
    return false;
  }
};

// A table of cases reads in its fields' order; its padding costs nothing worth a harder read.
// NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding)
struct SettingsCase {
  const char* name;
  std::optional<std::string> stored;  // nothing: no file
  const char* keys;
  bool question;
  std::string fileAfter;
  AdapterType adapter;
};

TEST_F(StartUp, SettingsFileCases) {
  const SettingsCase cases[] = {
      {"missing", std::nullopt, "2", true, " 2 \r\n", kCga},
      {"empty", "", "1", true, " 1 \r\n", kMonochrome},
      {"blanks only", "   \r\n  ", "3", true, " 3 \r\n", kEgaVga},
      {"stored 3", " 3 \r\n", "", false, " 3 \r\n", kEgaVga},
      {"stored 3 without line end", " 3 ", "", false, " 3 ", kEgaVga},
      {"stored 2.9", "2.9", "", false, "2.9", kCga},
      {"stored 1 among blanks", "\r\n\r\n   1   ", "", false, "\r\n\r\n   1   ", kMonochrome},
      {"stored 0.5", "0.5", "1", true, " 1 \r\n", kMonochrome},
      {"stored 4", " 4 \r\n", "2", true, " 2 \r\n", kCga},
      {"stored -1", "-1\r\n", "3", true, " 3 \r\n", kEgaVga},
      {"stored 1e30", "1E30", "3", true, " 3 \r\n", kEgaVga},
      {"text", "EGA\r\n", "2", true, " 2 \r\n", kCga},
      {"keys before the answer", std::nullopt, "0945a\r 1", true, " 1 \r\n", kMonochrome},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedRun rig;
    if (c.stored) rig.files.files[kSettingsFile] = *c.stored;
    rig.dev.type(c.keys);
    startUp(rig.program);
    EXPECT_EQ(rig.dev.keysLeft(), 0u);
    EXPECT_EQ(rig.program.adapterType, c.adapter);
    EXPECT_EQ(rig.program.settingsDirty, c.question);
    EXPECT_EQ(rig.files.files[kSettingsFile], c.fileAfter);
    if (!c.question) {
      EXPECT_EQ(rig.files.creates, 0);  // a valid stored value is never rewritten
    }
  }
}

TEST_F(StartUp, ScreenAndColoursFollowTheAdapter) {
  struct Case {
    const char* key;
    ScreenMode mode;
    int fg, bg;
  };
  const Case cases[] = {
      {"1", ScreenMode::Text, 7, 0},
      {"2", ScreenMode::Text, 3, 1},
      {"3", ScreenMode::Graphics, 15, 1},
  };
  for (const Case& c : cases) {
    ScriptedRun rig;
    rig.dev.type(c.key);
    startUp(rig.program);
    EXPECT_EQ(rig.con.screen().mode(), c.mode) << c.key;
    EXPECT_EQ(rig.con.foreground(), c.fg) << c.key;
    EXPECT_EQ(rig.con.background(), c.bg) << c.key;
    // The screen starts cleared in those colours.
    EXPECT_EQ(rig.con.screen().cell(25, 80).bg, c.bg);
    EXPECT_EQ(rig.con.screen().pixel(639, 349), c.bg);
    EXPECT_EQ(screenText(rig.con.screen()), std::string(24, '\n'));
    EXPECT_TRUE(rig.con.keyLineHidden());
  }
}

TEST_F(StartUp, AdapterQuestionIgnoresOtherKeysAndKeepsItsScreen) {
  dev.type("x");
  dev.press(Key::extended(keys::kF1));
  dev.type("0\r2");
  startUp(program);
  // One picture per key wait, all the same question.
  std::vector<std::string> questions;
  for (const auto& s : dev.snapshots()) {
    if (screenText(s.screen()).find("Choose") != std::string::npos) {
      questions.push_back(screenText(s.screen(), 1, 10));
    }
  }
  ASSERT_EQ(questions.size(), 5u);
  for (const auto& q : questions) EXPECT_EQ(q, kQuestion);
  EXPECT_EQ(program.adapterType, kCga);
}

TEST_F(StartUp, FirstRunAsksAndWritesFiveBytesSecondRunAsksNothing) {
  dev.type("3");
  startUp(program);
  EXPECT_TRUE(questionShown());
  EXPECT_EQ(files.files[kSettingsFile], " 3 \r\n");
  const int createsAfterFirstRun = files.creates;

  ScriptedRun second;
  second.files = files;
  startUp(second.program);
  EXPECT_EQ(second.program.adapterType, kEgaVga);
  EXPECT_FALSE(second.program.settingsDirty);
  EXPECT_EQ(second.files.creates, createsAfterFirstRun);
  EXPECT_EQ(second.files.files[kSettingsFile], " 3 \r\n");
}

TEST_F(StartUp, TallyStartsCleared) {
  files.files[kSettingsFile] = " 1 \r\n";
  program.tally.add(DrillKind::Division, 4);
  startUp(program);
  for (int r = 1; r <= 4; ++r) {
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(program.tally.at(r, c), 0);
  }
}

// ---- Failures that the trap cannot repair ----

TEST_F(StartUp, UnreadableFileIsReportedWithCodeAndLocation) {
  files.files[kSettingsFile] = " 3 \r\n";
  files.readError = EACCES;
  try {
    startUp(program);
    FAIL() << "no failure";
  } catch (const ConsoleFailure& f) {
    EXPECT_EQ(f.code, 70);
    EXPECT_FALSE(repairSettings(program, f));
    const std::string report = reportFailure(program, f);
    EXPECT_NE(report.find("70"), std::string::npos);
    EXPECT_NE(report.find("Permission denied"), std::string::npos);
    // Code, spaces up to the next print zone, location, at the cursor.
    EXPECT_EQ(screenText(con.screen(), 1, 1), " 70" + std::string(12, ' ') + "10");
  }
  EXPECT_EQ(files.files[kSettingsFile], " 3 \r\n");
}

TEST_F(StartUp, SavingTheAnswerCanFail) {
  files.files[kSettingsFile] = " 9 \r\n";
  files.createError = ENOSPC;
  dev.type("1");
  try {
    startUp(program);
    FAIL() << "no failure";
  } catch (const ConsoleFailure& f) {
    EXPECT_EQ(f.code, 61);
    EXPECT_EQ(f.location, 40);
  }
}

TEST_F(StartUp, RepairThatCannotWriteIsNotTrappedAgain) {
  files.createError = EROFS;  // a read-only directory without the file
  try {
    startUp(program);
    FAIL() << "no failure";
  } catch (const UntrappedFailure& f) {
    EXPECT_STREQ(f.what(), "ALGEBRA.CFG could not be written: Permission denied.");
  }
}

TEST_F(StartUp, GraphicsThatCannotBeShownFailsBeforeTheFileIsWritten) {
  dev.setCanShowGraphics(false);
  dev.type("3");
  try {
    startUp(program);
    FAIL() << "no failure";
  } catch (const ConsoleFailure& f) {
    EXPECT_EQ(f.code, 5);
  }
  EXPECT_EQ(files.files[kSettingsFile], " 0 \r\n");  // the choice is not kept
}

// The same cases on the real disk, where the operating system gives the errors.
struct OnDisk : ::testing::Test {
  std::filesystem::path dir;
  std::filesystem::path previous;
  void SetUp() override {
    previous = std::filesystem::current_path();
    dir = std::filesystem::temp_directory_path() /
          ("algebra-startup-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
  }
  void TearDown() override {
    std::filesystem::current_path(previous);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir);
  }
  static std::string fileBytes() {
    std::ifstream in(kSettingsFile, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
};

TEST_F(OnDisk, MissingFileIsCreatedAndHoldsTheAnswer) {
  ScriptedDevice dev;
  DiskFiles files;
  MersenneRandom rnd;
  Console con(dev, files, rnd);
  Program p(con);
  dev.type("2");
  startUp(p);
  EXPECT_EQ(fileBytes(), " 2 \r\n");
}

// A run killed while it saved left its new file; the next one clears it away at start-up, but
// not the new file of a save that may still be running.
TEST_F(OnDisk, StartUpRemovesTheOldLeftoverOfAKilledSave) {
  const std::string old = std::string(kSettingsFile) + ".new-99999-0";
  const std::string young = std::string(kSettingsFile) + ".new-99998-0";
  for (const std::string& name : {old, young}) std::ofstream(name) << " 3 ";
  // Dated by the file system's clock, which dated the young file: the program's own clock may be
  // far from it (the test also runs with it a year ahead and a year behind).
  struct stat youngStat {};
  // Read as the program reads a folder's dates (a library that fakes the clock for stat leaves
  // fstatat alone).
  ASSERT_EQ(::fstatat(AT_FDCWD, young.c_str(), &youngStat, 0), 0);
  const timespec longAgo{youngStat.st_mtime - 2 * kSaveLeftoverSeconds, 0};
  const timespec times[2] = {longAgo, longAgo};
  ASSERT_EQ(::utimensat(AT_FDCWD, old.c_str(), times, 0), 0);
  std::ofstream(kSettingsFile) << " 2 \r\n";
  ScriptedDevice dev;
  DiskFiles files;
  MersenneRandom rnd;
  Console con(dev, files, rnd);
  Program p(con);
  startUp(p);
  EXPECT_FALSE(std::filesystem::exists(old));
  EXPECT_TRUE(std::filesystem::exists(young));
  EXPECT_EQ(p.adapterType, kCga);
  EXPECT_EQ(fileBytes(), " 2 \r\n");
}

TEST_F(OnDisk, ADirectoryInPlaceOfTheFileIsAnAccessError) {
  std::filesystem::create_directory(kSettingsFile);
  ScriptedDevice dev;
  DiskFiles files;
  MersenneRandom rnd;
  Console con(dev, files, rnd);
  Program p(con);
  try {
    startUp(p);
    FAIL() << "no failure";
  } catch (const ConsoleFailure& f) {
    EXPECT_EQ(f.code, 75);
    EXPECT_EQ(f.location, 10);
  }
  EXPECT_TRUE(std::filesystem::is_directory(kSettingsFile));
}

}  // namespace
}  // namespace qa
