// A machine that plays modules: an emulated PC with a GF1 at one base port
// and the GUS player on its timer interrupt. The gusplay tool, the player's
// tests and its benchmarks all drive the player through this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/gf1.h"
#include "emu/machine.h"
#include "gus_player.h"
#include "port_log.h"

namespace gusplay {

// 1193182 Hz / 1193: the player's timer period in machine ticks.
constexpr emu::Ticks TicksPerCall = 0x04A9;

class PlayerMachine {
 public:
  explicit PlayerMachine(uint16_t basePort = 0x240, const emu::Profile& profile = {});
  ~PlayerMachine();
  PlayerMachine(const PlayerMachine&) = delete;
  PlayerMachine& operator=(const PlayerMachine&) = delete;

  emu::Machine& machine() { return machine_; }
  emu::Gf1& card() { return card_; }
  gus::GusPlayer& player() { return player_; }

  // Records the player's port accesses per timer call from the start on,
  // until detachLog().
  void attachLog(PortLog& log);
  void detachLog();

  // GusInit, ResetSong and LoadModule, as the reader calls them; returns LoadError.
  uint16_t load(const std::string& path);
  void start();
  // Runs the machine up to and through the next `count` timer interrupts.
  void runCalls(uint32_t count);
  // Runs the machine for `ticks` of machine time.
  void runFor(emu::Ticks ticks);
  void stop();

  // Timer calls since start().
  uint32_t calls() const { return calls_; }
  emu::Ticks startTime() const { return startTime_; }

 private:
  emu::Machine machine_;
  emu::Gf1 card_;
  emu::BindScope bind_;
  gus::GusPlayer player_;
  PortLog* log_ = nullptr;
  uint32_t calls_ = 0;
  emu::Ticks startTime_ = 0;
  bool playing_ = false;
};

}  // namespace gusplay
