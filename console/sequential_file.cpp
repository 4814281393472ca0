// The one sequential text file the program keeps its settings in, read and written as the PC
// console does: numbers in their printed form, one record to a line.
#include <cerrno>

#include "console/console.h"
#include "console/number_text.h"

namespace qa {

std::optional<ConsoleFailure> Console::tryOpenInput(const std::string& name, int location) {
  OpenFile f{name, false, {}, 0};
  if (const int err = files_.readRecord(name, f.contents)) {
    return ConsoleFailure(failureCodeForErrno(err), location);
  }
  file_ = std::move(f);
  return std::nullopt;
}

void Console::openInput(const std::string& name, int location) {
  if (std::optional<ConsoleFailure> failure = tryOpenInput(name, location)) throw *failure;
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

namespace {

bool isBlankBeforeNumber(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool endsNumber(char c) { return c == ' ' || c == ',' || c == '\r' || c == '\n'; }

// The characters from pos up to the next blank, comma or line end.
std::string_view takeField(const std::string& s, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < s.size() && !endsNumber(s[pos])) ++pos;
  return std::string_view(s).substr(start, pos - start);
}

// The separator after a number goes with it: blanks, then a comma or one line end.
void skipSeparator(const std::string& s, std::size_t& pos) {
  while (pos < s.size() && s[pos] == ' ') ++pos;
  if (pos < s.size() && s[pos] == ',') {
    ++pos;
    return;
  }
  if (pos < s.size() && s[pos] == '\r') ++pos;
  if (pos < s.size() && s[pos] == '\n') ++pos;
}

}  // namespace

float Console::readNumber(int location) {
  if (!file_ || file_->forWriting) throw ConsoleFailure(failure::kIllegalFunctionCall, location);
  const std::string& s = file_->contents;
  std::size_t& pos = file_->position;
  while (pos < s.size() && isBlankBeforeNumber(s[pos])) ++pos;
  if (pos >= s.size() || s[pos] == '\x1a') throw ConsoleFailure(failure::kInputPastEnd, location);
  const std::string_view field = takeField(s, pos);
  skipSeparator(s, pos);
  // A record that holds no number counts as no record at all.
  const auto value = parseNumber(field);
  if (!value) throw ConsoleFailure(failure::kInputPastEnd, location);
  return *value;
}

void Console::close() { file_.reset(); }

}  // namespace qa
