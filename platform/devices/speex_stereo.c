/* speexdsp's resampler, its resample.c compiled within this file so that the
   stereo way below can read the filter's state. */
#include "resample.c"

#include "speex_stereo.h"

#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if !defined(__SSE2__)
/* resampler_basic_direct_single's sum for one channel. The sum wraps as the
   vector sums do. */
static spx_word16_t RoundedSum(const spx_word16_t *taps, const spx_word16_t *history, uint32_t count) {
  uint32_t sum = 0;
  int32_t total;
  for (uint32_t j = 0; j < count; ++j) sum += (uint32_t)((int32_t)taps[j] * history[j]);
  total = (int32_t)sum;
  return (spx_word16_t)SATURATE32PSHR(total, 15, 32767);
}
#endif

/* resampler_basic_direct_single for both channels at once, from their common
   place: frames made into `out`, interleaved. Inlined, so that a constant
   number of taps unrolls the sums. */
static inline uint32_t FilterBoth(SpeexResamplerState *st, const uint32_t taps, const spx_word16_t *left,
                                  const spx_word16_t *right, uint32_t inFrames, spx_word16_t *out,
                                  uint32_t outFrames) {
  const spx_word16_t *table = st->sinc_table;
  const int32_t step = st->int_advance;
  const uint32_t phaseStep = st->frac_advance;
  const uint32_t phases = st->den_rate;
  int32_t last = st->last_sample[0];
  uint32_t phase = st->samp_frac_num[0];
  uint32_t made = 0;
#if defined(__SSE2__)
  const __m128i one = _mm_set1_epi32(1);
  const __m128i lowest = _mm_set1_epi16(-32767);
#endif
  while (last < (int32_t)inFrames && made < outFrames) {
    const spx_word16_t *phaseTaps = table + phase * taps;
#if defined(__SSE2__)
    __m128i sumLeft = _mm_setzero_si128();
    __m128i sumRight = _mm_setzero_si128();
    __m128i sums;
    __m128i rounded;
    int32_t pair;
    for (uint32_t j = 0; j < taps; j += 8) {
      __m128i eight = _mm_loadu_si128((const __m128i *)(phaseTaps + j));
      sumLeft = _mm_add_epi32(sumLeft, _mm_madd_epi16(eight, _mm_loadu_si128((const __m128i *)(left + last + j))));
      sumRight = _mm_add_epi32(sumRight, _mm_madd_epi16(eight, _mm_loadu_si128((const __m128i *)(right + last + j))));
    }
    /* Left's sum in lane 0, right's in lane 1. */
    sums = _mm_add_epi32(_mm_unpacklo_epi32(sumLeft, sumRight), _mm_unpackhi_epi32(sumLeft, sumRight));
    sums = _mm_add_epi32(sums, _mm_srli_si128(sums, 8));
    /* SATURATE32PSHR(sum, 15, 32767): (sum + 2^14) >> 15 without overflow,
       then held within +-32767. */
    rounded = _mm_add_epi32(_mm_srai_epi32(sums, 15), _mm_and_si128(_mm_srli_epi32(sums, 14), one));
    pair = _mm_cvtsi128_si32(_mm_max_epi16(_mm_packs_epi32(rounded, rounded), lowest));
    memcpy(out + 2 * made, &pair, sizeof pair);
#else
    out[2 * made] = RoundedSum(phaseTaps, left + last, taps);
    out[2 * made + 1] = RoundedSum(phaseTaps, right + last, taps);
#endif
    ++made;
    last += step;
    phase += phaseStep;
    if (phase >= phases) {
      phase -= phases;
      ++last;
    }
  }
  st->last_sample[0] = st->last_sample[1] = last;
  st->samp_frac_num[0] = st->samp_frac_num[1] = phase;
  return made;
}

/* The card's filter: quality 2, up to the output rate. */
enum { CardTaps = 32 };

/* speex_resampler_process_int's steps, for both channels at once. */
int SpeexResampleStereo(SpeexResamplerState *st, const int16_t *in, uint32_t *inFrames, int16_t *out,
                        uint32_t *outFrames) {
  const uint32_t history = st->filt_len - 1;
  const uint32_t room = st->mem_alloc_size - history;
  spx_word16_t *left = st->mem;
  spx_word16_t *right = st->mem + st->mem_alloc_size;
  uint32_t inLeft = *inFrames;
  uint32_t outLeft = *outFrames;
  if (st->nb_channels != 2 || st->resampler_ptr != resampler_basic_direct_single || st->filt_len % 8 != 0 ||
      in == NULL || st->magic_samples[0] != 0 || st->magic_samples[1] != 0 ||
      st->last_sample[0] != st->last_sample[1] || st->samp_frac_num[0] != st->samp_frac_num[1])
    return speex_resampler_process_interleaved_int(st, in, inFrames, out, outFrames);
  while (inLeft != 0 && outLeft != 0) {
    uint32_t chunk = inLeft > room ? room : inLeft;
    uint32_t made;
    for (uint32_t j = 0; j < chunk; ++j) {
      left[history + j] = in[2 * j];
      right[history + j] = in[2 * j + 1];
    }
    st->started = 1;
    made = st->filt_len == CardTaps ? FilterBoth(st, CardTaps, left, right, chunk, out, outLeft)
                                    : FilterBoth(st, st->filt_len, left, right, chunk, out, outLeft);
    /* The frames the filter has moved past leave the history. */
    if (st->last_sample[0] < (int32_t)chunk) chunk = (uint32_t)st->last_sample[0];
    st->last_sample[0] -= (int32_t)chunk;
    st->last_sample[1] = st->last_sample[0];
    memmove(left, left + chunk, history * sizeof *left);
    memmove(right, right + chunk, history * sizeof *right);
    inLeft -= chunk;
    outLeft -= made;
    in += 2 * chunk;
    out += 2 * made;
  }
  *inFrames -= inLeft;
  *outFrames -= outLeft;
  return RESAMPLER_ERR_SUCCESS;
}
