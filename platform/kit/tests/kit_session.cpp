#include "kit_session.h"

namespace kit_test {

KitSession::KitSession(const std::string& keys, const std::vector<uint8_t>& moduleFile, const std::string& profile)
    : machine(profile) {
  machine.type(keys);
  kit.setupDialog();
  kit.initDevice();
  std::string path = moduleFile.empty() ? machine.pathOf("tombrel.mo5") : machine.putFile("tombrel.mo5", moduleFile);
  loadResult = kit.loadModule(path.c_str());
}

}  // namespace kit_test
