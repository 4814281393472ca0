#include "frontends/window/window_device.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "frontends/window/key_map.h"
#include "frontends/window/letterbox.h"

namespace qa::window {

namespace {

constexpr char kTitle[] = "Quarvelin Algebra";
// The PC's cursor changed between on and off about every 16 frames of its 60 Hz screen.
constexpr std::int64_t kBlinkHalfPeriodMicros = 267'000;

std::int64_t steadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

VideoSession::VideoSession() {
  // Crisp pixels at every size: each screen pixel becomes a block of window pixels.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const std::string why = SDL_GetError();
    SDL_Quit();
    throw WindowUnavailable("no display to open the window on (" + why + ")");
  }
  // Without a display SDL falls back to drawing into memory, where nobody would see the
  // program waiting for keys; only someone who asks for such a driver by name gets it.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_Quit();
    const char* display = SDL_getenv("DISPLAY");
    throw WindowUnavailable(display ? "cannot reach the display " + std::string(display)
                                    : std::string("no display to open the window on"));
  }
}

VideoSession::~VideoSession() { SDL_Quit(); }

WindowDevice::WindowDevice() {
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  const Rect size = initialWindowSize(usable.w, usable.h);
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  for (SDL_Texture*& texture : textures_) {
    if (renderer_) {
      texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                  kPixelWidth, kPixelHeight);
    }
  }
  if (!textures_[0] || !textures_[1]) {
    const std::string why = SDL_GetError();
    for (SDL_Texture* texture : textures_) {
      if (texture) SDL_DestroyTexture(texture);
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    throw WindowUnavailable("cannot open the window (" + why + ")");
  }
  SDL_SetWindowMinimumSize(window_, kPixelWidth / 2, kPixelWidth * 3 / 8);
  // The pointer plays no part; its moves would only wake the waits.
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  SDL_StartTextInput();
}

WindowDevice::~WindowDevice() {
  SDL_StopTextInput();
  for (SDL_Texture* texture : textures_) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void WindowDevice::present(const ScreenBuffer& screen, const CursorView& cursor) {
  const bool pictureChanged =
      !anyPicture_ || &screen != lastScreen_ || screen.version() != lastVersion_;
  const bool cursorMoved =
      cursor.visible != cursor_.visible || cursor.row != cursor_.row || cursor.col != cursor_.col;
  if (pictureChanged) {
    drawPicture(screen, CursorView{}, base_);
    lastScreen_ = &screen;
    lastVersion_ = screen.version();
    anyPicture_ = true;
  }
  if (pictureChanged || cursorMoved) {
    drawPicture(screen, cursor, withCursor_);
    ++pictureSerial_;
    needsRedraw_ = true;
  }
  if (cursorMoved) {
    cursor_ = cursor;
    // The cursor shows at once where the next character goes, and blinks from there.
    blinkStart_ = steadyMicros();
  }
  if (needsRedraw_) redraw();
}

std::optional<Key> WindowDevice::readKey(int timeoutMs) {
  const std::int64_t deadline =
      timeoutMs < 0 ? -1 : steadyMicros() + static_cast<std::int64_t>(timeoutMs) * 1000;
  if (!pumpEvents(deadline, true)) throw ProgramQuit{0};
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void WindowDevice::sleepMicros(std::int64_t micros) {
  if (!pumpEvents(steadyMicros() + std::max<std::int64_t>(micros, 0), false)) {
    throw ProgramQuit{0};
  }
}

void WindowDevice::tone(float hz, float ticks) { speaker_.play(hz, ticks); }

std::int64_t WindowDevice::nowMicros() {
  // The time of day, so every run draws other problems.
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void WindowDevice::waitForDismissal() {
  keys_.clear();
  pumpEvents(-1, true);
}

bool WindowDevice::pumpEvents(std::int64_t deadline, bool stopAtKey) {
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    if (closed_) return false;
    if (stopAtKey && !keys_.empty()) return true;
    const std::int64_t now = steadyMicros();
    if (cursor_.visible && cursorOn(now) != cursorShownOn_) needsRedraw_ = true;
    if (needsRedraw_) redraw();
    if (deadline >= 0 && now >= deadline) return true;

    std::int64_t wake = deadline;
    if (cursor_.visible) {
      const std::int64_t blink = nextBlinkChange(now);
      wake = wake < 0 ? blink : std::min(wake, blink);
    }
    if (wake < 0) {
      if (SDL_WaitEvent(&event)) handle(event);
    } else {
      // Rounded up, so the wait never returns a little early and then spins to the deadline.
      const int ms = static_cast<int>(std::max<std::int64_t>(1, (wake - now + 999) / 1000));
      if (SDL_WaitEventTimeout(&event, ms)) handle(event);
    }
  }
}

void WindowDevice::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closed_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          needsRedraw_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      if (isFullScreenToggle(event.key.keysym.sym, event.key.keysym.mod)) {
        if (!event.key.repeat) toggleFullScreen();
      } else if (auto key = keyForPress(event.key.keysym.sym, event.key.keysym.mod)) {
        keys_.push_back(*key);
      }
      break;
    case SDL_TEXTINPUT:
      for (Key& key : keysForText(event.text.text)) keys_.push_back(std::move(key));
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The texture's contents are gone with the device; upload them again.
      uploadedSerial_[0] = uploadedSerial_[1] = 0;
      needsRedraw_ = true;
      break;
    default:
      break;
  }
}

bool WindowDevice::cursorOn(std::int64_t now) const {
  return ((now - blinkStart_) / kBlinkHalfPeriodMicros) % 2 == 0;
}

std::int64_t WindowDevice::nextBlinkChange(std::int64_t now) const {
  const std::int64_t phases = (now - blinkStart_) / kBlinkHalfPeriodMicros + 1;
  return blinkStart_ + phases * kBlinkHalfPeriodMicros;
}

void WindowDevice::redraw() {
  needsRedraw_ = false;
  if (!anyPicture_) return;
  const bool on = cursor_.visible && cursorOn(steadyMicros());
  cursorShownOn_ = on;
  const int shown = on ? 1 : 0;
  if (uploadedSerial_[shown] != pictureSerial_) {
    const Picture& picture = on ? withCursor_ : base_;
    SDL_UpdateTexture(textures_[shown], nullptr, picture.data(),
                      kPixelWidth * static_cast<int>(sizeof(std::uint32_t)));
    uploadedSerial_[shown] = pictureSerial_;
  }
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const Rect r = letterbox(width, height);
  const SDL_Rect target{r.x, r.y, r.w, r.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, textures_[shown], nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void WindowDevice::toggleFullScreen() {
  fullScreen_ = !fullScreen_;
  if (fullScreen_) {
    SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    // Without a window manager nobody gives the window its old size back.
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
  }
  needsRedraw_ = true;
}

}  // namespace qa::window
