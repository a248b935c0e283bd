// The card's sound at its own frame rate: every active voice's frames mixed
// and clamped to 16 bits.
#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "devices/gf1.h"
#include "devices/gf1_gain.h"

namespace emu {

namespace {

// The voice's sample at `position`, between the byte there and the next byte
// of card memory (whatever it holds, as on the card), to 16 bits. Positions
// stay below 2^29, so both bytes lie inside the card's memory and the mirror
// of its first byte after the last.
int32_t SampleAt(const uint8_t* memory, uint32_t position) {
  uint32_t at = position >> Gf1FractionBits;
  int32_t fraction = int32_t(position & ((1u << Gf1FractionBits) - 1));
  int32_t first = int8_t(memory[at]);
  int32_t second = int8_t(memory[at + 1]);
  return first * 256 + (((second - first) * fraction) >> 1);
}

struct PanShares {
  int32_t left;
  int32_t right;
};

void MixFrame(int32_t* out, int32_t sample, int32_t gain, PanShares pan) {
  int32_t loud = (sample * gain) >> 16;
  out[0] += (loud * pan.left) >> 16;
  out[1] += (loud * pan.right) >> 16;
}

// Frames a voice plays from `position` up to and including the one whose
// step reaches `end`, at most `most`.
size_t FramesToEnd(uint32_t position, uint32_t step, uint32_t end, size_t most) {
  if (position >= end) return 1;
  if (uint64_t(position) + uint64_t(step) * most < end) return most;
  return std::min<size_t>((end - position + step - 1) / step, most);
}

#if defined(__SSE2__)
// x * share >> 16 for a share of 0..65536 in 16-bit lanes: the signed high
// product of the share's low 16 bits, plus x where the share is 32768 or more
// (whose low bits read as share - 65536).
__m128i ShareOf(__m128i x, int32_t share) {
  __m128i low = _mm_set1_epi16(int16_t(uint16_t(share)));
  __m128i carry = _mm_set1_epi16(share >= 32768 ? -1 : 0);
  return _mm_add_epi16(_mm_mulhi_epi16(x, low), _mm_and_si128(x, carry));
}

void AddStereo(int32_t* out, __m128i pairs) {
  __m128i low = _mm_srai_epi32(_mm_unpacklo_epi16(pairs, pairs), 16);
  __m128i high = _mm_srai_epi32(_mm_unpackhi_epi16(pairs, pairs), 16);
  auto* at = reinterpret_cast<__m128i*>(out);
  _mm_storeu_si128(at, _mm_add_epi32(_mm_loadu_si128(at), low));
  _mm_storeu_si128(at + 1, _mm_add_epi32(_mm_loadu_si128(at + 1), high));
}

// Eight frames at a time: each frame's byte and its neighbour come as one
// 16-bit load; the arithmetic is MixFrame's, exactly, in vector lanes. A last
// group of fewer than eight adds nothing to the frames past `count`, for which
// `out` and card memory keep room.
static_assert(Gf1::GroupFrames == 8, "one group fills the eight 16-bit lanes");
void MixEights(const uint8_t* memory, int32_t* out, size_t count, uint32_t position, uint32_t step,
               int32_t gain, PanShares pan) {
  constexpr uint32_t FractionMask = (1u << Gf1FractionBits) - 1;
  const __m128i lanes = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
  const __m128i stepLanes = _mm_mullo_epi16(lanes, _mm_set1_epi16(int16_t(step)));
  const __m128i whole = _mm_set1_epi16(1 << Gf1FractionBits);
  const __m128i groupStep = _mm_set1_epi16(int16_t(8 * step));
  // The lanes' positions in 16 bits, which hold their fractions.
  __m128i lanePositions = _mm_add_epi16(_mm_set1_epi16(int16_t(position)), stepLanes);
  for (size_t frame = 0; frame < count; frame += 8) {
    auto pair = [&](uint32_t lane) {
      int16_t bytes;
      std::memcpy(&bytes, memory + ((position + lane * step) >> Gf1FractionBits), 2);
      return bytes;
    };
    __m128i bytes = _mm_setr_epi16(pair(0), pair(1), pair(2), pair(3), pair(4), pair(5), pair(6), pair(7));
    __m128i fraction = _mm_and_si128(lanePositions, _mm_set1_epi16(int16_t(FractionMask)));
    lanePositions = _mm_add_epi16(lanePositions, groupStep);
    position += 8 * step;
    __m128i first = _mm_srai_epi16(_mm_slli_epi16(bytes, 8), 8);
    __m128i difference = _mm_sub_epi16(_mm_srai_epi16(bytes, 8), first);
    // first x 512 + difference x fraction, halved: MixFrame's sample.
    __m128i low = _mm_madd_epi16(_mm_unpacklo_epi16(first, difference), _mm_unpacklo_epi16(whole, fraction));
    __m128i high = _mm_madd_epi16(_mm_unpackhi_epi16(first, difference), _mm_unpackhi_epi16(whole, fraction));
    __m128i sample = _mm_packs_epi32(_mm_srai_epi32(low, 1), _mm_srai_epi32(high, 1));
    __m128i loud = ShareOf(sample, gain);
    if (count - frame < 8) loud = _mm_and_si128(loud, _mm_cmplt_epi16(lanes, _mm_set1_epi16(int16_t(count - frame))));
    __m128i left = ShareOf(loud, pan.left);
    __m128i right = ShareOf(loud, pan.right);
    AddStereo(out + 2 * frame, _mm_unpacklo_epi16(left, right));
    AddStereo(out + 2 * frame + 8, _mm_unpackhi_epi16(left, right));
  }
}
#endif

// Card frames to 16 bits: eight values at a time by saturation where there
// are vectors.
void ClampFrames(const int32_t* mix, int32_t* frames, size_t count) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 8 <= 2 * count; i += 8) {
    auto in = reinterpret_cast<const __m128i*>(mix + i);
    __m128i narrow = _mm_packs_epi32(_mm_loadu_si128(in), _mm_loadu_si128(in + 1));
    auto at = reinterpret_cast<__m128i*>(frames + i);
    _mm_storeu_si128(at, _mm_srai_epi32(_mm_unpacklo_epi16(narrow, narrow), 16));
    _mm_storeu_si128(at + 1, _mm_srai_epi32(_mm_unpackhi_epi16(narrow, narrow), 16));
  }
#endif
  for (; i < 2 * count; ++i) frames[i] = std::clamp(mix[i], -32768, 32767);
}

