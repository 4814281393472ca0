#include "frontends/web/storage_files.h"

#include <cerrno>

#include "frontends/web/page_bridge.h"

namespace qa::web {

namespace {

// Storage that the browser refuses (blocked for this site, private mode) fails like a
// write-protected disk, and storage over its quota like a full one, so the learner sees the
// console's failure instead of a choice that silently vanishes.
int errnoFor(page::Storage status) {
  switch (status) {
    case page::Storage::Done:
      return 0;
    case page::Storage::Missing:
      return ENOENT;
    case page::Storage::Unavailable:
      return EACCES;
    case page::Storage::Full:
      return ENOSPC;
  }
  return EIO;
}

}  // namespace

int StorageFiles::readRecord(const std::string& name, std::string& contents) {
  return errnoFor(page::readStored(name, contents, kMaxRecordBytes));
}

int StorageFiles::checkWritable(const std::string&) { return errnoFor(page::storageUsable()); }

int StorageFiles::replace(const std::string& name, const std::string& bytes) {
  return errnoFor(page::store(name, bytes));
}

}  // namespace qa::web
