// The mixing build's kit loading any file as its module, on one machine for
// the whole run: the load succeeds or gives a DOS error code, and a load and
// its release leave no block or file behind, so the next input finds the
// machine as the first did.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "kit_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kit_test::KitSession session("622C", {});
  static const size_t blocksBefore = session.machine.machine().dosMemory().blocks().size();
  std::string path = session.machine.putFile("tombrel.mo5", std::vector<uint8_t>(data, data + size));
  uint16_t result = session.kit.loadModule(path.c_str());
  if (result == 0) {
    session.kit.start();
    session.machine.machine().advanceBy(emu::PitClockHz / 50);
    session.kit.stop();
  }
  session.kit.release();
  fuzz::Require(session.machine.machine().files().openCount() == 0);
  fuzz::Require(session.machine.machine().dosMemory().blocks().size() == blocksBefore);
  return 0;
}
