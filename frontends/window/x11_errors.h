// The X server's refusals the window program lives through, on the desktops where SDL draws
// through X11.
#pragma once

namespace qa::window {

// While one lives, an X error that only says a message went to a window already gone passes
// quietly; every other error goes on to the handler there was before (Xlib's own reports it and
// ends the program). SDL wakes its own waiting event loop with such a message, sent over a second
// connection to the server: when the learner closes the window during a wait, the server can
// take the window's end before that message and refuse it, and Xlib's handler would turn a
// closed window into exit status 1 as SDL shuts down.
class StaleWindowMessagesPass {
 public:
  StaleWindowMessagesPass();
  ~StaleWindowMessagesPass();
  StaleWindowMessagesPass(const StaleWindowMessagesPass&) = delete;
  StaleWindowMessagesPass& operator=(const StaleWindowMessagesPass&) = delete;
};

}  // namespace qa::window
