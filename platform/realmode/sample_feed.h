// What the sample feed's stubs (sample_feed_entry.S) and MakeSampleFeedEntry
// share, laid out as the stubs address it.
#pragma once

#include <cstdint>

#include "pc/pc.h"

namespace pc::realmode {

constexpr uint16_t FeedStackBytes = 2048;
static_assert(FeedRingFrames * FeedFrameBytes == 2048, "sample_feed_entry.S wraps the ring at 2048 bytes");

struct FeedState {
  uint16_t nextByte;  // +0, the next frame's offset in the ring
  uint16_t timerCount;  // +2
  uint16_t clocksSinceChain;  // +4
  uint16_t refilling;  // +6
  FeedRefill refill;  // +8, a near pointer
  FarPointer chainTo;  // +12
  uint32_t savedStackPointer;  // +16
  uint16_t savedStackSegment;  // +20
  uint16_t refillNext;  // +22, the offset of the next piece to refill
  uint16_t pieceBytes;  // +24
  uint16_t unused;
};
static_assert(FeedMostPiecesACall == 4, "sample_feed_entry.S refills at most 4 pieces a call");
static_assert(sizeof(FeedState) == 28, "sample_feed_entry.S addresses the state by these offsets");

}  // namespace pc::realmode

extern "C" {
extern pc::realmode::FeedState SampleFeedState;
extern uint8_t SampleFeedRing[pc::FeedRingFrames * pc::FeedFrameBytes];
extern uint8_t SampleFeedStack[pc::realmode::FeedStackBytes];
// One stub for each way of sending a frame, and where its immediates lie:
// each port it sends to (the DSP's once), the piece's mask, then the
// timer's count.
void SampleFeedToNothing();
void SampleFeedToPort();
void SampleFeedToTwoPorts();
void SampleFeedToFourPorts();
void SampleFeedToDspTwice();
void SampleFeedToDspFourTimes();
extern const uint16_t SampleFeedToNothingPatches[];
extern const uint16_t SampleFeedToPortPatches[];
extern const uint16_t SampleFeedToTwoPortsPatches[];
extern const uint16_t SampleFeedToFourPortsPatches[];
extern const uint16_t SampleFeedToDspTwicePatches[];
extern const uint16_t SampleFeedToDspFourTimesPatches[];
}
