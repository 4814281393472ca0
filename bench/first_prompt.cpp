// Time from a program's start to its first prompt on a pseudo-terminal of 80x25, for the
// terminal program against a yardstick of the same kind (BSD arithmetic): the runs start in a
// folder of their own, where the settings file that the first start writes (holding 0) has the
// terminal program ask for the adapter; the clock runs from just before the fork to the read
// that brings the prompt's text, and the two programs take turns, so the ratio of each pair
// holds while the machine's speed drifts.
//   first_prompt [-n RUNS] ALGEBRA [ARITHMETIC]
//   first_prompt --once PROGRAM TEXT   one start in the current folder, for a timer of whole
//                                      processes (its warm-up start writes the settings file)
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Program {
  std::string path;
  // What the first prompt holds, and it alone.
  std::string prompt;
};

// Milliseconds from the fork to the prompt; negative when the prompt never came.
double firstPrompt(const Program& program, const std::filesystem::path& folder) {
  const auto start = std::chrono::steady_clock::now();
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return -1;
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    execl(program.path.c_str(), program.path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string seen;
  char bytes[65536];
  double millis = -1;
  for (;;) {
    const ssize_t n = read(master, bytes, sizeof bytes);
    if (n <= 0) break;
    seen.append(bytes, static_cast<std::size_t>(n));
    if (seen.find(program.prompt) != std::string::npos) {
      millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                   .count();
      break;
    }
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(master);
  return millis;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median, the middle half (first to third quartile) and the whole range.
void printRow(const char* what, std::vector<double> values, const char* unit) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  std::printf("%-32s median %7.3f%s  (middle half %.3f to %.3f, all %.3f to %.3f)\n", what,
              median(values), unit, values[n / 4], values[n - 1 - n / 4], values.front(),
              values.back());
}

// Starts the two in turn `runs` times and prints the medians; 1 when a prompt never came.
int compare(const Program& algebra, const Program& arithmetic, int runs,
            const std::filesystem::path& folder) {
  std::vector<double> a;
  std::vector<double> b;
  std::vector<double> ratios;
  // One start of each first, not counted: the files are then in the page cache, and the
  // settings file is written.
  firstPrompt(algebra, folder);
  firstPrompt(arithmetic, folder);
  for (int i = 0; i < runs; ++i) {
    const double x = firstPrompt(algebra, folder);
    const double y = firstPrompt(arithmetic, folder);
    if (x < 0 || y < 0) {
      std::fprintf(stderr, "first_prompt: %s showed no prompt\n",
                   (x < 0 ? algebra : arithmetic).path.c_str());
      return 1;
    }
    a.push_back(x);
    b.push_back(y);
    ratios.push_back(x / y);
  }
  std::printf("%d pairs of starts to the first prompt\n", runs);
  printRow("algebra", a, " ms");
  printRow("arithmetic", b, " ms");
  printRow("algebra / arithmetic, pairwise", ratios, "");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "--once") {
    const Program program{std::filesystem::absolute(args[1]), args[2]};
    return firstPrompt(program, std::filesystem::current_path()) < 0 ? 1 : 0;
  }
  int runs = 41;
  if (args.size() >= 2 && args[0] == "-n") {
    runs = std::max(1, std::atoi(args[1].c_str()));
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty() || args.size() > 2) {
    std::fprintf(stderr, "usage: first_prompt [-n RUNS] ALGEBRA [ARITHMETIC]\n");
    return 2;
  }
  // Started from a folder of their own: a path is taken as given where the measure started.
  const Program algebra{std::filesystem::absolute(args[0]), "Choose the type of adapter"};
  const Program arithmetic{
      std::filesystem::absolute(args.size() == 2 ? args[1] : "/usr/games/arithmetic"), " =   "};
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("first-prompt-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const int status = compare(algebra, arithmetic, runs, folder);
  std::filesystem::remove_all(folder);
  return status;
}
