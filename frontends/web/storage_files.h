// The settings file in the browser: each file is one entry of the page's local storage, so it
// survives a reload and the next visit finds the adapter type.
#pragma once

#include <string>

#include "console/file_layer.h"

namespace qa::web {

class StorageFiles : public FileLayer {
 public:
  int readRecord(const std::string& name, std::string& contents) override;
  int checkWritable(const std::string& name) override;
  int replace(const std::string& name, const std::string& bytes) override;
};

}  // namespace qa::web
