#include "console/file_layer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qa {

namespace {

// Closes a descriptor on every way out.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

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

}  // namespace

int DiskFiles::readAll(const std::string& name, std::string& contents) {
  Fd f{::open(name.c_str(), O_RDONLY | O_CLOEXEC)};
  if (f.fd < 0) return errno;
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  contents.clear();
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    contents.append(buf, static_cast<std::size_t>(n));
  }
}

int DiskFiles::create(const std::string& name) {
  Fd f{::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
  if (f.fd < 0) return errno;
  return 0;
}

int DiskFiles::append(const std::string& name, const std::string& bytes) {
  Fd f{::open(name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC)};
  if (f.fd < 0) return errno;
  if (const int err = writeAll(f.fd, bytes)) return err;
  if (::fsync(f.fd) != 0 && errno != EINVAL && errno != EROFS) return errno;
  return 0;
}

}  // namespace qa
