#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/front_end.h"
#include "emu/machine.h"
#include "text_screen.h"

namespace host {

// The magazine in a browser tab (page/ holds the page it runs in). The text
// screen is a panel of real text, mode 13h a canvas, the sound Web Audio.
//
// Time runs as in the headless front end: the foreground's waits advance the
// machine to their exact moments, so the same input gives the same frames and
// sound. Each wait first yields to the browser until the sound output has
// room for more, so the audio output (or the wall clock, until the browser
// lets audio start) sets the pace.
class WebHost : public FrontEnd {
 public:
  explicit WebHost(emu::Machine& machine);

  std::string start() override;
  std::string finish() override;

  void consoleWrite(const char* bytes, size_t count) override;
  std::optional<uint8_t> readKey() override;
  void waitForRetrace(emu::Machine& machine) override;
  void spend(emu::Machine& machine, uint64_t ticks) override;
  void videoModeChanged(uint8_t mode) override;
  // The page cannot be closed from inside; closing the tab ends everything.
  bool quitRequested() override { return false; }

 private:
  void advanceTo(emu::Ticks target);
  void present();
  void applyPointer();

  emu::Machine& machine_;
  TextScreen textScreen_;
  std::vector<uint32_t> pixels_;      // the canvas's RGBA bytes
  std::vector<uint8_t> shownScreen_;  // what the canvas shows, to skip drawing it again
  std::array<uint8_t, 768> shownPalette_{};
  bool drawn_ = false;
  uint16_t buttons_ = 0;
  std::vector<int16_t> sound_;
};

// The page's entry in the table of front ends.
const FrontEndKind& WebFrontEnd();

}  // namespace host