// A stretch of frames that stays short of the end address: no test per frame.
uint32_t MixStretch(const uint8_t* memory, int32_t* out, size_t count, uint32_t position, uint32_t step,
                    int32_t gain, PanShares pan) {
#if defined(__SSE2__)
  MixEights(memory, out, count, position, step, gain, pan);
  return position + uint32_t(count) * step;
#else
  for (size_t frame = 0; frame < count; ++frame, position += step)
    MixFrame(out + 2 * frame, SampleAt(memory, position), gain, pan);
  return position;
#endif
}

// A playing voice at a steady volume: stretches up to its end address, where
// it loops or stops.
void RenderSteady(Gf1Voice& voice, const uint8_t* memory, int32_t* out, size_t count, PanShares pan) {
  const int32_t gain = Gf1Gain[voice.volume >> 4];
  const uint32_t step = voice.frequency >> 1;
  const uint32_t end = voice.end;
  uint32_t position = voice.position;
  size_t frame = 0;
  while (frame < count) {
    size_t stretch = FramesToEnd(position, step, end, count - frame);
    position = MixStretch(memory, out + 2 * frame, stretch, position, step, gain, pan);
    frame += stretch;
    if (position < end) break;
    if ((voice.control & Gf1Loop) == 0) {
      voice.control |= Gf1Stopped;
      position = end;
      break;
    }
    position = (voice.loopStart + (position - end)) & Gf1PositionMask;
  }
  voice.position = position;
}

// One voice's frames added to `out` (stereo): frame by frame while its volume
// ramps, then at the volume the ramp left.
void RenderVoice(Gf1Voice& voice, const uint8_t* memory, int32_t* out, size_t count) {
  const PanShares pan{Gf1PanShare[15 - voice.pan], Gf1PanShare[voice.pan]};
  size_t frame = 0;
  for (; frame < count && voice.ramping(); ++frame) {
    if (voice.playing()) {
      MixFrame(out + 2 * frame, SampleAt(memory, voice.position), Gf1Gain[voice.volume >> 4], pan);
      voice.advancePosition();
    }
    voice.advanceRamp();
  }
  if (frame < count && voice.playing()) RenderSteady(voice, memory, out + 2 * frame, count - frame, pan);
}

}  // namespace

// Voices move and sound only while the card runs with its converter on; the
// line output switch only mutes them.
void Gf1::renderCardFrames(int32_t* frames, size_t count) {
  if (!running() || !lineOutOn()) std::fill_n(frames, 2 * count, 0);
  if (!running()) return;
  if (mix_.size() < 2 * (count + GroupFrames)) mix_.resize(2 * (count + GroupFrames));
  const uint32_t active = activeVoices_ == VoiceCount ? ~0u : (1u << activeVoices_) - 1;
  for (uint32_t voices = sounding_ & active; voices != 0; voices &= voices - 1) {
    uint16_t number = uint16_t(std::countr_zero(voices));
    RenderVoice(voices_[number], memory_.data(), mix_.data(), count);
    noteSounding(number);
  }
  if (lineOutOn()) ClampFrames(mix_.data(), frames, count);
  // The frames after `count` took only zeros. Zeroed for the next block now
  // rather than just before the voices add to it: the fill's last stores
  // would hold up their first loads.
  std::fill_n(mix_.begin(), 2 * count, 0);
}

}  // namespace emu
