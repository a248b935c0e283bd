// A DOS program has no host around it that could ask it to end.
#include "pc/pc.h"

namespace pc {

bool QuitRequested() { return false; }

}  // namespace pc
