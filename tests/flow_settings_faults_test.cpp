// A settings file that cannot be written, at each place where the program writes it: the
// run ends with status 1 and a report, and whatever is left is a file the next run can read.
#include <gtest/gtest.h>

#include "flow/flow.h"
#include "flow/settings.h"
#include "state/program_state.h"
#include "testing/harness.h"
#include "testing/memory_files.h"
#include "testing/scripted_device.h"

namespace qa {
namespace {

struct FaultCase {
  const char* name;
  std::optional<std::string> stored;
  int readError, createError, appendError;
  const char* report;  // what the report must hold
};

TEST(SettingsFaults, EveryWriteThatFailsEndsCleanlyAndLeavesAReadableFile) {
  const FaultCase cases[] = {
      // The repair of a missing file (the trap's own write): the console's sentence.
      {"repair, read-only directory", std::nullopt, 0, EROFS, 0,
       "ALGEBRA.CFG could not be written: Permission denied."},
      {"repair, no permission", std::nullopt, 0, EACCES, 0,
       "ALGEBRA.CFG could not be written: Permission denied."},
      {"repair, disk full", std::nullopt, 0, 0, ENOSPC,
       "ALGEBRA.CFG could not be written: Disk full."},
      {"repair of an empty file, disk full", "", 0, 0, ENOSPC,
       "ALGEBRA.CFG could not be written: Disk full."},
      // Saving the answer to the question: code and location.
      {"save, read-only directory", " 7 \r\n", 0, EROFS, 0,
       "failure 70 (Permission denied) at location 40"},
      {"save, a directory in its place", " 7 \r\n", 0, EISDIR, 0,
       "failure 75 (Path/File access error) at location 40"},
      {"save, disk full", " 7 \r\n", 0, 0, ENOSPC, "failure 61 (Disk full) at location 41"},
      // Reading a directory in place of the file never gets as far as writing.
      {"read, a directory in its place", " 3 \r\n", EISDIR, 0, 0,
       "failure 75 (Path/File access error) at location 10"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedRun run;
    MemoryFiles& files = run.files;
    if (c.stored) files.files[kSettingsFile] = *c.stored;
    files.readError = c.readError;
    files.createError = c.createError;
    files.appendError = c.appendError;
    run.type("2");
    const ProgramResult result = runProgram(run.program);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.report.find(c.report), std::string::npos) << result.report;

    // The next run, on a disk that works again, starts as usual with what was left.
    ScriptedRun next;
    next.files.files = files.files;
    next.type("3");
    EXPECT_NO_THROW(startUp(next.program));
    EXPECT_GE(next.program.adapterType.number(), 1);
  }
}

// Both writes, the trap's 0 and the chosen value, give the file its record whole or not at all.
TEST(SettingsFaults, AWriteThatFailsLeavesTheFileAsItWas) {
  const struct {
    const char* name;
    const char* stored;
  } cases[] = {
      {"the trap's repair of a file with no number", "no number\r\n"},
      {"saving the answer over a value out of range", " 7 \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedRun run;
    run.files.files[kSettingsFile] = c.stored;
    run.files.appendError = ENOSPC;
    run.type("2");
    EXPECT_EQ(runProgram(run.program).exitStatus, 1);
    EXPECT_EQ(run.files.files[kSettingsFile], c.stored);
  }
}

}  // namespace
}  // namespace qa
