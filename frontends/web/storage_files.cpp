/*
 * Keeps each file as an entry of local storage and falls back to a list in memory once the browser
 * refuses. Reading, checking and writing ask the browser only while `visit_` is unset; they pass
 * the name of anything thrown to failure() and go on with the list when it returns 0. Nothing here
 * resets `visit_`, so the change lasts as long as the object and the learner is told once.
 */
#include "frontends/web/storage_files.h"

#include <cerrno>

#include "console/utf8.h"

namespace qa::web {

namespace {

constexpr std::string_view kKeyPrefix = "QuarvelinAlgebra";

bool isQuota(const std::string& thrown) {
  // Firefox named it differently before the standard name.
  return thrown == "QuotaExceededError" || thrown == "NS_ERROR_DOM_QUOTA_REACHED";
}

}  // namespace

std::string storageKey(std::string_view pagePath, std::string_view name) {
  const std::size_t slash = pagePath.rfind('/');
  const std::string_view folder =
      slash == std::string_view::npos ? "/" : pagePath.substr(0, slash + 1);
  std::string key(kKeyPrefix);
  // A path such as "b/index.html" gives the folder "b/", which needs a slash to stand apart from
  // the prefix.
  if (!folder.starts_with('/')) key += '/';
  key += folder;
  key += name;
  return key;
}

std::string bytesFromStoredText(std::string_view utf8, std::size_t limit) {
  std::string bytes;
  // The limit counts bytes produced, not UTF-8 read: a two-byte "\xc3\xa9" adds one.
  while (!utf8.empty() && bytes.size() < limit) {
    const Utf8Char c = firstUtf8Char(utf8);
    utf8.remove_prefix(c.length);
    const bool isByte = c.kind == Utf8Char::Kind::Valid && c.codePoint <= 0xFF;
    bytes += isByte ? static_cast<char>(c.codePoint) : '?';
  }
  return bytes;
}

StorageFiles::StorageFiles(Browser& browser) : browser_(browser) {}

std::string StorageFiles::keyOf(const std::string& name) {
  return storageKey(browser_.pagePath(), name);
}

std::string* StorageFiles::visitFile(const std::string& name) {
  // `visit_` must be set before this is called. The pointer returned holds until the list next
  // grows.
  for (auto& [kept, bytes] : *visit_) {
    if (kept == name) return &bytes;
  }
  return nullptr;
}

int StorageFiles::failure(const std::string& thrown) {
  // A full quota leaves `visit_` unset, so the next write tries the browser again.
  if (isQuota(thrown)) return ENOSPC;
  if (!visit_) {
    visit_.emplace();
    browser_.sayStorageForgets();
  }
  return 0;
}

int StorageFiles::readRecord(const std::string& name, std::string& contents) {
  if (!visit_) {
    const std::string key = keyOf(name);
    StoredRead stored = browser_.readStored(key);
    const std::string before = storageKey("/", name);
    if (stored.failure.empty() && !stored.text && key != before) {
      // A record kept before each folder had its own: this folder's from now on. It stays
      // where it was too, since a page at the root keeps it there.
      stored = browser_.readStored(before);
      // If this copy fails, the contents just read are still returned, and the next read finds the
      // older entry again.
      if (stored.text) browser_.store(key, bytesFromStoredText(*stored.text, kMaxRecordBytes));
    }
    if (stored.failure.empty()) {
      if (!stored.text) return ENOENT;
      contents = bytesFromStoredText(*stored.text, kMaxRecordBytes);
      return 0;
    }
    if (const int error = failure(stored.failure); error != 0) return error;
  }
  const std::string* kept = visitFile(name);
  if (!kept) return ENOENT;
  contents = *kept;
  return 0;
}

int StorageFiles::checkWritable(const std::string&) {
  if (visit_) return 0;
  const std::string thrown = browser_.storageUsable();
  return thrown.empty() ? 0 : failure(thrown);
}

int StorageFiles::replace(const std::string& name, const std::string& bytes) {
  if (!visit_) {
    const std::string thrown = browser_.store(keyOf(name), bytes);
    if (thrown.empty()) return 0;
    // After a refusal the same write goes on into the list below, so the bytes are not lost.
    if (const int error = failure(thrown); error != 0) return error;
  }
  if (std::string* kept = visitFile(name)) {
    *kept = bytes;
  } else {
    visit_->emplace_back(name, bytes);
  }
  return 0;
}

}  // namespace qa::web
