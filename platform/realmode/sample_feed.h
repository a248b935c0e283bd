// What the sample feed's stub (sample_feed_entry.S) and MakeSampleFeedEntry share,
// laid out as the stub addresses it.
#pragma once

#include <cstdint>

#include "pc/pc.h"

namespace pc::realmode {

constexpr uint16_t FeedStackBytes = 2048;

struct FeedState {
  uint16_t ring;  // +0, near
  uint16_t nextByte;  // +2, the next frame's offset in the ring
  uint16_t ringMask;  // +4, the ring's bytes less one
  uint16_t halfMask;  // +6, half the ring's bytes less one
  uint16_t timerCount;  // +8
  uint16_t clocksSinceChain;  // +10
  uint16_t portCount;  // +12
  uint16_t refilling;  // +14
  uint16_t ports[FeedPorts];  // +16
  FeedRefill refill;  // +24, a near pointer
  FarPointer chainTo;  // +28
  uint32_t savedStackPointer;  // +32
  uint16_t savedStackSegment;  // +36
  uint16_t halfBytes;  // +38
};
static_assert(sizeof(FeedState) == 40, "sample_feed_entry.S addresses the state by these offsets");

}  // namespace pc::realmode

extern "C" {
extern pc::realmode::FeedState SampleFeedState;
extern uint8_t SampleFeedStack[pc::realmode::FeedStackBytes];
void SampleFeedEntry();
}
