// Start-up against arbitrary settings files: it always ends with an adapter type of 1 to 3,
// and the file is afterwards either what it was or a valid record.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "flow/flow.h"
#include "flow/settings.h"
#include "state/program_state.h"
#include "testing/harness.h"
#include "testing/memory_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string stored(reinterpret_cast<const char*>(data), size);
  qa::ScriptedRun run;
  run.dev.setKeepHistory(false);
  qa::MemoryFiles& files = run.files;
  files.files[qa::kSettingsFile] = stored;
  qa::Program& program = run.program;
  run.type("2");
  qa::startUp(program);
  if (!program.adapterType.settled()) std::abort();
  const std::string& after = files.files[qa::kSettingsFile];
  if (program.settingsDirty) {
    if (after != " 2 \r\n") std::abort();
  } else if (after != stored) {
    std::abort();
  }
  return 0;
}
