// The location number of every program step that can fail; the failure report prints it after
// the failure code, so each number names one step.
#pragma once

namespace qa::location {
constexpr int kOpenSettingsForReading = 10;
constexpr int kReadSettings = 11;
constexpr int kRepairSettingsOpen = 20;
constexpr int kRepairSettingsWrite = 21;
constexpr int kSelectScreen = 30;
constexpr int kSaveSettingsOpen = 40;
constexpr int kSaveSettingsWrite = 41;
constexpr int kSaveSettingsClose = 42;
}  // namespace qa::location
