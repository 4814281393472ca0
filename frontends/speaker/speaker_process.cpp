#include "frontends/speaker/speaker_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "frontends/speaker/speaker.h"
#include "frontends/speaker/square_wave.h"

namespace qa {

namespace {

// Where the player finds its end of the socket.
constexpr int kTuneDescriptor = 3;

// The message kinds, and the player's answers to a tune.
constexpr char kTuneKind = 'T';
constexpr char kEndKind = 'E';
constexpr char kHeard = 'H';
constexpr char kNotHeard = 'S';
// No sound device: this tune and every later one stay silent.
constexpr char kNoDevice = 'N';

// Far more tones than any tune has: a count beyond it is no message.
constexpr std::uint32_t kMostTones = 4096;

struct WireTone {
  std::int32_t hz;
  std::int64_t micros;
};

bool readExactly(int fd, void* into, std::size_t size) {
  auto* bytes = static_cast<char*>(into);
  while (size > 0) {
    const ssize_t n = read(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool sendAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    // A player or program that has gone away is an answer, not a signal.
    const ssize_t n = send(fd, bytes, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Debian 12's C library declares its pidfd calls without C linkage for C++, so they are
// reached through the system call.
void signalProcess(int pidfd, int signal) {
  if (pidfd >= 0) syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0);
}

// A descriptor closed with its holder.
class OwnedFd {
 public:
  explicit OwnedFd(int fd) : fd_(fd) {}
  ~OwnedFd() {
    if (fd_ >= 0) close(fd_);
  }
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// One message from the program, the answer to a tune sent back; whether to go on serving.
bool answer(int socket, Speaker& speaker) {
  speaker::Message message = speaker::readMessage(socket);
  switch (message.kind) {
    case speaker::Message::Kind::End:
      return false;
    case speaker::Message::Kind::Broken:
      // The program has ended, or ends at once: so does the tune.
      speaker.cutOff();
      return false;
    case speaker::Message::Kind::Tune:
      break;
  }
  const bool heard = speaker.play(message.tune);
  const char reply = heard ? kHeard : (speaker.sounding() ? kNotHeard : kNoDevice);
  sendAll(socket, &reply, 1);
  return reply != kNoDevice;
}

int serveTunes(int socket) {
  // Declared before the speaker, whose thread may still say the device closed until the
  // speaker is gone.
  const OwnedFd closed(eventfd(0, EFD_CLOEXEC));
  if (closed.get() < 0) return 1;
  Speaker speaker([fd = closed.get()] { eventfd_write(fd, 1); });
  bool serving = true;
  while (serving) {
    pollfd fds[2] = {{socket, POLLIN, 0}, {closed.get(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return 1;
    }
    if ((fds[1].revents & POLLIN) != 0) {
      eventfd_t times = 0;
      eventfd_read(closed.get(), &times);
      // The device has closed after the last tune: the player's work is done. A tune that
      // came meanwhile goes unanswered, and the program gives it to a new player.
      if (!speaker.sounding()) break;
    }
    if (fds[0].revents != 0) serving = answer(socket, speaker);
  }
  return 0;
}

}  // namespace

namespace speaker {

std::string tuneMessage(const Tune& tune) {
  const auto count = static_cast<std::uint32_t>(tune.size());
  std::string message(1, kTuneKind);
  message.append(reinterpret_cast<const char*>(&count), sizeof count);
  for (const Tone& tone : tune) {
    const WireTone wire{tone.hz, tone.micros};
    message.append(reinterpret_cast<const char*>(&wire.hz), sizeof wire.hz);
    message.append(reinterpret_cast<const char*>(&wire.micros), sizeof wire.micros);
  }
  return message;
}

std::string endMessage() { return std::string(1, kEndKind); }

Message readMessage(int fd) {
  Message message;
  char kind = 0;
  if (!readExactly(fd, &kind, 1)) return message;
  if (kind == kEndKind) {
    message.kind = Message::Kind::End;
    return message;
  }
  std::uint32_t count = 0;
  if (kind != kTuneKind || !readExactly(fd, &count, sizeof count) || count > kMostTones) {
    return message;
  }
  message.tune.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    WireTone wire{};
    if (!readExactly(fd, &wire.hz, sizeof wire.hz) ||
        !readExactly(fd, &wire.micros, sizeof wire.micros)) {
      message.tune.clear();
      return message;
    }
    message.tune.push_back({wire.hz, wire.micros});
  }
  message.kind = Message::Kind::Tune;
  return message;
}

}  // namespace speaker

std::optional<int> serveTunesIfAsked(int argc, char** argv, std::string_view flag) {
  if (argc != 3 || flag != argv[1]) return std::nullopt;
  char* end = nullptr;
  const long parent = std::strtol(argv[2], &end, 10);
  struct stat socketStat {};
  if (end == argv[2] || *end != '\0' || parent <= 0 || fstat(kTuneDescriptor, &socketStat) != 0 ||
      !S_ISSOCK(socketStat.st_mode)) {
    return std::nullopt;
  }
  // Ended with the program, also while the sound system keeps this process busy.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The program ended before the line above: nobody is left to listen for.
  if (getppid() != static_cast<pid_t>(parent)) return 0;
  return serveTunes(kTuneDescriptor);
}

SpeakerProcess::SpeakerProcess(std::string program, std::string flag)
    : program_(std::move(program)), flag_(std::move(flag)) {}

SpeakerProcess::~SpeakerProcess() {
  if (socket_ < 0) return;
  const std::string end = speaker::endMessage();
  sendAll(socket_, end.data(), end.size());
  finish();
}

bool SpeakerProcess::play(const Tune& tune) {
  if (unavailable_) return false;
  if (std::all_of(tune.begin(), tune.end(),
                  [](const Tone& tone) { return speaker::samplesForMicros(tone.micros) == 0; })) {
    return true;  // nothing to sound
  }
  const std::string message = speaker::tuneMessage(tune);
  std::optional<char> reply;
  if (socket_ >= 0) {
    reply = ask(message);
    // It closed its device after the last tune and has ended: the tune goes to a new one.
    if (!reply) finish();
  }
  if (!reply && start()) {
    reply = ask(message);
  }
  if (!reply || *reply == kNoDevice) {
    // No player to start, one that dies at once, or no sound device to play on.
    unavailable_ = true;
    if (socket_ >= 0) finish();
    return false;
  }
  return *reply == kHeard;
}

std::optional<char> SpeakerProcess::ask(const std::string& message) const {
  if (!sendAll(socket_, message.data(), message.size())) return std::nullopt;
  char reply = 0;
  while (true) {
    const ssize_t n = recv(socket_, &reply, 1, 0);
    if (n == 1) return reply;
    if (n < 0 && errno == EINTR) continue;
    return std::nullopt;
  }
}

bool SpeakerProcess::start() {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
  // The player's end must arrive as descriptor 3, and a descriptor given to itself would keep
  // its close-on-exec.
  if (pair[1] == kTuneDescriptor) {
    const int moved = fcntl(pair[1], F_DUPFD_CLOEXEC, kTuneDescriptor + 1);
    close(pair[1]);
    pair[1] = moved;
  }
  const std::string parent = std::to_string(getpid());
  std::vector<char*> argv = {program_.data(), flag_.data(), const_cast<char*>(parent.c_str()),
                             nullptr};

  // The player gets none of the program's descriptors, the terminal least of all: its standard
  // files are /dev/null, and it starts with every signal at its default and none blocked.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, pair[1], kTuneDescriptor);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&files, kTuneDescriptor + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int failed =
      pair[1] < 0 ? EBADF
                  : posix_spawn(&pid, program_.c_str(), &files, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  if (pair[1] >= 0) close(pair[1]);
  if (failed != 0) {
    close(pair[0]);
    return false;
  }
  socket_ = pair[0];
  // Opened before anything waits for the process, so that it names this one process only.
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  // The player's end is taken as it comes, so that no finished process lingers, and a wait
  // for it never holds up a key.
  reaper_ = std::thread([pid] {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  });
  return true;
}

void SpeakerProcess::finish() {
  close(socket_);
  socket_ = -1;
  if (reaper_.joinable()) reaper_.join();
  if (pidfd_ >= 0) close(pidfd_);
  pidfd_ = -1;
}

void SpeakerProcess::cutOff() {
  unavailable_ = true;
  if (socket_ < 0) return;
  // The player stops the tune as soon as its socket closes; the program does not wait for
  // that, and a player still busy with the sound system dies with the program.
  close(socket_);
  socket_ = -1;
  if (reaper_.joinable()) reaper_.detach();
  if (pidfd_ >= 0) close(pidfd_);
  pidfd_ = -1;
}

void SpeakerProcess::stopWithProgram() const { signalProcess(pidfd_, SIGSTOP); }

void SpeakerProcess::continueWithProgram() const { signalProcess(pidfd_, SIGCONT); }

}  // namespace qa
