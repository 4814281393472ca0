// Failures of console operations: a numeric code as the PC console knows them, and the location
// number of the program step that failed.
#pragma once

#include <stdexcept>
#include <string>

namespace qa {

namespace failure {
constexpr int kIllegalFunctionCall = 5;
constexpr int kFileNotFound = 53;
constexpr int kDeviceIoError = 57;
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;
constexpr int kPermissionDenied = 70;
constexpr int kDiskNotReady = 71;
constexpr int kDiskMediaError = 72;
constexpr int kPathFileAccessError = 75;
constexpr int kPathNotFound = 76;
}  // namespace failure

// The console's own words for a failure code ("File not found").
std::string failureText(int code);

// The failure code for an operating-system error number met while using a file.
int failureCodeForErrno(int err);

struct ConsoleFailure : std::runtime_error {
  ConsoleFailure(int failureCode, int failureLocation)
      : std::runtime_error(failureText(failureCode)),
        code(failureCode),
        location(failureLocation) {}
  int code;
  int location;
};

}  // namespace qa
