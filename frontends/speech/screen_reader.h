// Whether the desktop's screen reader is on, and every time that changes: the accessibility bus
// keeps the word (its ScreenReaderEnabled, which the screen reader and the desktop's settings
// set), on the session bus. The D-Bus library is loaded when the watch starts, so a program run
// outside a desktop needs none of it.
#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace qa::speech {

class ScreenReaderWatch {
 public:
  // `changed` is called on the watch's own thread, first with the state found at the start (if
  // the desktop says), then at every change. Without a session bus it is never called.
  explicit ScreenReaderWatch(std::function<void(bool on)> changed);
  ~ScreenReaderWatch();
  ScreenReaderWatch(const ScreenReaderWatch&) = delete;
  ScreenReaderWatch& operator=(const ScreenReaderWatch&) = delete;

  struct Bus;

 private:
  std::shared_ptr<Bus> bus_;
  std::thread thread_;
  // Written to end the watch's wait, and the end the watch waits on.
  int wake_ = -1;
  int wakeRead_ = -1;
};

}  // namespace qa::speech
