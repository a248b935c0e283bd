// The kit's operations in real mode: the program's one kit, with its own
// mixer (libopenmpt is the host's alone).
#include "kit_core/module_kit.h"
#include "kit_core/own_mixer.h"
#include "pc/kit.h"

namespace {

vmk::ModuleKit theKit(vmk::OwnMixer);

}  // namespace

namespace pc::kit {

void SetupDialog() { theKit.setupDialog(); }
void InitDevice() { theKit.initDevice(); }
uint16_t LoadModule(const char* fileName) { return theKit.loadModule(fileName); }
void Start() { theKit.start(); }
void Stop() { theKit.stop(); }
void Release() { theKit.release(); }

}  // namespace pc::kit
