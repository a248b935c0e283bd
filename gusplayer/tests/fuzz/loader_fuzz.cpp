// LoadModule on arbitrary files, into a card on one emulated PC for the whole
// run, the card reset between inputs. Besides the sanitizers' checks: the
// loader reports only its two failures, keeps every loop inside its sample
// and every sample inside the card, and leaves no block but the PatternBlock
// behind.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "devices/gf1.h"
#include "emu/machine.h"
#include "fuzz_check.h"
#include "gus_card.h"
#include "loaded_module.h"
#include "pc/pc.h"

namespace {

using fuzz::Require;

// Less than the default memory, so that the widest modules meet the refusal.
emu::Profile FuzzProfile() {
  emu::Profile profile;
  profile.memoryKb = 400;
  return profile;
}

struct FuzzCard {
  emu::Machine machine{FuzzProfile()};
  emu::BindScope bind{machine};
  emu::Gf1 gf1;
  gus::GusCard card;
  std::string path =
      (std::filesystem::temp_directory_path() / ("loader-fuzz-" + std::to_string(getpid()) + ".mod")).string();

  FuzzCard() {
    gf1.attach(machine.ports(), card.BasePort);
    gus::GusInit(card);
  }
  ~FuzzCard() { std::remove(path.c_str()); }
};

void CheckSamples(const gus::Module& module) {
  Require(module.DramCursor <= gus::CardMemoryBytes);
  for (const gus::SampleEntry& entry : module.SampleTable) {
    Require(entry.finetune <= 15);
    Require(uint32_t(entry.loopStart) + entry.loopLength <= entry.length);
    if (entry.length != 0) Require(entry.dramAddress + entry.length + 1 <= gus::CardMemoryBytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzCard fuzz;
  FILE* file = std::fopen(fuzz.path.c_str(), "wb");
  Require(file != nullptr);
  Require(std::fwrite(data, 1, size, file) == size);
  std::fclose(file);

  gus::Module module;
  gus::LoadModule(module, fuzz.card, fuzz.path.c_str());
  Require(module.LoadError == gus::LoadOk || module.LoadError == gus::LoadNoMemory);
  Require(module.ChannelCount == 4 || module.ChannelCount == 6 || module.ChannelCount == 8);
  Require(module.PatternCount >= 1 && module.PatternCount <= 256);
  CheckSamples(module);
  Require(fuzz.machine.files().openCount() == 0);
  if (module.PatternBlock != 0) Require(pc::dos::Free(module.PatternBlock) == 0);
  Require(fuzz.machine.dosMemory().blocks().empty());
  // The next input finds the card as the player's start leaves it.
  fuzz.gf1.reset();
  gus::GusInit(fuzz.card);
  return 0;
}
