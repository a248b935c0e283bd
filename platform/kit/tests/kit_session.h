// A kit on a test machine, set up through its dialog and loaded.
#pragma once

#include <string>
#include <vector>

#include "kit_core/module_kit.h"
#include "kit_machine.h"

namespace kit_test {

// The mixer of this test run (kit_test_main.cpp): the kit's own by default.
const vmk::Mixer& ChosenMixer();
void ChooseMixer(const vmk::Mixer& mixer);
bool ChosenMixerIsOwn();

class KitSession {
 public:
  // Answers the dialog with `keys`, initialises the device and loads
  // `moduleFile` as tombrel.mo5 (an empty one: no file at all).
  KitSession(const std::string& keys, const std::vector<uint8_t>& moduleFile, const std::string& profile = "",
             const vmk::Mixer& mixer = ChosenMixer());
  ~KitSession() { kit.release(); }

  KitMachine machine;
  vmk::ModuleKit kit;
  uint16_t loadResult = 0;
};

// What `mixer` renders of `moduleFile` at `rateHz` on its own, read in the
// kit's longest pieces: interleaved left, right.
std::vector<int16_t> MixerRender(const vmk::Mixer& mixer, const std::vector<uint8_t>& moduleFile, uint32_t rateHz,
                                 size_t frames);

}  // namespace kit_test
