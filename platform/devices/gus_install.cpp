#include "devices/gus_install.h"

#include <charconv>
#include <iostream>

#include "devices/gf1.h"

namespace emu {

namespace {

constexpr uint16_t FirstCandidateBase = 0x200;
constexpr uint16_t CandidateCount = 10;
// The card's high window reaches P+107h.
constexpr uint32_t HighestBase = 0xFEF0;

}  // namespace

std::optional<GusPlacement> ParseGusPlacement(const std::string& text) {
  GusPlacement placement;
  if (text == "none") return placement;
  if (text == "any") {
    for (uint16_t digit = 0; digit < CandidateCount; ++digit)
      placement.basePorts.push_back(uint16_t(FirstCandidateBase + 0x10 * digit));
    return placement;
  }
  uint32_t port = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port, 16);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      port > HighestBase || port % 0x10 != 0)
    return std::nullopt;
  placement.basePorts.push_back(uint16_t(port));
  return placement;
}

void InstallGusCard(Machine& machine, std::vector<std::unique_ptr<SoundSource>>& devices) {
  std::string setting = machine.profile().device("gus", "any");
  std::optional<GusPlacement> placement = ParseGusPlacement(setting);
  if (!placement) {
    std::cerr << "machine: gus=" << setting
              << " is not any, none or a base port in hexadecimal (such as 240); no card\n";
    return;
  }
  if (placement->basePorts.empty()) return;
  auto card = std::make_unique<Gf1>();
  for (uint16_t base : placement->basePorts) card->attach(machine.ports(), base);
  machine.addSoundSource(*card);
  devices.push_back(std::move(card));
}

}  // namespace emu
