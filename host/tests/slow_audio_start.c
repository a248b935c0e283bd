/* Preloaded into a window program: the thread that starts the audio device
   is held up for 300 ms right after it, so the device's own thread runs
   first, as it sometimes does on a loaded machine. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <unistd.h>

void SDL_PauseAudioDevice(unsigned int device, int pause) {
  static void (*original)(unsigned int, int);
  if (!original) original = (void (*)(unsigned int, int))dlsym(RTLD_NEXT, "SDL_PauseAudioDevice");
  original(device, pause);
  if (!pause) usleep(300000);
}
