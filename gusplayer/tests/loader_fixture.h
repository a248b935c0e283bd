// MOD files written byte by byte for the loader tests, and a machine with a
// card to load them into.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/gf1.h"
#include "emu/machine.h"
#include "gus_card.h"
#include "loaded_module.h"

namespace loadertest {

struct FixtureSample {
  uint16_t lengthWords = 0;
  uint8_t finetune = 0;
  uint8_t volume = 64;
  uint16_t loopStart = 0;  // as the header holds it
  uint16_t loopLength = 0;
};

struct FixtureModule {
  // Four bytes at 1080 in the 31-sample form; empty for the 15-sample form.
  std::string signature = "M.K.";
  uint16_t channels = 4;  // pattern width written
  uint8_t songLength = 1;
  uint8_t restartPosition = 0;
  std::array<uint8_t, 128> orders{};
  std::vector<FixtureSample> samples;

  uint16_t sampleSlots() const { return signature.empty() ? 15 : 31; }
  uint32_t headerBytes() const { return signature.empty() ? 600 : 1084; }
  uint32_t patternCount() const;
  uint32_t patternBytes() const { return patternCount() * 256 * channels; }
  // File offset of sample n's data.
  uint32_t sampleOffset(size_t n) const;
  std::vector<uint8_t> bytes() const;
};

// The byte at `offset` of the file's pattern and sample data: a pattern that
// shows where each byte came from.
uint8_t DataByte(uint32_t offset);

// A machine with a card at 220h, after GusInit.
class LoaderRun {
 public:
  explicit LoaderRun(const emu::Profile& profile = {});
  ~LoaderRun();

  // Writes the bytes to a file of this test and loads it.
  void load(const std::vector<uint8_t>& file);
  void loadPath(const std::string& path);
  std::string path() const;

  // The PatternBlock's bytes.
  std::vector<uint8_t> patterns() const;

  emu::Machine machine;
  emu::BindScope bind{machine};
  emu::Gf1 gf1;
  gus::GusCard card;
  gus::Module module;

 private:
  std::string directory_;
};

}  // namespace loadertest
