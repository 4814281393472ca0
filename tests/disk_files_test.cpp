// The settings file on a real disk, whatever stands under its name: a record is read from a
// regular file only and no further than a few kilobytes, and a save replaces the name whole,
// never writing through a link and never leaving half a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/file_layer.h"

namespace qa {
namespace {

namespace fs = std::filesystem;

class DiskFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/algebra-disk-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    name_ = (dir_ / "ALGEBRA.CFG").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  static void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  // Whatever a save may have left beside the file.
  std::size_t entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }

  fs::path dir_;
  std::string name_;
  DiskFiles files_;
};

TEST_F(DiskFilesTest, ReadsOnlyARegularFileAndNeverWaitsForOne) {
  struct Case {
    const char* what;
    void (*make)(const std::string& name);
    int error;
  };
  const Case cases[] = {
      {"a FIFO without a writer", [](const std::string& n) { mkfifo(n.c_str(), 0644); }, EINVAL},
      {"a link to an endless device",
       [](const std::string& n) { fs::create_symlink("/dev/zero", n); }, EINVAL},
      {"a directory", [](const std::string& n) { fs::create_directory(n); }, EISDIR},
      {"nothing", [](const std::string&) {}, ENOENT},
      {"a link to nothing", [](const std::string& n) { fs::create_symlink("gone", n); }, ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(name_);
    c.make(name_);
    std::string got = "untouched";
    EXPECT_EQ(files_.readRecord(name_, got), c.error);
  }
}

TEST_F(DiskFilesTest, ReadsAHugeFileOnlyAsFarAsARecordCanReach) {
  // A gigabyte of nothing, made sparse so the test costs no disk.
  const int fd = ::open(name_.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, 1LL << 30), 0);
  ::close(fd);
  std::string got;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(files_.readRecord(name_, got), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  EXPECT_EQ(got, std::string(kMaxRecordBytes, '\0'));
}

TEST_F(DiskFilesTest, FollowsALinkForReading) {
  write(dir_ / "kept", " 2 \r\n");
  fs::create_symlink("kept", name_);
  std::string got;
  ASSERT_EQ(files_.readRecord(name_, got), 0);
  EXPECT_EQ(got, " 2 \r\n");
}

TEST_F(DiskFilesTest, ASaveReplacesALinkAndLeavesItsTarget) {
  const std::string target = "root:x:0:0:root:/root:/bin/bash\n";
  write(dir_ / "passwd", target);
  fs::create_symlink("passwd", name_);
  ASSERT_EQ(files_.checkWritable(name_), 0);
  ASSERT_EQ(files_.replace(name_, " 3 \r\n"), 0);
  EXPECT_FALSE(fs::is_symlink(name_));
  EXPECT_EQ(contents(name_), " 3 \r\n");
  EXPECT_EQ(contents(dir_ / "passwd"), target);
  EXPECT_EQ(entries(), 2u);
}

TEST_F(DiskFilesTest, ASaveReplacesAFifoWithoutOpeningIt) {
  ASSERT_EQ(mkfifo(name_.c_str(), 0644), 0);
  ASSERT_EQ(files_.checkWritable(name_), 0);
  ASSERT_EQ(files_.replace(name_, " 1 \r\n"), 0);
  EXPECT_TRUE(fs::is_regular_file(name_));
  EXPECT_EQ(contents(name_), " 1 \r\n");
}

TEST_F(DiskFilesTest, ASaveThatFailsLeavesTheOldFileWhole) {
  write(name_, " 2 \r\n");
  // A file size limit of 0: the first byte fails, as a full disk would.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit none = old;
  none.rlim_cur = 0;
  setrlimit(RLIMIT_FSIZE, &none);
  const int err = files_.replace(name_, " 3 \r\n");
  setrlimit(RLIMIT_FSIZE, &old);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_EQ(err, EFBIG);
  EXPECT_EQ(contents(name_), " 2 \r\n");
  EXPECT_EQ(entries(), 1u);  // the new file that failed is gone
}

TEST_F(DiskFilesTest, ASaveThatCannotRenameLeavesNothingBehind) {
  fs::create_directory(name_);
  EXPECT_EQ(files_.checkWritable(name_), EISDIR);
  EXPECT_NE(files_.replace(name_, " 3 \r\n"), 0);
  EXPECT_TRUE(fs::is_directory(name_));
  EXPECT_EQ(entries(), 1u);
}

TEST_F(DiskFilesTest, ASaveKeepsTheFilesPermissions) {
  write(name_, " 2 \r\n");
  ASSERT_EQ(::chmod(name_.c_str(), 0640), 0);
  ASSERT_EQ(files_.replace(name_, " 3 \r\n"), 0);
  struct stat st {};
  ASSERT_EQ(::stat(name_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A save killed before its rename leaves its new file beside the settings file. The next run
// removes those a minute old; anything else, and a new file that may be a running save's, stays.
TEST_F(DiskFilesTest, RemovesOnlyTheOldNewFilesOfKilledSaves) {
  enum class Kind { File, Directory, Link };
  struct Case {
    const char* name;
    int ageSeconds;  // negative: dated in the future
    Kind kind;
    bool removed;
  };
  const Case cases[] = {
      {"ALGEBRA.CFG.new-4242-0", 120, Kind::File, true},
      {"ALGEBRA.CFG.new-7-13", 86400, Kind::File, true},
      {"ALGEBRA.CFG.new-4243-0", 30, Kind::File, false},
      {"ALGEBRA.CFG.new-4244-0", -3600, Kind::File, false},
      {"ALGEBRA.CFG", 86400, Kind::File, false},
      {"ALGEBRA.CFG.bak", 86400, Kind::File, false},
      {"ALGEBRA.CFG.new-", 86400, Kind::File, false},
      {"ALGEBRA.CFG.new-12", 86400, Kind::File, false},
      {"ALGEBRA.CFG.new-12-x", 86400, Kind::File, false},
      {"ALGEBRA.CFG.new-12-0.keep", 86400, Kind::File, false},
      {"algebra.cfg.new-12-0", 86400, Kind::File, false},
      {"OTHER.CFG.new-12-0", 86400, Kind::File, false},
      {"ALGEBRA.CFG.new-13-0", 86400, Kind::Directory, false},
      {"ALGEBRA.CFG.new-14-0", 86400, Kind::Link, false},
  };
  // Ages count back from the file system's clock, which dates the file written first, and not
  // from the test's clock, which may be far from it (the test also runs with it a year ahead and
  // a year behind).
  const fs::path target = dir_ / "target";
  write(target, "kept");
  struct stat targetStat {};
  // Read as the program reads a folder's dates (a library that fakes the clock for stat leaves
  // fstatat alone).
  ASSERT_EQ(::fstatat(AT_FDCWD, target.c_str(), &targetStat, 0), 0);
  for (const Case& c : cases) {
    const fs::path path = dir_ / c.name;
    switch (c.kind) {
      case Kind::File:
        write(path, " 2 ");
        break;
      case Kind::Directory:
        fs::create_directory(path);
        break;
      case Kind::Link:
        fs::create_symlink(target, path);
        break;
    }
    const timespec when{targetStat.st_mtime - c.ageSeconds, 0};
    const timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << c.name;
  }
  files_.removeSaveLeftovers(name_);
  for (const Case& c : cases) {
    EXPECT_EQ(!fs::exists(fs::symlink_status(dir_ / c.name)), c.removed) << c.name;
  }
  EXPECT_EQ(contents(target), "kept");
}

}  // namespace
}  // namespace qa
