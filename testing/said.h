// What a scripted run said, one line for each thing said, so a test compares it with a list.
#pragma once

#include <string>
#include <vector>

#include "console/spoken.h"
#include "testing/scripted_device.h"

namespace qa {

// "problem, try 2: Problem # 1 | If A= 6  and C = 10  then,", "question, number: ...",
// "menu: title | 1 Addition | ...", "table: caption | corner | columns... | header: cells...".
std::string describe(const Spoken& spoken);
std::vector<std::string> said(const ScriptedDevice& dev);

}  // namespace qa
