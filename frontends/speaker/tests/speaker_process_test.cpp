// The speaker in a process of its own: what goes over its socket, and the player itself
// through SDL's disk audio driver, which writes what it plays to a file.
#include "frontends/speaker/speaker_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "frontends/speaker/square_wave.h"

namespace qa {
namespace {

namespace fs = std::filesystem;
using speaker::Message;

// A message written whole into one end of a socket pair, the other end closed after it.
Message afterSending(const std::string& bytes) {
  int pair[2];
  EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  // One thread writes and then reads, so a message must fit in the socket's buffer. These are
  // small: 5 bytes and 12 for each tone, so 65 for the tune of five tones.
  EXPECT_EQ(write(pair[0], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  // Closed before the reading, so that a message cut short meets the end of the stream instead of
  // leaving readMessage waiting for more.
  close(pair[0]);
  Message message = speaker::readMessage(pair[1]);
  close(pair[1]);
  return message;
}

TEST(TuneMessage, CarriesEveryTuneWhole) {
  // No tones at all, a rest between tones, and values at the limits of the 32-bit and 64-bit
  // fields: the message carries numbers as they are and leaves judging them to the wave.
  const Tune tunes[] = {
      {},
      {{46, 549451}},
      {{2500, 54945}, {0, 20000}, {1250, 549451}, {3250, 549451}, {2450, 549451}},
      {{-1, -7}, {2147483647, 9223372036854775807}},
  };
  for (const Tune& tune : tunes) {
    const Message message = afterSending(speaker::tuneMessage(tune));
    EXPECT_EQ(message.kind, Message::Kind::Tune);
    EXPECT_EQ(message.tune, tune);
  }
  EXPECT_EQ(afterSending(speaker::endMessage()).kind, Message::Kind::End);
}

TEST(TuneMessage, WhatIsNoMessageIsBroken) {
  const std::string whole = speaker::tuneMessage({{2500, 54945}, {1250, 549451}});
  // Above the limit of 4096 tones, so the count alone is refused, before room is reserved or a
  // tone is read.
  const std::uint32_t tooMany = 1'000'000;
  std::string huge = whole.substr(0, 1);
  huge.append(reinterpret_cast<const char*>(&tooMany), sizeof tooMany);
  std::string unknown = whole;
  unknown[0] = 'X';
  const std::string cases[] = {
      "",                                 // the other side went away
      whole.substr(0, whole.size() - 1),  // cut in the last tone
      whole.substr(0, 3),                 // cut in the count
      unknown,                            // no kind of message
      huge,                               // more tones than any tune
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    const Message message = afterSending(bytes);
    EXPECT_EQ(message.kind, Message::Kind::Broken);
    // The message cut in its last tone has already given one whole tone, which must not be left
    // behind in a broken message.
    EXPECT_TRUE(message.tune.empty());
  }
}

// Arguments that are not the ones a SpeakerProcess gives: the program goes on as itself.
TEST(PlayerArguments, OthersAreTheProgramsOwn) {
  // A wrong number of arguments, another flag, then numbers that are empty, followed by a letter,
  // zero or negative. Each is turned down before descriptor 3 is looked at or the parent-death
  // signal is set, so the test's own process stays as it was.
  const std::vector<std::vector<std::string>> cases = {
      {"algebra"},
      {"algebra", "--play"},
      {"algebra", "--play", "1", "2"},
      {"algebra", "--help", "1"},
      {"algebra", "--play", ""},
      {"algebra", "--play", "12x"},
      {"algebra", "--play", "0"},
      {"algebra", "--play", "-5"},
  };
  for (std::vector<std::string> args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args) argv.push_back(arg.data());
    // Ends the list as main's argv ends; the count passed below leaves it out.
    argv.push_back(nullptr);
    EXPECT_FALSE(serveTunesIfAsked(static_cast<int>(args.size()), argv.data(), "--play"));
  }
}

// Linux lists children by the thread that started them, so the lists of all threads are read. An
// ended child stays listed until it is waited for: an empty result means that each one has been
// reaped, too.
std::vector<pid_t> children() {
  std::vector<pid_t> found;
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    std::ifstream file(task.path() / "children");
    pid_t pid = 0;
    while (file >> pid) found.push_back(pid);
  }
  return found;
}

// The process's state letter from /proc, or 0 once it is gone.
char stateOf(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return 0;
  // The command name before the state stands in parentheses and may itself hold spaces or
  // parentheses, so the last one counts. In "12 (a b) S" it is at 7 and the state at 9.
  const std::size_t end = line.rfind(')');
  return end == std::string::npos || end + 2 >= line.size() ? '\0' : line[end + 2];
}

// The condition is tested before the clock, so it gets one more test after the limit has passed
// during a sleep.
bool within(std::chrono::milliseconds limit, const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::vector<std::int16_t> samplesOf(const Tune& tune) { return speaker::tuneSamples(tune); }

std::vector<std::int16_t> joined(std::vector<std::int16_t> first,
                                 const std::vector<std::int16_t>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Short tunes, so that each test waits little for the quiet after them.
const Tune kRising = {{2500, 54945}, {1250, 109890}};
const Tune kBuzz = {{46, 100000}};
// Longer than the second a player gets to end in after a cut-off or the program's death, so an end
// within that time cannot be the tune running out.
const Tune kLong = {{440, 3000000}};

// Runs real players. They inherit this process's environment when they are spawned, so a setting
// has to be in place before the tune that starts a player. The directory is named after the
// process and the test, which keeps captures and start counts of different tests apart.
class PlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("speaker-process-" + std::to_string(getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir_ / "capture.raw").c_str(), 1);
    setenv("TUNE_PLAYER_STARTS", (dir_ / "starts").c_str(), 1);
  }
  void TearDown() override {
    // A player cut off ends on its own: the next test counts only its own.
    EXPECT_TRUE(allEnded()) << "a player outlived its test";
    for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "TUNE_PLAYER_STARTS"}) {
      unsetenv(name);
    }
    // Only after the wait above, since a running player may still write its capture here.
    fs::remove_all(dir_);
  }

