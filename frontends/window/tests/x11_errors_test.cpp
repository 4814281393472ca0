// The window program's X error handler on a real X server: a message to a window already gone
// passes, every other refusal still reaches the handler there was before, and that handler is
// back once the window program's one is gone.
#include "frontends/window/x11_errors.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would rename parts of the test framework.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace qa::window {
namespace {

// What reached the handler in place before the window program's: error and request codes.
std::vector<std::pair<int, int>> reached;

int recordError(Display*, XErrorEvent* error) {
  reached.emplace_back(error->error_code, error->request_code);
  return 0;
}

class X11ErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "no X display to test on";
    reached.clear();
    previous_ = XSetErrorHandler(recordError);
    // A window made and ended again: what the window program's own window is once closed.
    gone_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display_, gone_);
    XSync(display_, False);
  }
  void TearDown() override {
    XSetErrorHandler(previous_);
    if (display_) XCloseDisplay(display_);
  }

  void sendToGoneWindow() {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = gone_;
    event.xclient.format = 32;
    XSendEvent(display_, gone_, False, NoEventMask, &event);
    XSync(display_, False);
  }

  Display* display_ = nullptr;
  XErrorHandler previous_ = nullptr;
  Window gone_ = 0;
};

TEST_F(X11ErrorsTest, MessageToAGoneWindowPassesOtherRefusalsGoOn) {
  {
    StaleWindowMessagesPass pass;
    sendToGoneWindow();
    EXPECT_TRUE(reached.empty());
    XMapWindow(display_, gone_);
    XSync(display_, False);
    EXPECT_EQ(reached, (std::vector<std::pair<int, int>>{{BadWindow, X_MapWindow}}));
  }
  reached.clear();
  sendToGoneWindow();
  EXPECT_EQ(reached, (std::vector<std::pair<int, int>>{{BadWindow, X_SendEvent}}));
}

}  // namespace
}  // namespace qa::window
