#include "sample_feed.h"

using pc::realmode::FeedState;

FeedState SampleFeedState;
uint8_t SampleFeedRing[pc::FeedRingFrames * pc::FeedFrameBytes];
uint8_t SampleFeedStack[pc::realmode::FeedStackBytes];

namespace pc {

namespace {

uint16_t Near(void (*code)()) { return uint16_t(reinterpret_cast<uint32_t>(code)); }

uint16_t CodeSegment() {
  uint16_t segment;
  asm("movw %%cs, %0" : "=r"(segment));
  return segment;
}

void (*StubFor(const SampleFeed& feed))() {
  switch (feed.portCount) {
    case 1:
      return SampleFeedToPort;
    case 2:
      return feed.toDsp ? SampleFeedToDspTwice : SampleFeedToTwoPorts;
    case 4:
      return feed.toDsp ? SampleFeedToDspFourTimes : SampleFeedToFourPorts;
    default:
      return SampleFeedToNothing;
  }
}

}  // namespace

uint8_t* FeedRing() { return SampleFeedRing; }

FarPointer MakeSampleFeedEntry(const SampleFeed& feed, FeedRefill refill, FarPointer chainTo) {
  FeedState& state = SampleFeedState;
  state.nextByte = 0;
  state.timerCount = feed.timerCount;
  state.clocksSinceChain = 0;
  state.refilling = 0;
  for (uint16_t k = 0; k < FeedPorts; ++k) state.ports[k] = feed.ports[k];
  state.refill = refill;
  state.chainTo = chainTo;
  return {Near(StubFor(feed)), CodeSegment()};
}

}  // namespace pc
