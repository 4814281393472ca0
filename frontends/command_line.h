// What both programs answer on their command line before they touch the terminal, the window
// or the settings file: a usage line, the version, and a refusal of anything else.
#pragma once

#include <cstdio>
#include <cstring>
#include <optional>

#ifndef ALGEBRA_VERSION
#define ALGEBRA_VERSION "unknown"
#endif

namespace qa {

// Status of a command line the program cannot use, as shells and getopt expect.
constexpr int kUsageStatus = 2;

inline void printUsage(std::FILE* out, const char* program, const char* what) {
  std::fprintf(out,
               "Usage: %s [--help | --version]\n"
               "%s\n"
               "The display adapter chosen on the first run is kept in ALGEBRA.CFG in the\n"
               "current directory; delete it to be asked again.\n",
               program, what);
}

// The exit status when the arguments are all there is to do; nothing when the program runs.
inline std::optional<int> answerCommandLine(int argc, char** argv, const char* program,
                                            const char* what) {
  if (argc <= 1) return std::nullopt;
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    printUsage(stdout, program, what);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s (Quarvelin Algebra) %s\n", program, ALGEBRA_VERSION);
    return 0;
  }
  std::fprintf(stderr, "%s: unknown argument \"%s\"\n", program, argv[1]);
  printUsage(stderr, program, what);
  return kUsageStatus;
}

}  // namespace qa
