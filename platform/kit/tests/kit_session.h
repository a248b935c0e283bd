// A kit on a test machine, set up through its dialog and loaded.
#pragma once

#include <string>
#include <vector>

#include "kit/module_kit.h"
#include "kit_machine.h"

namespace kit_test {

class KitSession {
 public:
  // Answers the dialog with `keys`, initialises the device and loads
  // `moduleFile` as tombrel.mo5 (an empty one: no file at all).
  KitSession(const std::string& keys, const std::vector<uint8_t>& moduleFile, const std::string& profile = "");
  ~KitSession() { kit.release(); }

  KitMachine machine;
  vmk::ModuleKit kit;
  uint16_t loadResult = 0;
};

}  // namespace kit_test
