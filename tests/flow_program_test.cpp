/*
 * Runs the whole program on in-memory files and scripted keys, then checks the exit status, the
 * report and what stays on screen. Faults are set on the files before the run, and failures come
 * back in the result, so no test here catches an exception.
 */
#include <gtest/gtest.h>

#include "console/screen_text.h"
#include "flow/flow.h"
#include "flow/settings.h"
#include "testing/harness.h"
#include "testing/memory_files.h"
#include "testing/scripted_device.h"

namespace qa {
namespace {

struct WholeRun : ::testing::Test, ScriptedRun {};

TEST_F(WholeRun, ShortestWayThroughEndsWithStatusZeroOnTheClearedTextScreen) {
  for (AdapterType adapter : {kMonochrome, kCga, kEgaVga}) {
    // A new rig for each adapter, so no screen, file or leftover key carries over from the
    // previous pass.
    ScriptedRun rig;
    rig.files.files[kSettingsFile] =
        Console::formatNumber(static_cast<float>(adapter.number())) + "\r\n";
    rig.dev.type("n\r6\r");
    const ProgramResult result = runProgram(rig.con);
    EXPECT_EQ(result.exitStatus, 0) << adapter;
    EXPECT_TRUE(result.report.empty());
    EXPECT_EQ(rig.dev.keysLeft(), 0u);
    EXPECT_EQ(rig.con.screen().mode(), ScreenMode::Text);
    EXPECT_EQ(screenText(rig.con.screen()), std::string(24, '\n'));
  }
}

TEST_F(WholeRun, UnrepairableFailureLeavesTheReportOnScreenAndExitsWithOne) {
  files.files[kSettingsFile] = " 2 \r\n";
  files.readError = EIO;
  const ProgramResult result = runProgram(con);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.report.find("57"), std::string::npos);
  EXPECT_NE(result.report.find("Device I/O error"), std::string::npos);
  // The code prints as " 57 ", is padded to 14 columns, and the location follows with its own sign
  // blank: 11 + 1 = 12 blanks.
  EXPECT_EQ(screenText(con.screen(), 1, 2), " 57" + std::string(12, ' ') + "10\n");
  EXPECT_EQ(result.trapLine, " 57" + std::string(12, ' ') + "10");
  EXPECT_EQ(files.files[kSettingsFile], " 2 \r\n");
}

TEST_F(WholeRun, RepairThatFailsEndsWithTheConsolesOwnSentence) {
  files.createError = EACCES;
  const ProgramResult result = runProgram(con);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.report, "ALGEBRA.CFG could not be written: Permission denied.");
  EXPECT_EQ(screenText(con.screen(), 1, 1), result.report);
}

TEST_F(WholeRun, SaveThatFailsIsReportedWithItsLocation) {
  // 7 is out of range, so the question appears and the typed 3 leads to the save that fails.
  files.files[kSettingsFile] = " 7 \r\n";
  files.appendError = ENOSPC;
  dev.type("3");
  const ProgramResult result = runProgram(con);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.report.find("61"), std::string::npos);
  EXPECT_NE(result.report.find("location 41"), std::string::npos);
  EXPECT_EQ(result.trapLine, " 61" + std::string(12, ' ') + "41");
}

}  // namespace
}  // namespace qa
