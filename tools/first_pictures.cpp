// The program's first picture for each way a visit of the web page can start, drawn by the
// program's own renderer from scripted runs, so that the page can show it the moment it is laid
// out, before the program itself has loaded:
//   algebra-first-pictures DIR
// writes DIR/first-N.png for the start with no settings file (N = 0, the adapter question) and
// for the start with each record the program writes when the question is answered (N = the
// adapter), and DIR/first_pictures.js, the page's table of them.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/raster.h"
#include "flow/flow.h"
#include "flow/settings.h"
#include "palette_png.h"
#include "testing/harness.h"

namespace {

struct FirstPicture {
  qa::ScreenPixels colors;
  // The settings file the program left, when it wrote one.
  std::optional<std::string> record;
};

// Starts the program on a disk that holds `record` (none: no settings file), types `keys` and
// runs until the script runs out.
FirstPicture firstPicture(const std::optional<std::string>& record, const std::string& keys) {
  qa::ScriptedRun run;
  if (record) run.files.files[qa::kSettingsFile] = *record;
  run.type(keys);
  try {
    qa::runProgram(run.program);
  } catch (const qa::ScriptExhausted&) {
  }
  FirstPicture first;
  if (run.dev.snapshots().empty()) throw std::runtime_error("the program showed no picture");
  qa::rasterize(run.dev.snapshots().front().screen(), first.colors);
  if (const auto kept = run.files.files.find(qa::kSettingsFile); kept != run.files.files.end()) {
    first.record = kept->second;
  }
  return first;
}

// `text` as a JavaScript string literal.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\'' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "'";
}

int run(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  // A first visit: the adapter question, whichever answer follows.
  const FirstPicture question = firstPicture(std::nullopt, "");
  std::vector<std::pair<std::string, std::string>> table;
  const auto write = [&](const qa::ScreenPixels& colors, const std::string& name) {
    if (!qa::tools::writePalettePng(dir / name, colors)) {
      throw std::runtime_error("cannot write " + (dir / name).string());
    }
  };
  write(question.colors, "first-0.png");
  for (const qa::AdapterType adapter : {qa::kMonochrome, qa::kCga, qa::kEgaVga}) {
    const std::string answer = std::to_string(adapter.number());
    const FirstPicture answered = firstPicture(std::nullopt, answer);
    if (!answered.record) throw std::runtime_error("answer " + answer + " wrote no settings");
    const std::string name = "first-" + answer + ".png";
    write(firstPicture(answered.record, "").colors, name);
    table.emplace_back(*answered.record, name);
  }

  std::string script =
      "'use strict';\n"
      "// Written by algebra-first-pictures: the picture the program shows first, with no\n"
      "// settings file and with each settings record that it writes.\n"
      "algebraPage.firstPictures = {\n"
      "  none: 'first-0.png',\n"
      "  records: {\n";
  for (const auto& [record, name] : table) {
    script += "    " + quoted(record) + ": '" + name + "',\n";
  }
  script += "  },\n};\n";
  if (!qa::tools::writeWhole(dir / "first_pictures.js", script)) {
    throw std::runtime_error("cannot write " + (dir / "first_pictures.js").string());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  try {
    return run(argv[1]);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: %s\n", argv[0], failure.what());
    return 1;
  }
}
