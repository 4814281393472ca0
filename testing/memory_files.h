// Files kept in memory, for tests: any operation can be made to fail with an error number.
#pragma once

#include <cerrno>
#include <map>
#include <string>

#include "console/file_layer.h"

namespace qa {

class MemoryFiles : public FileLayer {
 public:
  std::map<std::string, std::string> files;
  // Error numbers to return instead of doing the work; 0 does the work. `createError` fails
  // the opening for writing, `appendError` the writing itself.
  int readError = 0;
  int createError = 0;
  int appendError = 0;
  // How often a file was opened for writing.
  int creates = 0;

  int readRecord(const std::string& name, std::string& contents) override {
    if (readError) return readError;
    auto it = files.find(name);
    if (it == files.end()) return ENOENT;
    contents = it->second.substr(0, kMaxRecordBytes);
    return 0;
  }
  int checkWritable(const std::string&) override {
    ++creates;
    return createError;
  }
  int replace(const std::string& name, const std::string& bytes) override {
    if (appendError) return appendError;
    files[name] = bytes;
    return 0;
  }
};

}  // namespace qa
