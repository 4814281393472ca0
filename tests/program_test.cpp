/*
 * Runs the whole program on a scripted device and in-memory files, then checks the exit status,
 * the report and the screen left behind. Settings content, typed keys and injected file errors
 * steer each run.
 */
#include <gtest/gtest.h>

#include "testing/memory_files.h"
#include "console/picture.h"
#include "testing/scripted_device.h"
#include "flow/flow.h"
#include "flow/settings.h"

namespace qa {
namespace {

// The console is built from the three members above it, and members are initialised in declaration
// order, so con has to stay last.
struct WholeRun : ::testing::Test {
  ScriptedDevice dev;
  MemoryFiles files;
  MersenneRandom rnd;
  Console con{dev, files, rnd};
};

TEST_F(WholeRun, ShortestWayThroughEndsWithStatusZeroOnTheClearedTextScreen) {
  for (AdapterType adapter : {kMonochrome, kCga, kEgaVga}) {
    ScriptedDevice d;
    MemoryFiles f;
    f.files[kSettingsFile] = Console::formatNumber(adapter) + "\r\n";
    Console k(d, f, rnd);
    d.type("n\r6\r");
    const ProgramResult result = runProgram(k);
    EXPECT_EQ(result.exitStatus, 0) << adapter;
    EXPECT_TRUE(result.report.empty());
    EXPECT_EQ(d.keysLeft(), 0u);
    EXPECT_EQ(k.screen().mode(), ScreenMode::Text);
    // Twenty-five blank rows joined by newlines read as 24 newlines.
    EXPECT_EQ(screenText(k.screen()), std::string(24, '\n'));
  }
}

TEST_F(WholeRun, UnrepairableFailureLeavesTheReportOnScreenAndExitsWithOne) {
  files.files[kSettingsFile] = " 2 \r\n";
  files.readError = EIO;
  const ProgramResult result = runProgram(con);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.report.find("57"), std::string::npos);
  EXPECT_NE(result.report.find("Device I/O error"), std::string::npos);
  EXPECT_EQ(screenText(con.screen(), 1, 2), " 57" + std::string(12, ' ') + "10\n");
  // The failed read must leave the stored settings as they were.
  EXPECT_EQ(files.files[kSettingsFile], " 2 \r\n");
}

TEST_F(WholeRun, RepairThatFailsEndsWithTheConsolesOwnSentence) {
  // No settings file is put in place, so the run has to create one and fails there.
  files.createError = EACCES;
  const ProgramResult result = runProgram(con);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.report, "ALGEBRA.CFG could not be written: Permission denied.");
  EXPECT_EQ(screenText(con.screen(), 1, 1), result.report);
}

TEST_F(WholeRun, SaveThatFailsIsReportedWithItsLocation) {
  files.files[kSettingsFile] = " 7 \r\n";
  // The append fails for lack of space, which has to surface as error 61 at location 41.
  files.appendError = ENOSPC;
  dev.type("3");
  const ProgramResult result = runProgram(con);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.report.find("61"), std::string::npos);
  EXPECT_NE(result.report.find("location 41"), std::string::npos);
}

}  // namespace
}  // namespace qa
