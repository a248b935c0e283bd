// The kit's operations as the system reaches them: the program's one kit.
#include "module_kit.h"
#include "pc/kit.h"

namespace pc::kit {

namespace {
vmk::ModuleKit theKit;
}

void SetupDialog() { theKit.setupDialog(); }
void InitDevice() { theKit.initDevice(); }
uint16_t LoadModule(const char* fileName) { return theKit.loadModule(fileName); }
void Start() { theKit.start(); }
void Stop() { theKit.stop(); }
void Release() { theKit.release(); }

}  // namespace pc::kit
