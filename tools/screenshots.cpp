// Pictures of the main screens in each look, drawn by the program's own renderer from scripted
// runs: algebra-screenshots DIR writes DIR/<adapter>-<screen>.png.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/raster.h"
#include "console/screen_text.h"
#include "flow/flow.h"
#include "flow/settings.h"
#include "palette_png.h"
#include "testing/harness.h"
#include "testing/memory_files.h"
#include "testing/scripted_device.h"

namespace {

// Every draw gives 0.5, so the addition problem is 6 + 6.
constexpr float kHalf = 0.5f;

struct Shot {
  const char* name;
  const char* marker;  // the first picture that shows this text
};

constexpr Shot kShots[] = {
    {"title", ""},  // the first picture: the title during its pause
    {"instructions", "PRESS THE ENTER KEY"},
    {"main-menu", "Toggle Sound"},
    {"sound-toggle", "Sound ON"},
    {"addition", "what does B Equal:"},
    {"division", "then what is B:"},
    {"results", "Press the <Enter/Return> key"},
    {"farewell", "Thank-You"},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  const char* adapters[] = {"", "monochrome", "cga", "ega"};
  int written = 0;
  for (qa::AdapterType adapter : {qa::kMonochrome, qa::kCga, qa::kEgaVga}) {
    qa::ScriptedRun run({kHalf});
    const qa::ScriptedDevice& dev = run.dev;
    run.files.files[qa::kSettingsFile] =
        qa::Console::formatNumber(static_cast<float>(adapter.number())) + "\r\n";
    // Instructions, sound on, one addition problem answered right, one division problem
    // missed, the results and the end.
    run.type("y\r\r51\r11\r12\ry\r41\r0\r0\r0\rn\r\r");
    const qa::ProgramResult result = qa::runProgram(run.program);
    if (result.exitStatus != 0) {
      std::fprintf(stderr, "scripted run failed: %s\n", result.report.c_str());
      return 1;
    }
    for (const Shot& shot : kShots) {
      for (const auto& snap : dev.snapshots()) {
        if (qa::screenText(snap.screen()).find(shot.marker) == std::string::npos) continue;
        qa::ScreenPixels colors;
        qa::rasterize(snap.screen(), colors);
        const auto path =
            dir / (std::string(adapters[adapter.number()]) + "-" + shot.name + ".png");
        if (!qa::tools::writePalettePng(path, colors)) {
          std::fprintf(stderr, "cannot write %s\n", path.c_str());
          return 1;
        }
        ++written;
        break;
      }
    }
  }
  std::printf("%d pictures in %s\n", written, dir.c_str());
  return 0;
}
