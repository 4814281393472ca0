// The files the console reads and writes, behind a small layer so tests can make them fail.
#pragma once

#include <cstddef>
#include <string>

namespace qa {

// The settings record is a handful of bytes; a file is read no further than this, so a huge
// file costs a start-up no more time or memory than a short one.
constexpr std::size_t kMaxRecordBytes = 4096;

// Every operation returns 0 or an operating-system error number (ENOENT, EACCES, ENOSPC, ...).
class FileLayer {
 public:
  virtual ~FileLayer() = default;
  // The file's bytes, at most kMaxRecordBytes of them.
  virtual int readRecord(const std::string& name, std::string& contents) = 0;
  // Whether `name` can be given new contents, asked when the file is opened for writing so
  // that a file that cannot be written fails there, before anything has changed.
  virtual int checkWritable(const std::string& name) = 0;
  // Gives `name` these bytes as its whole contents. A failure leaves it as it was.
  virtual int replace(const std::string& name, const std::string& bytes) = 0;
  // Removes what saves of `name` that were killed half way left behind. Files that never leave
  // anything behind have nothing to do.
  virtual void removeSaveLeftovers(const std::string& /*name*/) {}
};

// Files in the current directory of the process. Reading follows a link, but only to a
// regular file, and never waits for a writer; writing goes to a new file beside the old one,
// which then takes its name, so a link is replaced and what it pointed to stays untouched.
class DiskFiles : public FileLayer {
 public:
  int readRecord(const std::string& name, std::string& contents) override;
  int checkWritable(const std::string& name) override;
  int replace(const std::string& name, const std::string& bytes) override;
  // The new files of saves killed before their rename, once they are a minute older than a
  // file written in their folder now: a save takes milliseconds, so none of them is a running
  // save's, even one on another machine that shares the folder, whatever its clock says.
  void removeSaveLeftovers(const std::string& name) override;
};

// How old a save's new file must be before it counts as left behind.
constexpr int kSaveLeftoverSeconds = 60;

}  // namespace qa
