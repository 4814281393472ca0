// The files the console reads and writes, behind a small layer so tests can make them fail.
#pragma once

#include <string>

namespace qa {

// Every operation returns 0 or an operating-system error number (ENOENT, EACCES, ENOSPC, ...).
class FileLayer {
 public:
  virtual ~FileLayer() = default;
  virtual int readAll(const std::string& name, std::string& contents) = 0;
  // Creates the file, or empties it if it exists.
  virtual int create(const std::string& name) = 0;
  virtual int append(const std::string& name, const std::string& bytes) = 0;
};

// Files in the current directory of the process.
class DiskFiles : public FileLayer {
 public:
  int readAll(const std::string& name, std::string& contents) override;
  int create(const std::string& name) override;
  int append(const std::string& name, const std::string& bytes) override;
};

}  // namespace qa
