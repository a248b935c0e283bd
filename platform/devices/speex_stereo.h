/* speexdsp's resampler with a faster way for two channels that stand alike. */
#ifndef SPEEX_STEREO_H
#define SPEEX_STEREO_H

#include <stdint.h>

#include "speex_resampler.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What speex_resampler_process_interleaved_int does, sample for sample. When
   both channels of a two-channel filter stand at the same place of its full
   table of phases, which is how the card's resampler keeps them, they are
   filtered together: each phase's taps are read once for both, and the two
   sums are rounded and stored side by side. */
int SpeexResampleStereo(SpeexResamplerState *state, const int16_t *in, uint32_t *inFrames, int16_t *out,
                        uint32_t *outFrames);

#ifdef __cplusplus
}
#endif

#endif
