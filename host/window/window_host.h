#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "audio_clock.h"
#include "common/console.h"
#include "common/front_end.h"
#include "recorder/frame_recorder.h"
#include "window/button_repeat.h"
#include "common/options.h"
#include "common/screen.h"
#include "emu/machine.h"

namespace host {

// A real window, mouse and audio; the audio clock runs the machine.
class WindowHost : public FrontEnd {
 public:
  WindowHost(emu::Machine& machine, Console& console, const Options& options);
  ~WindowHost() override;

  std::string start() override;
  std::string finish() override;

  void consoleWrite(const char* bytes, size_t count) override { console_.write(bytes, count); }
  std::optional<uint8_t> readKey() override;
  void waitForRetrace(emu::Machine& machine) override;
  void spend(emu::Machine& machine, uint64_t ticks) override;
  void videoModeChanged(uint8_t mode) override;
  bool quitRequested() override {
    return quit_ || recorder_.limitReached() || Console::interrupted() || console_.inputEnded();
  }

  // The window while mode 13h is on, for tests that look at what it shows.
  SDL_Window* window() const { return window_; }

 private:
  void openWindow();
  void closeWindow();
  void present();
  void pumpEvents();
  void toggleFullscreen();

  emu::Machine& machine_;
  Console& console_;
  const Options& options_;
  FrameRecorder recorder_;  // its sound part is the audio clock's

  AudioClock clock_;

  SDL_Window* window_ = nullptr;
  SDL_Surface* staging_ = nullptr;  // only for windows whose pixels are not 32-bit
  Rect picture_{0, 0, 1, 1};        // where the picture lies in the window
  std::vector<uint8_t> shownScreen_;  // what the window shows, to skip redrawing it
  std::array<uint8_t, 768> shownPalette_{};
  bool redrawNeeded_ = true;
  std::chrono::steady_clock::time_point nextRetrace_;
  uint16_t shownButtons() const;

  uint16_t buttons_ = 0;  // as the host mouse holds them
  uint32_t pressRetrace_ = 0;  // the retrace at which a button last went down
  ButtonRepeat buttonRepeat_;
  bool quit_ = false;
};

// The window's entry of the table of front ends: taken without --headless.
const FrontEndKind& WindowFrontEnd();

}  // namespace host
