// The console's device in a desktop window: SDL2 shows the picture, takes the keys and keeps
// the window alive during every wait; the speaker sounds the tones.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/device.h"
#include "console/presenter.h"
#include "frontends/speaker/speaker.h"
#include "frontends/speech/speaking_device.h"
#include "frontends/window/picture_scaler.h"
#include "frontends/window/window_pixels.h"
#include "frontends/window/x11_errors.h"

namespace qa::window {

// The window could not be opened (no display, no pixels to draw into); `what` says why, for stderr.
struct WindowUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// SDL's video, set up first and shut down last, after the window and the speaker are gone.
class VideoSession {
 public:
  VideoSession();
  ~VideoSession();
  VideoSession(const VideoSession&) = delete;
  VideoSession& operator=(const VideoSession&) = delete;

 private:
  // Set up before SDL's video and gone only after it has shut down. SDL keeps the handler it
  // finds at its start and puts it back before it closes its connections to the X server, so
  // this one must be that handler: set up later, it was gone when the refusal of a last wake-up
  // message arrived as SDL closed, and closing the window ended the program with status 1.
  StaleWindowMessagesPass staleWindowMessages_;
};

class WindowDevice : public speech::SpeakingDevice {
 public:
  WindowDevice();
  ~WindowDevice() override;
  WindowDevice(const WindowDevice&) = delete;
  WindowDevice& operator=(const WindowDevice&) = delete;

  void present(const ScreenBuffer& screen, const CursorView& cursor) override;
  // Closing the window throws ProgramQuit{0} from these two.
  std::optional<Key> readKey(int timeoutMs) override;
  void sleepMicros(std::int64_t micros) override;
  void play(const Tune& tune) override;
  std::int64_t nowMicros() override;
  // Keeps the last picture up until a key is pressed or the window is closed.
  void waitForDismissal();

 private:
  // Handles events until `deadline` (microseconds on the steady clock; negative: no deadline)
  // or, with `stopAtKey`, until a key is queued. Returns false when the window was closed.
  bool pumpEvents(std::int64_t deadline, bool stopAtKey);
  // Sleeps until the next event, or until `wake` (a time of steadyMicros, none when negative).
  void waitForEvent(std::int64_t now, std::int64_t wake);
  void handle(const SDL_Event& event);
  bool cursorOn(std::int64_t now) const;
  std::int64_t nextBlinkChange(std::int64_t now) const;
  void redraw();
  bool fitCanvas(int width, int height);
  void toggleFullScreen();

  VideoSession video_;
  SDL_Window* window_ = nullptr;
  // The window's own pixels as SDL last handed them out; a new one is drawn whole.
  SDL_Surface* surface_ = nullptr;
  // The scaled picture at the window's size, from which changed rectangles are copied into
  // the window in whatever pixel format it has.
  SDL_Surface* canvas_ = nullptr;
  PictureScaler scaler_;
  Speaker speaker_;

  std::deque<Key> keys_;
  bool closed_ = false;
  // The last key press came with Alt, Ctrl or the logo key: its text is no key.
  bool textDropped_ = false;
  bool needsRedraw_ = true;
  // The window lost its contents or changed its size: paint and send all of it.
  bool wholeRedraw_ = true;

  Presenter presenter_;
  // The picture the canvas holds, and the part of it that changed since the canvas took it;
  // for a blink that is the cursor's underline.
  WindowPixels shown_;
  PixelRect stale_;
  bool anyPicture_ = false;
  bool cursorShownOn_ = false;
  std::int64_t blinkStart_ = 0;
  bool fullScreen_ = false;
  int windowedWidth_ = 0;
  int windowedHeight_ = 0;
};

}  // namespace qa::window
