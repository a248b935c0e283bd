/*
 * Turns the profile's gus setting into a list of base ports and puts one card on the machine at
 * all of them. ParseGusPlacement gives nothing for unreadable text and an empty list for none;
 * InstallGusCard reports the first and returns quietly on the second.
 */
#include "devices/gus_install.h"

#include <iostream>

#include "devices/gf1.h"

namespace emu {

namespace {

// The prompt's choices, 200h + 10h x digit.
constexpr uint16_t FirstCandidateBase = 0x200;
constexpr uint16_t LastCandidateBase = 0x290;
// The card's high window reaches P+107h.
constexpr uint32_t HighestBase = 0xFEF0;

}  // namespace

std::optional<GusPlacement> ParseGusPlacement(const std::string& text) {
  auto bases = ParseCardBases(text, FirstCandidateBase, LastCandidateBase, HighestBase);
  if (!bases) return std::nullopt;
  return GusPlacement{*bases};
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
  // Must come before the move, which empties card; the Gf1 itself stays at the same address.
  machine.addSoundSource(*card);
  devices.push_back(std::move(card));
}

}  // namespace emu
