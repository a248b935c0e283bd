// A build without the window front end has no audio clock to play on.
#include <cstdio>

#include "live_play.h"

namespace gusplay {

int PlayLive(PlayerMachine&, const Options&) {
  std::fprintf(stderr, "gusplay: this build plays no sound (built without the window front end); try --wav OUT\n");
  return 1;
}

}  // namespace gusplay
