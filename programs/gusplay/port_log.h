// The player's observable output: every port access it makes, timer call by
// timer call, as text lines ("CALL n", "W8 342 03", "R16 344 1A2B").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "emu/port_bus.h"

namespace gusplay {

class PortLog : public emu::PortBus::Observer {
 public:
  // Starts the record of the next timer call (the first is call 1).
  void beginCall();
  // Accesses outside a call (the foreground's, the previous timer handler's)
  // are not the player's and are left out.
  void endCall() { recording_ = false; }

  void onAccess(bool write, bool word, uint16_t port, uint16_t value) override;

  const std::vector<std::string>& lines() const { return lines_; }
  uint32_t callCount() const { return uint32_t(callStarts_.size()); }
  // The lines of one call, without its CALL line; empty when it was not logged.
  std::vector<std::string> callLines(uint32_t number) const;
  std::string text() const;

 private:
  std::vector<std::string> lines_;
  std::vector<size_t> callStarts_;  // index of each CALL line
  bool recording_ = false;
};

// One access as the log writes it.
std::string FormatAccess(bool write, bool word, uint16_t port, uint16_t value);

}  // namespace gusplay
