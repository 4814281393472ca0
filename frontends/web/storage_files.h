// The settings file in the browser: each file is one entry of the page's local storage, so it
// survives a reload and the next visit finds the adapter type. Each folder of a web server that
// holds the page keeps files of its own, as each folder of a disk holds its own ALGEBRA.CFG.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/file_layer.h"
#include "frontends/web/browser.h"

namespace qa::web {

// The storage key of file `name` for the page at `pagePath`: "QuarvelinAlgebra" followed by
// the page's folder and the name ("QuarvelinAlgebra/b/ALGEBRA.CFG" for "/b/index.html"). A page
// at the server's root keeps the key that every folder used before folders had keys of their
// own ("QuarvelinAlgebra/ALGEBRA.CFG").
std::string storageKey(std::string_view pagePath, std::string_view name);

// A stored text as file bytes, at most `limit` of them: each character is one byte, and a
// character above U+00FF, which the page never writes, reads as "?" rather than as its low byte.
// `utf8` is the stored text in UTF-8.
std::string bytesFromStoredText(std::string_view utf8, std::size_t limit);

class StorageFiles : public FileLayer {
 public:
  explicit StorageFiles(Browser& browser);

  int readRecord(const std::string& name, std::string& contents) override;
  int checkWritable(const std::string& name) override;
  int replace(const std::string& name, const std::string& bytes) override;

  // Whether the browser refused its storage, so the files last for this visit only.
  bool forVisitOnly() const { return visit_.has_value(); }

 private:
  // The error number for the exception the browser threw. Storage over its quota fails like a
  // full disk; storage refused altogether (cookies blocked, a private window, a managed
  // device) gives way to files kept for the visit, and 0 means: ask them.
  int failure(const std::string& thrown);
  std::string keyOf(const std::string& name);

  Browser& browser_;
  // The files kept for the visit, once the browser has refused its storage: the settings file
  // and no other, so a short list.
  std::optional<std::vector<std::pair<std::string, std::string>>> visit_;
  std::string* visitFile(const std::string& name);
};

}  // namespace qa::web
