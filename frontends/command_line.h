// What both programs answer on their command line before they touch the terminal, the window
// or the settings file: a usage line, the version, and a refusal of anything else.
#pragma once

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>

#ifndef ALGEBRA_VERSION
#define ALGEBRA_VERSION "unknown"
#endif

namespace qa {

// Status of a command line the program cannot use, as shells and getopt expect.
constexpr int kUsageStatus = 2;

// An option of one program's own: its name, what --help says of it, and where it is noted.
struct ProgramOption {
  const char* name;
  const char* help;
  bool* given;
};

// `settingsElsewhere`, where not null, ends the usage: where else a program's settings file is
// kept.
inline void printUsage(std::FILE* out, const char* program, const char* what,
                       std::initializer_list<ProgramOption> options = {},
                       const char* settingsElsewhere = nullptr) {
  std::fprintf(out, "Usage: %s [--help | --version", program);
  for (const ProgramOption& option : options) std::fprintf(out, " | %s", option.name);
  std::fprintf(out, "]\n%s\n", what);
  for (const ProgramOption& option : options) {
    std::fprintf(out, "  %-15s %s\n", option.name, option.help);
  }
  std::fputs(
      "The display adapter chosen on the first run is kept in ALGEBRA.CFG in the\n"
      "current directory; delete it to be asked again.\n",
      out);
  if (settingsElsewhere != nullptr) std::fputs(settingsElsewhere, out);
}

// The exit status when the arguments are all there is to do; nothing when the program runs
// (with the `options` it was given noted).
inline std::optional<int> answerCommandLine(int argc, char** argv, const char* program,
                                            const char* what,
                                            std::initializer_list<ProgramOption> options = {},
                                            const char* settingsElsewhere = nullptr) {
  if (argc <= 1) return std::nullopt;
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    printUsage(stdout, program, what, options, settingsElsewhere);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s (Quarvelin Algebra) %s\n", program, ALGEBRA_VERSION);
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    const ProgramOption* known = nullptr;
    for (const ProgramOption& option : options) {
      if (std::strcmp(argv[i], option.name) == 0) known = &option;
    }
    if (known == nullptr) {
      std::fprintf(stderr, "%s: unknown argument \"%s\"\n", program, argv[i]);
      printUsage(stderr, program, what, options, settingsElsewhere);
      return kUsageStatus;
    }
    *known->given = true;
  }
  return std::nullopt;
}

}  // namespace qa
