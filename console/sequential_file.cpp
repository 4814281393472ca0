// The one sequential text file the program keeps its settings in, read and written as the PC
// console does: numbers in their printed form, one record to a line.
#include <cerrno>

#include "console/console.h"
#include "console/number_text.h"

namespace qa {

void Console::openInput(const std::string& name, int location) {
  OpenFile f{name, false, {}, 0};
  if (const int err = files_.readRecord(name, f.contents)) {
    throw ConsoleFailure(failureCodeForErrno(err), location);
  }
  file_ = std::move(f);
}

void Console::openOutput(const std::string& name, int location) {
  if (const int err = files_.checkWritable(name)) {
    // The file itself need not exist; a missing name here means a missing directory.
    throw ConsoleFailure(err == ENOENT ? failure::kPathNotFound : failureCodeForErrno(err),
                         location);
  }
  file_ = OpenFile{name, true, {}, 0};
}

void Console::writeNumber(float value, int location) {
  if (!file_ || !file_->forWriting) throw ConsoleFailure(failure::kIllegalFunctionCall, location);
  // Each write replaces the file with all that was written since it was opened, so the file
  // only ever holds whole records: a write that fails leaves what was there before it.
  const std::string contents = file_->contents + formatNumber(value) + "\r\n";
  if (const int err = files_.replace(file_->name, contents)) {
    throw ConsoleFailure(err == ENOENT ? failure::kPathNotFound : failureCodeForErrno(err),
                         location);
  }
  file_->contents = contents;
}

bool Console::atEnd() const {
  if (!file_ || file_->forWriting) return true;
  std::size_t pos = file_->position;
  // A PC text file may end in Ctrl+Z.
  return pos >= file_->contents.size() || file_->contents[pos] == '\x1a';
}

float Console::readNumber(int location) {
  if (!file_ || file_->forWriting) throw ConsoleFailure(failure::kIllegalFunctionCall, location);
  const std::string& s = file_->contents;
  std::size_t& pos = file_->position;
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\r' || s[pos] == '\n')) {
    ++pos;
  }
  if (pos >= s.size() || s[pos] == '\x1a') throw ConsoleFailure(failure::kInputPastEnd, location);
  const std::size_t start = pos;
  while (pos < s.size() && s[pos] != ' ' && s[pos] != ',' && s[pos] != '\r' && s[pos] != '\n') {
    ++pos;
  }
  const std::string_view field = std::string_view(s).substr(start, pos - start);
  // The separator after the number goes with it: blanks, then a comma or one line end.
  while (pos < s.size() && s[pos] == ' ') ++pos;
  if (pos < s.size() && s[pos] == ',') {
    ++pos;
  } else {
    if (pos < s.size() && s[pos] == '\r') ++pos;
    if (pos < s.size() && s[pos] == '\n') ++pos;
  }
  // A record that holds no number counts as no record at all.
  auto value = parseNumber(field);
  if (!value) throw ConsoleFailure(failure::kInputPastEnd, location);
  return *value;
}

void Console::close() { file_.reset(); }

}  // namespace qa
