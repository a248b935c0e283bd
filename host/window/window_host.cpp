/*
 * Shows the machine's screen in an SDL window, feeds it the pointer and paces it to the retrace,
 * while an AudioClock moves its time on. After start(), waitForRetrace() is the heartbeat: it
 * sleeps, draws, records and handles events. Mode changes open and close the window, and finish()
 * stops the clock before it completes the recording. The machine's lock is shared with the clock's
 * thread, so the methods that wait are entered with it held and give it up while they block.
 */
#include "window_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "common/program.h"
#include "common/screen.h"

namespace host {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto RetracePeriod = std::chrono::nanoseconds(1000000000 / emu::Vga::RetraceHz);

// A monitor shows the 320x200 mode at 4:3, so each pixel is 1.2 times as tall as wide.
int PictureHeight(const Options& options) { return options.squarePixels ? 200 : 240; }

const FrontEndKind Kind{
    "window", [](const Options& options) { return !options.headless; },
    [](emu::Machine& machine, Console& console, const Options& options) -> std::unique_ptr<FrontEnd> {
      return std::make_unique<WindowHost>(machine, console, options);
    }};

}  // namespace

const FrontEndKind& WindowFrontEnd() { return Kind; }

// clock_ keeps a pointer to recorder_, so recorder_ has to stay declared before it: members are
// destroyed in reverse order, and the clock's thread must end while the recorder still exists.
WindowHost::WindowHost(emu::Machine& machine, Console& console, const Options& options)
    : machine_(machine),
      console_(console),
      options_(options),
      recorder_(options),
      clock_(machine, &recorder_),
      shownScreen_(emu::Machine::ScreenBytes),
      buttonRepeat_(options.rawButtons ? ButtonRepeat::WhileHeld : ButtonRepeat::LikeAKey) {}

WindowHost::~WindowHost() {
  // The clock goes first because its thread uses the machine and the recorder, and SDL_Quit last
  // because closing the window still needs SDL. After finish() the first two find nothing left to
  // stop or free.
  clock_.stop();
  closeWindow();
  SDL_Quit();
}

std::string WindowHost::start() {
  // Must be set before SDL_Init, or SDL installs its own handlers for SIGINT and SIGTERM.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Scaling one 320x200 picture needs no GPU, and leaving GL out keeps the
  // process small; SDL_FRAMEBUFFER_ACCELERATION in the environment still
  // chooses otherwise.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
    return std::string("cannot open a window (") + SDL_GetError() + "); try --headless";
  // Without a display SDL falls back to drivers nobody can see; only a user
  // who asks for one by SDL_VIDEODRIVER gets it.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && !std::getenv("SDL_VIDEODRIVER"))
    return "there is no display to open the window on; try --headless";
  machine_.setHost(this);

  // An empty string means the device is running. Missing sound does not fail the start, but the
  // silent clock must then run, as nothing else in this class advances the machine's time.
  if (std::string reason = clock_.play(); !reason.empty()) {
    std::fprintf(stderr, "note: no audio device (%s); playing without sound\n", reason.c_str());
    clock_.runSilently();
  }
  nextRetrace_ = Clock::now() + RetracePeriod;
  return {};
}

std::string WindowHost::finish() {
  // Stopped before the lock is taken: stop() waits for a thread that may itself be waiting for
  // that lock, and afterwards no more sound can reach the recorder being finished.
  clock_.stop();
  std::string failure;
  {
    std::lock_guard lock(machine_.lock());
    failure = recorder_.finish(machine_);
  }
  closeWindow();
  machine_.setHost(nullptr);
  return failure;
}

std::optional<uint8_t> WindowHost::readKey() {
  // The caller holds the lock. Keeping it through a blocking read would stall the clock, and with
  // it the machine's time and sound.
  machine_.lock().unlock();
  auto key = console_.readKey();
  machine_.lock().lock();
  return key;
}

void WindowHost::spend(emu::Machine& machine, uint64_t ticks) {
  machine.lock().unlock();
  // Only waits: the clock's thread advances the machine meanwhile. PitClockHz ticks come to
  // 1000000 microseconds, one second.
  std::this_thread::sleep_for(std::chrono::microseconds(ticks * 1000000 / emu::PitClockHz));
  machine.lock().lock();
}

void WindowHost::waitForRetrace(emu::Machine& machine) {
  machine.lock().unlock();
  auto now = Clock::now();
  if (nextRetrace_ < now - RetracePeriod) nextRetrace_ = now;  // fell behind: don't race to catch up
  std::this_thread::sleep_until(nextRetrace_);
  // Counted from the planned time, not from now, so a frame that is late by less than a period is
  // followed by a shorter wait and the rate does not drift.
  nextRetrace_ += RetracePeriod;
  // Held from here to the end, since drawing reads the machine's memory and palette and the events
  // change its mouse.
  machine.lock().lock();
  machine.retraceReached();
  if (machine.videoMode() == 0x13) present();
  recorder_.retrace(machine);
  pumpEvents();
}

void WindowHost::videoModeChanged(uint8_t mode) {
  recorder_.modeChanging(machine_);
  // Setting mode 13h again keeps the open window; a change to any other mode closes it.
  if (mode == 0x13) openWindow();
  else closeWindow();
}

