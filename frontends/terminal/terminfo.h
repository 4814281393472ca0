// The terminal's terminfo entry: the sequences the program sends, without their padding, read
// once when the program starts.
#pragma once

#include <functional>
#include <string>

#include "frontends/terminal/cell_writer.h"

namespace qa::term {

class Terminfo {
 public:
  // Reads the entry of the terminal on standard output. The console places every cell where it
  // belongs; a terminal type that cannot move the cursor (dumb, a printing terminal) would
  // smear the pictures into one line, so it is refused (std::runtime_error) before anything is
  // sent, and the terminal is left exactly as it was.
  Terminfo();

  // What the cell writer sends: cursor moves, colours, erasing, attributes.
  const TerminalCaps& writerCaps() const { return writerCaps_; }
  // The cursor's move to a cell (rows and columns from 0).
  const std::function<std::string(int row, int col)>& moveTo() const { return writerCaps_.moveTo; }
  // Enters the alternate screen (smcup).
  const std::string& enterSequence() const { return enterSequence_; }
  // Attributes reset, text screen cleared, cursor shown, alternate screen left: the terminal
  // as the shell had it.
  const std::string& restoreSequence() const { return restoreSequence_; }
  // The terminal's bell.
  const std::string& bellSequence() const { return bell_; }
  // The terminal's size for when the kernel does not know it whole: LINES and COLUMNS where
  // they are set, else what the kernel knows of it, else the entry's, else 24 x 80.
  int entryRows() const { return entryRows_; }
  int entryColumns() const { return entryColumns_; }

 private:
  TerminalCaps writerCaps_;
  std::string enterSequence_;
  std::string restoreSequence_;
  std::string bell_;
  int entryRows_ = 0;
  int entryColumns_ = 0;
};

}  // namespace qa::term
