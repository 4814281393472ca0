/*
 * Puts a filter in Xlib's process-wide error handler slot and restores the old handler on
 * destruction.
 */
#include "frontends/window/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace qa::window {

namespace {

// One object at a time: a nested one would store the filter itself here, making it call itself
// endlessly.
XErrorHandler previousHandler = nullptr;

int passStaleWindowMessages(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

StaleWindowMessagesPass::StaleWindowMessagesPass() {
  previousHandler = XSetErrorHandler(passStaleWindowMessages);
}

StaleWindowMessagesPass::~StaleWindowMessagesPass() { XSetErrorHandler(previousHandler); }

}  // namespace qa::window
