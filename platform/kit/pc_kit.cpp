// The kit's operations as the system reaches them: the program's one kit.
#include "pc_kit.h"

#include "kit_core/module_kit.h"
#include "kit_core/own_mixer.h"
#include "pc/kit.h"

namespace vmk {

namespace {

const Mixer* chosenMixer = &OwnMixer;

ModuleKit& TheKit() {
  static ModuleKit kit(*chosenMixer);
  return kit;
}

}  // namespace

void SelectMixer(const Mixer& mixer) { chosenMixer = &mixer; }

}  // namespace vmk

namespace pc::kit {

void SetupDialog() { vmk::TheKit().setupDialog(); }
void InitDevice() { vmk::TheKit().initDevice(); }
uint16_t LoadModule(const char* fileName) { return vmk::TheKit().loadModule(fileName); }
void Start() { vmk::TheKit().start(); }
void Stop() { vmk::TheKit().stop(); }
void Release() { vmk::TheKit().release(); }

}  // namespace pc::kit
