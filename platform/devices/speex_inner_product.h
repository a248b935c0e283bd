/* speexdsp's fixed-point filter sum, through the library's own hook for it
   (OVERRIDE_INNER_PRODUCT_SINGLE), for SSE2: the card's 32 taps as four
   multiply-adds of eight without a loop. Integer sums wrap alike in any
   order, so the result is the library's own loop's, bit for bit; where there
   is no SSE2 (the browser's build) that loop stays. Forced into resample.c,
   ahead of its own headers. */
#ifndef SPEEX_INNER_PRODUCT_H
#define SPEEX_INNER_PRODUCT_H

#if defined(__SSE2__) && defined(FIXED_POINT)
#include <emmintrin.h>
#include <stdint.h>

#define OVERRIDE_INNER_PRODUCT_SINGLE

static inline __m128i SpeexProductOfEight(const int16_t *a, const int16_t *b) {
  return _mm_madd_epi16(_mm_loadu_si128((const __m128i *)a), _mm_loadu_si128((const __m128i *)b));
}

/* The sum of a[j] * b[j], rounded down by 2^15 and held within +-32767, as
   SATURATE32PSHR(sum, 15, 32767) does. */
static inline int32_t inner_product_single(const int16_t *a, const int16_t *b, unsigned int len) {
  const int32_t bound = 32767 << 15;
  __m128i sums;
  unsigned int j = 0;
  int32_t sum;
  if (len == 32) {
    __m128i first = _mm_add_epi32(SpeexProductOfEight(a, b), SpeexProductOfEight(a + 8, b + 8));
    __m128i second = _mm_add_epi32(SpeexProductOfEight(a + 16, b + 16), SpeexProductOfEight(a + 24, b + 24));
    sums = _mm_add_epi32(first, second);
    j = 32;
  } else {
    sums = _mm_setzero_si128();
    for (; j + 8 <= len; j += 8) sums = _mm_add_epi32(sums, SpeexProductOfEight(a + j, b + j));
  }
  sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, 0x4E));
  sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, 0xB1));
  sum = _mm_cvtsi128_si32(sums);
  for (; j < len; ++j) sum = (int32_t)((uint32_t)sum + (uint32_t)((int32_t)a[j] * b[j]));
  if (sum >= bound) return 32767;
  if (sum <= -bound) return -32767;
  return (sum + (1 << 14)) >> 15;
}
#endif

#endif
