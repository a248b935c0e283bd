// LoadModule: the file's header, its patterns into one DOS block, its samples
// into card memory.
#include "loader_steps.h"
#include "loaded_module.h"
#include "pc/pc.h"

namespace gus {

void LoadModule(Module& module, const GusCard& card, const char* fileName) {
  uint16_t handle = 0;
  if (pc::dos::Open(fileName, pc::dos::Access::ReadOnly, handle) != 0) {
    module.LoadError = LoadFileNotOpened;
    return;
  }
  module.FileHandle = handle;
  module.VolumeScale = 64;
  module.ChannelCount = 4;

  SampleHeader headers[MaxSamples];
  bool loaded = ReadModuleHeader(module, headers) && ReadPatterns(module) &&
                UploadSamples(module, card, headers);
  module.LoadError = loaded ? LoadOk : LoadNoMemory;

  SetChannelPans(card, module.ChannelCount);
  pc::dos::Close(handle);
}

}  // namespace gus
