#include "console/file_layer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <utility>
#include <vector>

namespace qa {

namespace {

// Closes a descriptor on every way out.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// What a name that is not a regular file reads as: a directory as itself, anything else (a
// FIFO, a device, a socket) as a file the console cannot use.
int notRegular(mode_t mode) { return S_ISDIR(mode) ? EISDIR : EINVAL; }

int writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// A file system that cannot flush (some network and virtual ones) still keeps the bytes.
bool flushFailed(int fd) { return ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS; }

std::string directoryOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

std::string baseNameOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A save's new file is the name, this, the saving process's number, a dash and an attempt.
constexpr const char* kNewFileInfix = ".new-";

bool allDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Whether `entry` is the name of a save's new file for `base`.
bool isNewFileOf(const std::string& entry, const std::string& base) {
  const std::string prefix = base + kNewFileInfix;
  if (entry.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string numbers = entry.substr(prefix.size());
  const std::size_t dash = numbers.find('-');
  return dash != std::string::npos && allDigits(numbers.substr(0, dash)) &&
         allDigits(numbers.substr(dash + 1));
}

// The time the file system in `dir` gives a file written there now, from a file of its own
// that is gone again at once. Its name is no save's.
bool fileSystemNow(int dir, const std::string& base, std::time_t& now) {
  const std::string probe = base + ".clock-" + std::to_string(::getpid());
  Fd f{::openat(dir, probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
  if (f.fd < 0) return false;
  // Written to, so a network file system dates it on its server; read as the leftovers are, by
  // name in the folder, so both dates come the same way.
  struct stat st {};
  const bool dated = writeAll(f.fd, " ") == 0 &&
                     ::fstatat(dir, probe.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                     S_ISREG(st.st_mode);
  ::unlinkat(dir, probe.c_str(), 0);
  now = st.st_mtime;
  return dated;
}

}  // namespace

int DiskFiles::readRecord(const std::string& name, std::string& contents) {
  // Looked at before it is opened, so a FIFO or a device is never opened at all.
  struct stat before {};
  if (::stat(name.c_str(), &before) != 0) return errno;
  if (!S_ISREG(before.st_mode)) return notRegular(before.st_mode);
  // Without blocking, for a FIFO swapped in after the look.
  Fd f{::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
  if (f.fd < 0) return errno;
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return notRegular(st.st_mode);
  contents.clear();
  char buf[kMaxRecordBytes];
  while (contents.size() < kMaxRecordBytes) {
    const ssize_t n = ::read(f.fd, buf, kMaxRecordBytes - contents.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    contents.append(buf, static_cast<std::size_t>(n));
  }
  return 0;
}

int DiskFiles::checkWritable(const std::string& name) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    // A file the learner made read-only stays so; a link or a special file is replaced
    // itself, which only the directory decides.
    if (S_ISREG(st.st_mode) && ::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0) {
      return errno;
    }
  } else if (errno != ENOENT) {
    return errno;
  }
  // The new file is made in the directory and renamed there.
  if (::faccessat(AT_FDCWD, directoryOf(name).c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return errno;
  }
  return 0;
}

int DiskFiles::replace(const std::string& name, const std::string& bytes) {
  // A file left behind by a run that was killed half way only takes the next number.
  std::string fresh;
  Fd f{-1};
  for (int attempt = 0; f.fd < 0; ++attempt) {
    fresh = name + kNewFileInfix + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    f.fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (f.fd < 0 && (errno != EEXIST || attempt >= 100)) return errno;
  }
  int err = writeAll(f.fd, bytes);
  // The learner's own permissions on the settings file stay as they were.
  struct stat old {};
  if (err == 0 && ::lstat(name.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    ::fchmod(f.fd, old.st_mode & 07777);
  }
  if (err == 0 && flushFailed(f.fd)) err = errno;
  const int fd = f.fd;
  f.fd = -1;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(fresh.c_str(), name.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(fresh.c_str());
    return err;
  }
  // The rename itself reaches the disk with the directory; the file is whole either way.
  Fd dir{::open(directoryOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) ::fsync(dir.fd);
  return 0;
}

void DiskFiles::removeSaveLeftovers(const std::string& name) {
  DIR* dir = ::opendir(directoryOf(name).c_str());
  if (dir == nullptr) return;
  const std::string base = baseNameOf(name);
  std::vector<std::pair<std::string, std::time_t>> leftovers;
  while (const dirent* entry = ::readdir(dir)) {
    if (!isNewFileOf(entry->d_name, base)) continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // Only what a save makes: a regular file.
    if (S_ISREG(st.st_mode)) leftovers.emplace_back(entry->d_name, st.st_mtime);
  }
  // A file's age is told by the clock that dated it, the file system's (a shared folder's is
  // its server's), not this computer's, which may run far ahead or behind: a file written here
  // now carries that clock's time. Where none can be written, none can be removed either.
  std::time_t now = 0;
  if (!leftovers.empty() && fileSystemNow(::dirfd(dir), base, now)) {
    for (const auto& [entry, written] : leftovers) {
      // One dated after the file just written is not known to be old.
      if (now - written >= kSaveLeftoverSeconds) ::unlinkat(::dirfd(dir), entry.c_str(), 0);
    }
  }
  ::closedir(dir);
}

}  // namespace qa
