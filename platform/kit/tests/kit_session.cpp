/*
 * Brings a kit on a test machine to the point where it can start, and renders a mixer by itself
 * without a device. The run's mixer is one shared pointer, read whenever a session is built
 * without naming a mixer, so ChooseMixer affects only later sessions.
 */
#include "kit_session.h"

#include "kit_core/own_mixer.h"

namespace kit_test {

namespace {
const vmk::Mixer* chosenMixer = &vmk::OwnMixer;
}

const vmk::Mixer& ChosenMixer() { return *chosenMixer; }
void ChooseMixer(const vmk::Mixer& mixer) { chosenMixer = &mixer; }
bool ChosenMixerIsOwn() { return chosenMixer == &vmk::OwnMixer; }

KitSession::KitSession(const std::string& keys, const std::vector<uint8_t>& moduleFile, const std::string& profile,
                       const vmk::Mixer& mixer)
    : machine(profile), kit(mixer) {
  machine.type(keys);
  kit.setupDialog();
  kit.initDevice();
  // With no module bytes the path names a file that was not written here, which lets a test see a
  // failing load.
  std::string path = moduleFile.empty() ? machine.pathOf("tombrel.mo5") : machine.putFile("tombrel.mo5", moduleFile);
  loadResult = kit.loadModule(path.c_str());
}

std::vector<int16_t> MixerRender(const vmk::Mixer& mixer, const std::vector<uint8_t>& moduleFile, uint32_t rateHz,
                                 size_t frames) {
  KitMachine machine;
  vmk::ModuleBlocks blocks;
  std::vector<int16_t> out;
  if (vmk::LoadModuleBlocks(machine.putFile("song.mod", moduleFile).c_str(), blocks) || !mixer.load(blocks, rateHz, false))
    return out;
  std::vector<vmk::StereoSample> piece(vmk::ModuleKit::MostFramesAStep);
  while (out.size() < 2 * frames) {
    vmk::Render(mixer, piece.data(), uint16_t(piece.size()));
    for (const vmk::StereoSample& sample : piece) {
      out.push_back(sample.left);
      out.push_back(sample.right);
    }
  }
  // Whole pieces may overshoot the requested length, so the surplus is cut.
  out.resize(2 * frames);
  mixer.release();
  vmk::FreeModuleBlocks(blocks);
  return out;
}

}  // namespace kit_test
