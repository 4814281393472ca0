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
  // Error numbers to return instead of doing the work; 0 does the work.
  int readError = 0;
  int createError = 0;
  int appendError = 0;
  int creates = 0;

  int readAll(const std::string& name, std::string& contents) override {
    if (readError) return readError;
    auto it = files.find(name);
    if (it == files.end()) return ENOENT;
    contents = it->second;
    return 0;
  }
  int create(const std::string& name) override {
    ++creates;
    if (createError) return createError;
    files[name].clear();
    return 0;
  }
  int append(const std::string& name, const std::string& bytes) override {
    if (appendError) return appendError;
    auto it = files.find(name);
    if (it == files.end()) return ENOENT;
    it->second += bytes;
    return 0;
  }
};

}  // namespace qa