  // SpeakerProcess can be neither copied nor moved; the returned object is built directly in the
  // caller's variable.
  static SpeakerProcess player() { return SpeakerProcess(TUNE_PLAYER, "--play"); }

  // The player adds its line before it looks at its arguments, so a start counts even if no tune
  // is played. Without a file the count is 0.
  int starts() const {
    std::ifstream file(dir_ / "starts");
    std::string line;
    int count = 0;
    while (std::getline(file, line)) ++count;
    return count;
  }

  // What the last player's device played: its capture, once that player has ended.
  std::vector<std::int16_t> played() const {
    const fs::path capture = dir_ / "capture.raw";
    std::error_code error;
    const std::uintmax_t size = fs::file_size(capture, error);
    // A missing capture gives no samples, and the comparison with a tune then fails with a
    // message.
    std::vector<std::int16_t> samples(error ? 0 : size / sizeof(std::int16_t));
    std::ifstream file(capture, std::ios::binary);
    file.read(reinterpret_cast<char*>(samples.data()),
              static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t)));
    return samples;
  }

  static bool allEnded() {
    return within(std::chrono::seconds(10), [] { return children().empty(); });
  }

  fs::path dir_;
};

// The samples went out as they are, in one piece, with nothing but silence round them.
testing::AssertionResult playedWhole(const std::vector<std::int16_t>& capture,
                                     const std::vector<std::int16_t>& expected) {
  // Compares exact samples, so a gap, a lost sample or a changed volume inside the tune leaves no
  // match.
  const auto at = std::search(capture.begin(), capture.end(), expected.begin(), expected.end());
  if (at == capture.end()) {
    return testing::AssertionFailure() << "not played whole in " << capture.size() << " samples";
  }
  const auto quiet = [](std::int16_t s) { return s == 0; };
  const auto after = at + static_cast<std::ptrdiff_t>(expected.size());
  // A tune played twice is found above but fails here, on its second sounding.
  if (!std::all_of(capture.begin(), at, quiet) || !std::all_of(after, capture.end(), quiet)) {
    return testing::AssertionFailure() << "other sound beside the tune";
  }
  return testing::AssertionSuccess();
}

