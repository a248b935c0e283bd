#include "web_host.h"

#include <emscripten.h>

#include <algorithm>

#include "common/screen.h"

// The page's side of the front end (page/magazine.js).
EM_JS(void, page_show_text, (const char* text), { Module.page.showText(UTF8ToString(text)); });
EM_JS(void, page_show_mode, (int mode), { Module.page.showMode(mode); });
EM_JS(void, page_draw, (const uint32_t* rgba), { Module.page.draw(HEAPU8.subarray(rgba, rgba + 256000)); });
EM_JS(void, page_show_frame, (int frame), { Module.page.showFrame(frame); });
EM_JS(int, page_sound_room, (), { return Module.page.sound.hasRoom(); });
EM_ASYNC_JS(void, page_wait_sound_room, (), { await Module.page.sound.room(); });
EM_JS(void, page_queue_sound, (const int16_t* stereo, int frames),
      { Module.page.sound.queue(HEAP16.subarray(stereo >> 1, (stereo >> 1) + frames * 2)); });
EM_ASYNC_JS(int, page_next_key, (), { return await Module.page.nextKey(); });
EM_JS(int, page_take_pointer, (int* state), {
  const pointer = Module.page.takePointer();
  if (!pointer) return 0;
  HEAP32.set(pointer, state >> 2);
  return 1;
});
EM_JS(void, page_ended, (), { Module.page.ended(); });

namespace host {

namespace {

// In the browser every graphics program runs in the page.
const FrontEndKind Kind{"web", [](const Options&) { return true; },
                        [](emu::Machine& machine, Console&, const Options&) -> std::unique_ptr<FrontEnd> {
                          return std::make_unique<WebHost>(machine);
                        }};

}  // namespace

const FrontEndKind& WebFrontEnd() { return Kind; }

WebHost::WebHost(emu::Machine& machine)
    : machine_(machine), pixels_(ScreenWidth * ScreenHeight), shownScreen_(emu::Machine::ScreenBytes) {}

std::string WebHost::start() {
  machine_.setHost(this);
  machine_.setSoundRecording(true);
  page_show_mode(machine_.videoMode());
  return {};
}

std::string WebHost::finish() {
  machine_.setHost(nullptr);
  page_ended();
  return {};
}

void WebHost::consoleWrite(const char* bytes, size_t count) {
  textScreen_.write(bytes, count);
  page_show_text(textScreen_.text().c_str());
}

std::optional<uint8_t> WebHost::readKey() { return uint8_t(page_next_key()); }

void WebHost::waitForRetrace(emu::Machine& machine) {
  advanceTo(machine.nextRetraceTime());
  machine.retraceReached();
  if (machine.videoMode() != 0x13) return;
  present();
  // At a retrace the display picks up the frame the program composed before it.
  page_show_frame(int(machine.retraceCount() - 1));
  applyPointer();
}

void WebHost::spend(emu::Machine& machine, uint64_t ticks) { advanceTo(machine.now() + ticks); }

void WebHost::videoModeChanged(uint8_t mode) {
  // A mode set clears the screen; the canvas is drawn anew at its first retrace.
  textScreen_.clear();
  page_show_text(textScreen_.text().c_str());
  drawn_ = false;
  page_show_mode(mode);
}

void WebHost::advanceTo(emu::Ticks target) {
  if (!page_sound_room()) page_wait_sound_room();
  machine_.advanceTo(target);
  sound_.resize(machine_.soundFramesAvailable() * 2);
  size_t frames = machine_.takeSound(sound_.data(), sound_.size() / 2);
  if (frames) page_queue_sound(sound_.data(), int(frames));
}

// A frame that shows what the canvas already shows is not drawn again, so a
// page at rest costs next to nothing.
void WebHost::present() {
  const uint8_t* screen = machine_.memory().view(emu::Machine::ScreenAddress, emu::Machine::ScreenBytes);
  const auto& palette = machine_.vga().palette();
  if (drawn_ && std::equal(screen, screen + emu::Machine::ScreenBytes, shownScreen_.begin()) &&
      palette == shownPalette_)
    return;
  std::copy(screen, screen + emu::Machine::ScreenBytes, shownScreen_.begin());
  shownPalette_ = palette;
  drawn_ = true;
  // The canvas takes bytes R, G, B, A: 0xAABBGGRR in a little-endian word.
  std::array<uint32_t, 256> colours;
  for (size_t i = 0; i < 256; ++i)
    colours[i] = 0xFF000000u | uint32_t(WidenDacLevel(palette[i * 3 + 2])) << 16 |
                 uint32_t(WidenDacLevel(palette[i * 3 + 1])) << 8 | WidenDacLevel(palette[i * 3]);
  DrawScaled(screen, colours, pixels_.data(), ScreenWidth, ScreenWidth, ScreenHeight,
             {0, 0, ScreenWidth, ScreenHeight});
  page_draw(pixels_.data());
}

// The page's pointer states arrive in device pixels of the canvas's box. A
// change of the buttons ends the frame's share, so that a click quicker than
// a frame is still seen by the program.
void WebHost::applyPointer() {
  enum { X, Y, BoxWidth, BoxHeight, Buttons, StateSize };
  int state[StateSize];
  while (page_take_pointer(state)) {
    ScreenPoint point = ScreenPixelAt({0, 0, std::max(state[BoxWidth], 1), std::max(state[BoxHeight], 1)},
                                    state[X], state[Y]);
    machine_.mouse().hostMoved(point.x, point.y);
    uint16_t buttons = uint16_t(state[Buttons]);
    if (buttons != buttons_) {
      buttons_ = buttons;
      machine_.mouse().hostButtons(buttons);
      break;
    }
  }
}

}  // namespace host