void WindowHost::openWindow() {
  if (window_) return;
  // A scale of 0 means none was chosen. The default of 3 opens 960x720, or 960x600 with square
  // pixels.
  int scale = options_.scale ? options_.scale : 3;
  Uint32 flags = SDL_WINDOW_RESIZABLE | (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow("VELMOOR", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             ScreenWidth * scale, PictureHeight(options_) * scale, flags);
  if (!window_) {
    std::fprintf(stderr, "cannot open the window: %s\n", SDL_GetError());
    // A mode change has no result to return a failure in, so it ends the run through
    // quitRequested().
    quit_ = true;
    return;
  }
  SDL_ShowCursor(SDL_DISABLE);
  // A new window holds no picture yet, even when the screen still equals the copy kept from the
  // window before.
  redrawNeeded_ = true;
}

// Also called with nothing open; the pointers are cleared so that a second call frees nothing
// twice.
void WindowHost::closeWindow() {
  if (staging_) SDL_FreeSurface(staging_);
  if (window_) SDL_DestroyWindow(window_);
  staging_ = nullptr;
  window_ = nullptr;
  SDL_ShowCursor(SDL_ENABLE);
}

// A frame that shows what the window already shows is not drawn again, so a
// page at rest costs next to nothing.
void WindowHost::present() {
  if (!window_) return;
  const uint8_t* screen = machine_.memory().view(emu::Machine::ScreenAddress, emu::Machine::ScreenBytes);
  const auto& palette = machine_.vga().palette();
  bool same = std::equal(screen, screen + emu::Machine::ScreenBytes, shownScreen_.begin()) &&
              palette == shownPalette_;
  if (same && !redrawNeeded_) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  // Leaves before the kept copies are updated, so the next retrace tries again.
  if (!surface) return;
  std::copy(screen, screen + emu::Machine::ScreenBytes, shownScreen_.begin());
  shownPalette_ = palette;
  redrawNeeded_ = false;

  // Drawn straight into the window's own pixels when they are 32-bit, else
  // through a 32-bit copy that SDL converts.
  bool direct = surface->format->BytesPerPixel == 4;
  // The blit below does not scale, so the copy is made anew whenever the window's size changes.
  if (!direct && (!staging_ || staging_->w != surface->w || staging_->h != surface->h)) {
    if (staging_) SDL_FreeSurface(staging_);
    staging_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
    if (!staging_) return;
  }
  SDL_Surface* target = direct ? surface : staging_;
  // Mapped once per drawing in the target's own format. The palette holds three bytes a colour, so
  // colour 5 is at bytes 15 to 17.
  std::array<uint32_t, 256> colours;
  for (int i = 0; i < 256; ++i)
    colours[size_t(i)] = SDL_MapRGB(target->format, WidenDacLevel(palette[size_t(i) * 3]),
                                    WidenDacLevel(palette[size_t(i) * 3 + 1]), WidenDacLevel(palette[size_t(i) * 3 + 2]));
  // Kept in a member because pumpEvents() turns pointer positions back into screen pixels with it.
  picture_ = PictureRect(surface->w, surface->h, options_.squarePixels, options_.scale);
  SDL_LockSurface(target);
  // The pitch is in bytes, hence the division by 4, and a row may be longer than the width.
  DrawScaled(screen, colours, static_cast<uint32_t*>(target->pixels), target->pitch / 4, target->w, target->h,
             picture_);
  SDL_UnlockSurface(target);
  if (!direct) SDL_BlitSurface(staging_, nullptr, surface, nullptr);
  SDL_UpdateWindowSurface(window_);
}

void WindowHost::toggleFullscreen() {
  if (!window_) return;
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void WindowHost::pumpEvents() {
  SDL_Event event;
  ScreenPoint point;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        redrawNeeded_ = true;  // exposed, resized, moved between screens
        break;
      case SDL_MOUSEMOTION:
        // SDL reports the pointer once when the window opens; that is no move.
        if (event.motion.xrel == 0 && event.motion.yrel == 0) break;
        point = ScreenPixelAt(picture_, event.motion.x, event.motion.y);
        machine_.mouse().hostMoved(point.x, point.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // The driver's bits: 0 left, 1 right, 2 middle.
        uint16_t bit = event.button.button == SDL_BUTTON_LEFT    ? 1
                       : event.button.button == SDL_BUTTON_RIGHT ? 2
                       : event.button.button == SDL_BUTTON_MIDDLE ? 4
                                                                  : 0;
        uint16_t before = buttons_;
        buttons_ = uint16_t(event.type == SDL_MOUSEBUTTONDOWN ? buttons_ | bit : buttons_ & ~bit);
        // Only a newly pressed button restarts the delay. With left held (1), pressing right gives
        // 3 and the new bit 2; releasing it gives 1 & ~3 = 0, which leaves the time alone.
        if (buttons_ & ~before) pressRetrace_ = machine_.retraceCount();
        point = ScreenPixelAt(picture_, event.button.x, event.button.y);
        // The position goes in before the buttons, so a click counts where it was made even if no
        // motion event came first.
        machine_.mouse().hostMoved(point.x, point.y);
        machine_.mouse().hostButtons(shownButtons());
        break;
      }
      case SDL_KEYDOWN: {
        auto key = event.key.keysym;
        // Only the fullscreen keys are taken here; the program's keys come from the console
        // through readKey().
        if (key.sym == SDLK_F11 || (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT))) toggleFullscreen();
        break;
      }
      default:
        break;
    }
  }
  // A button held since an earlier frame is shown or hidden as time passes.
  machine_.mouse().hostButtons(shownButtons());
}

// For a press at retrace 100, LikeAKey shows the button at 100, hides it from 101 to 127 and shows
// it again from 128 on.
uint16_t WindowHost::shownButtons() const {
  return ButtonsShown(buttons_, machine_.retraceCount() - pressRetrace_, buttonRepeat_);
}

}  // namespace host