TEST_F(PlayerTest, TunesQueuedTogetherSoundBackToBackFromOnePlayerThatThenEnds) {
  SpeakerProcess speaker = player();
  EXPECT_TRUE(speaker.play(kRising));
  EXPECT_TRUE(speaker.play(kBuzz));
  EXPECT_EQ(children().size(), 1u);
  // Nobody has told the player to end: it does so by itself once its device has closed, while the
  // SpeakerProcess still holds its socket.
  ASSERT_TRUE(allEnded()) << "the player stayed after its tunes";
  EXPECT_EQ(starts(), 1);
  // 2637 and 5275 samples, then 4800: one run of 12712, with no silence allowed between the tunes.
  EXPECT_TRUE(playedWhole(played(), joined(samplesOf(kRising), samplesOf(kBuzz))));
}

TEST_F(PlayerTest, ATuneAfterTheQuietGetsANewPlayer) {
  SpeakerProcess speaker = player();
  EXPECT_TRUE(speaker.play(kBuzz));
  ASSERT_TRUE(allEnded());
  // The socket to the first player is still open on this side. The message gets no answer, so
  // play() clears that player away and gives the same tune to a new one.
  EXPECT_TRUE(speaker.play(kRising));
  ASSERT_TRUE(allEnded());
  EXPECT_EQ(starts(), 2);
  EXPECT_TRUE(playedWhole(played(), samplesOf(kRising)));
}

TEST_F(PlayerTest, NoSoundDeviceIsSilentForTheRestOfTheRun) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SpeakerProcess speaker = player();
  EXPECT_FALSE(speaker.play(kBuzz));
  // No waiting needed: play() joins the thread that reaps the player before it returns false.
  EXPECT_TRUE(children().empty());
  EXPECT_FALSE(speaker.play(kRising));
  // The second tune was refused without asking a new player.
  EXPECT_EQ(starts(), 1);
}

TEST_F(PlayerTest, NoPlayerToStartIsSilence) {
  SpeakerProcess speaker("/nonexistent/player", "--play");
  // False whether the spawn itself fails or the process dies before it answers; neither leaves a
  // child behind.
  EXPECT_FALSE(speaker.play(kBuzz));
  EXPECT_TRUE(children().empty());
}

TEST_F(PlayerTest, ATuneWithoutSamplesStartsNothing) {
  SpeakerProcess speaker = player();
  EXPECT_TRUE(speaker.play({}));
  // Lengths count by their samples: up to 10 microseconds round to none, 11 to one. With nothing
  // to sound, play() reports success.
  EXPECT_TRUE(speaker.play({{1000, 0}}));
  EXPECT_EQ(starts(), 0);
}

TEST_F(PlayerTest, CutOffStopsTheTuneAtOnce) {
  SpeakerProcess speaker = player();
  ASSERT_TRUE(speaker.play(kLong));
  // Noted before the cut-off, which lets go of the process. play() returns only after the player's
  // answer, so the player is already running here.
  const std::vector<pid_t> playing = children();
  ASSERT_EQ(playing.size(), 1u);
  speaker.cutOff();
  // Ended: gone, or about to be waited for.
  EXPECT_TRUE(within(std::chrono::milliseconds(1000), [&] {
    const char state = stateOf(playing[0]);
    return state == 0 || state == 'Z';
  })) << "the player played on";
  EXPECT_FALSE(speaker.play(kBuzz));
  EXPECT_EQ(starts(), 1);
}

