/*
 * Translates in two steps: an operating-system error number becomes a console failure code, and
 * that code becomes the text that ConsoleFailure carries as its message. Several system errors
 * share one code, so the original errno cannot be recovered from it.
 */
#include "console/failure.h"

#include <cerrno>

namespace qa {

std::string failureText(int code) {
  switch (code) {
    case failure::kIllegalFunctionCall:
      return "Illegal function call";
    case failure::kFileNotFound:
      return "File not found";
    case failure::kDeviceIoError:
      return "Device I/O error";
    case failure::kDiskFull:
      return "Disk full";
    case failure::kInputPastEnd:
      return "Input past end of file";
    case failure::kPermissionDenied:
      return "Permission denied";
    case failure::kDiskNotReady:
      return "Disk not ready";
    case failure::kDiskMediaError:
      return "Disk-media error";
    case failure::kPathFileAccessError:
      return "Path/File access error";
    case failure::kPathNotFound:
      return "Path not found";
    default:
      return "Unprintable error";
  }
}

int failureCodeForErrno(int err) {
  switch (err) {
    case ENOENT:
      return failure::kFileNotFound;
    // A used-up quota and a file grown too large count as a full disk too.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return failure::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return failure::kPermissionDenied;
    case EIO:
      return failure::kDeviceIoError;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return failure::kPathNotFound;
    default:
      // Also takes EINVAL, which DiskFiles gives for a FIFO or device, and even 0, so call this
      // only after a failure.
      return failure::kPathFileAccessError;  // EISDIR among others
  }
}

}  // namespace qa
