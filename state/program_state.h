// The values that outlive a screen: what every screen, drill and results table shares.
#pragma once

#include <array>

#include "console/console.h"
#include "state/adapter_type.h"

namespace qa {

// The main-menu key of a drill, and its row in the tally.
enum class DrillKind { Addition = 1, Subtraction = 2, Multiplication = 3, Division = 4 };

// Row = DrillKind; columns 1..3 = solved on that try, column 4 = missed.
class ResultTally {
 public:
  static constexpr int kMissed = 4;
  float at(DrillKind kind, int column) const { return counts_[index(kind)][column - 1]; }
  float at(int row, int column) const { return counts_[row - 1][column - 1]; }
  void add(DrillKind kind, int column) { counts_[index(kind)][column - 1] += 1; }
  void clear() { counts_ = {}; }

 private:
  static int index(DrillKind kind) { return static_cast<int>(kind) - 1; }
  std::array<std::array<float, 4>, 4> counts_{};
};

struct Program {
  explicit Program(Console& console) : con(console) {}
  Console& con;
  AdapterType adapterType;
  // Set once the adapter question has been shown, so start-up saves the answer.
  bool settingsDirty = false;
  // The number typed on the sound screen, unchecked: 1 means sound on, 2 off.
  float soundSetting = 0;
  ResultTally tally;
};

}  // namespace qa