TEST_F(PlayerTest, StopsAndGoesOnWithTheProgram) {
  SpeakerProcess speaker = player();
  ASSERT_TRUE(speaker.play(kLong));
  const std::vector<pid_t> playing = children();
  ASSERT_EQ(playing.size(), 1u);
  speaker.stopWithProgram();
  EXPECT_TRUE(within(std::chrono::seconds(2), [&] { return stateOf(playing[0]) == 'T'; }));
  speaker.continueWithProgram();
  EXPECT_TRUE(within(std::chrono::seconds(2), [&] { return stateOf(playing[0]) != 'T'; }));
  // Otherwise the destructor would ask for an orderly end and wait until the long tune had played
  // out.
  speaker.cutOff();
}

TEST_F(PlayerTest, ThePlayerHoldsNoneOfTheProgramsFiles) {
  // Like the program's terminal: open, and not closed on exec; above the player's own number.
  const int opened = open((dir_ / "kept").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(opened, 0);
  // A duplicate made this way is not closed on exec, and its number is 20 or above. Only the
  // spawn's closing of everything above 3 keeps it from the player.
  const int kept = fcntl(opened, F_DUPFD, 20);
  close(opened);
  ASSERT_GE(kept, 0);
  SpeakerProcess speaker = player();
  ASSERT_TRUE(speaker.play(kLong));
  const std::vector<pid_t> playing = children();
  ASSERT_EQ(playing.size(), 1u);
  const fs::path fds = "/proc/" + std::to_string(playing[0]) + "/fd";
  for (const auto& fd : fs::directory_iterator(fds)) {
    const std::string name = fd.path().filename();
    const fs::path target = fs::read_symlink(fd.path());
    SCOPED_TRACE(name + " " + target.string());
    EXPECT_NE(target, dir_ / "kept");
    // Higher numbers are not judged further, as the player opens descriptors of its own, such as
    // the one that tells it the device has closed.
    if (name == "0" || name == "1" || name == "2") {
      EXPECT_EQ(target, "/dev/null");
    } else if (name == "3") {
      EXPECT_EQ(target.string().rfind("socket:", 0), 0u);
    }
  }
  speaker.cutOff();
  close(kept);
}

TEST_F(PlayerTest, ThePlayerDiesWithTheProgram) {
  // Carries the player's process number to the test, which is not the player's parent and cannot
  // find it among its own children.
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    // A program that starts a long tune and dies without a word to its player.
    SpeakerProcess speaker = player();
    const bool heard = speaker.play(kLong);
    const std::vector<pid_t> playing = children();
    // Zero stands for a tune not heard or a player not found, and fails the check on the number
    // below.
    const pid_t pid = heard && playing.size() == 1 ? playing[0] : 0;
    const bool told = write(report[1], &pid, sizeof pid) == static_cast<ssize_t>(sizeof pid);
    // Leaves without running destructors, so no end message is sent. The player can learn of the
    // end only from its closed socket or the signal at its parent's death.
    _exit(told ? 0 : 1);
  }
  // With this copy open, the read below would wait for ever if the child died before it wrote.
  close(report[1]);
  pid_t playing = 0;
  ASSERT_EQ(read(report[0], &playing, sizeof playing), static_cast<ssize_t>(sizeof playing));
  close(report[0]);
  // Reaped here, so that the program is surely gone before the player's time is measured, and no
  // child is left for TearDown to wait on.
  waitpid(program, nullptr, 0);
  ASSERT_GT(playing, 0);
  // Gone, or ended and waiting for whoever adopted it.
  EXPECT_TRUE(within(std::chrono::milliseconds(1000), [&] {
    const char state = stateOf(playing);
    return state == 0 || state == 'Z';
  })) << "the player outlived the program";
}

}  // namespace
}  // namespace qa
