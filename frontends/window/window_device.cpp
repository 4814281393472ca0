#include "frontends/window/window_device.h"

#include <algorithm>
#include <string>

#include "console/clock.h"
#include "frontends/window/key_map.h"
#include "frontends/window/letterbox.h"
#include "frontends/window/window_icon.h"

namespace qa::window {

namespace {

constexpr char kTitle[] = "Quarvelin Algebra";
// The desktop entry's name and StartupWMClass: docks and task switchers find the entry, and so
// its name and icon, by the window's class (WM_CLASS on X11, the app id on Wayland).
constexpr char kWindowClass[] = "quarvelin-algebra";

}  // namespace

VideoSession::VideoSession() {
  // SDL reads the class when the video starts; one given in the environment stays.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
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
  // X11 takes a window's pixels a rectangle at a time, so a blink sends one cursor's worth.
  // SDL's default there goes through OpenGL, which repaints the whole window for every blink.
  if (driver == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
}

VideoSession::~VideoSession() { SDL_Quit(); }

WindowDevice::WindowDevice() {
  // The desktop's work area (the screen less its panels); where the desktop reports none, the
  // whole screen.
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    SDL_DisplayMode mode;
    usable = SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0
                 ? SDL_Rect{0, 0, mode.w, mode.h}
                 : SDL_Rect{0, 0, 1024, 768};
  }
  const PixelRect size = initialWindowSize(usable.w, usable.h);
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_) surface_ = SDL_GetWindowSurface(window_);
  if (!surface_) {
    const std::string why = SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    throw WindowUnavailable("cannot open the window (" + why + ")");
  }
  SDL_SetWindowMinimumSize(window_, kPixelWidth / 2, kPixelWidth * 3 / 8);
  // SDL copies the pixels; the surface only lends it the table.
  if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
          const_cast<std::uint32_t*>(kWindowIcon), kWindowIconSize, kWindowIconSize, 32,
          kWindowIconSize * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888)) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
  // The pointer plays no part; its moves would only wake the waits.
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  SDL_StartTextInput();
}

WindowDevice::~WindowDevice() {
  SDL_StopTextInput();
  SDL_FreeSurface(canvas_);
  SDL_DestroyWindow(window_);
}

void WindowDevice::present(const ScreenBuffer& screen, const CursorView& cursor) {
  const Damage& damage = presenter_.present(screen, cursor);
  if (anyPicture_ && damage.empty()) return;
  anyPicture_ = true;
  stale_ = unite(stale_, unite(damage.area, damage.cursorArea));
  // The cursor shows at once where the next character goes, and blinks from there.
  if (damage.cursorChanged) blinkStart_ = steadyMicros();
  redraw();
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

void WindowDevice::play(const Tune& tune) { speaker_.play(tune); }

// The time of day, so every run draws other problems.
std::int64_t WindowDevice::nowMicros() { return wallClockMicros(); }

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
    const bool cursorVisible = presenter_.cursor().visible;
    if (cursorVisible && cursorOn(now) != cursorShownOn_) needsRedraw_ = true;
    if (needsRedraw_) redraw();
    if (deadline >= 0 && now >= deadline) return true;

    std::int64_t wake = deadline;
    if (cursorVisible) {
      const std::int64_t blink = nextBlinkChange(now);
      wake = wake < 0 ? blink : std::min(wake, blink);
    }
    waitForEvent(now, wake);
  }
}

void WindowDevice::waitForEvent(std::int64_t now, std::int64_t wake) {
  SDL_Event event;
  if (wake < 0) {
    if (SDL_WaitEvent(&event)) handle(event);
    return;
  }
  // Rounded up, so the wait never returns a little early and then spins to the deadline.
  const int ms = static_cast<int>(std::max<std::int64_t>(1, (wake - now + 999) / 1000));
  if (SDL_WaitEventTimeout(&event, ms)) handle(event);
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
          wholeRedraw_ = true;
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
        // Heard again at once, even while the program is busy; the screens ignore the key.
        sayAgainAt(*key);
        keys_.push_back(*key);
      }
      // The text input that follows a key press says nothing of its modifiers.
      textDropped_ = withoutText(event.key.keysym.mod);
      break;
    case SDL_TEXTINPUT:
      if (!textDropped_) {
        for (const Key& key : keysForText(event.text.text)) keys_.push_back(key);
      }
      break;
    default:
      break;
  }
}

bool WindowDevice::cursorOn(std::int64_t now) const {
  return ((now - blinkStart_) / kCursorBlinkMicros) % 2 == 0;
}

std::int64_t WindowDevice::nextBlinkChange(std::int64_t now) const {
  const std::int64_t phases = (now - blinkStart_) / kCursorBlinkMicros + 1;
  return blinkStart_ + phases * kCursorBlinkMicros;
}

void WindowDevice::redraw() {
  needsRedraw_ = false;
  if (!anyPicture_) return;
  const CursorMark& cursor = presenter_.cursor();
  const bool on = cursor.visible && cursorOn(steadyMicros());
  if (cursor.visible && on != cursorShownOn_) stale_ = unite(stale_, cursor.area);
  cursorShownOn_ = on;
  updateWindowPixels(presenter_.screenPixels(), on ? &cursor : nullptr, stale_, shown_);
  PixelRect area = stale_;
  stale_ = {};
  // Resizing and full screen give the window new pixels; SDL hands them out here.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) {
    wholeRedraw_ = true;
    return;
  }
  if (surface != surface_ || !canvas_ || surface->w != scaler_.width() ||
      surface->h != scaler_.height()) {
    surface_ = surface;
    if (!fitCanvas(surface->w, surface->h)) return;
  }
  if (wholeRedraw_) {
    SDL_FillRect(canvas_, nullptr, 0);  // the black bars
    area = {0, 0, kPixelWidth, kPixelHeight};
  }
  scaler_.paint(shown_, area, static_cast<std::uint32_t*>(canvas_->pixels),
                canvas_->pitch / static_cast<int>(sizeof(std::uint32_t)));
  const PixelRect sent =
      wholeRedraw_ ? PixelRect{0, 0, surface->w, surface->h} : scaler_.cover(area);
  wholeRedraw_ = false;
  if (sent.w <= 0 || sent.h <= 0) return;
  SDL_Rect from{sent.x, sent.y, sent.w, sent.h};
  SDL_Rect to = from;
  SDL_BlitSurface(canvas_, &from, surface, &to);
  SDL_UpdateWindowSurfaceRects(window_, &from, 1);
}

bool WindowDevice::fitCanvas(int width, int height) {
  SDL_FreeSurface(canvas_);
  canvas_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  scaler_ = PictureScaler(width, height);
  wholeRedraw_ = true;
  if (!canvas_) return false;
  SDL_SetSurfaceBlendMode(canvas_, SDL_BLENDMODE_NONE);
  return true;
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
  wholeRedraw_ = true;
  needsRedraw_ = true;
}

}  // namespace qa::window
