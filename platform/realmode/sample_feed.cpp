#include "sample_feed.h"

using pc::realmode::FeedState;

FeedState SampleFeedState;
uint8_t SampleFeedStack[pc::realmode::FeedStackBytes];

namespace pc {

namespace {

uint16_t Near(const void* pointer) { return uint16_t(reinterpret_cast<uint32_t>(pointer)); }

uint16_t CodeSegment() {
  uint16_t segment;
  asm("movw %%cs, %0" : "=r"(segment));
  return segment;
}

}  // namespace

FarPointer MakeSampleFeedEntry(const SampleFeed& feed, FeedRefill refill, FarPointer chainTo) {
  FeedState& state = SampleFeedState;
  uint16_t ringBytes = uint16_t(feed.ringFrames * FeedFrameBytes);
  state.ring = Near(feed.ring);
  state.nextByte = 0;
  state.ringMask = uint16_t(ringBytes - 1);
  state.halfBytes = uint16_t(ringBytes / 2);
  state.halfMask = uint16_t(ringBytes / 2 - 1);
  state.timerCount = feed.timerCount;
  state.clocksSinceChain = 0;
  state.portCount = feed.portCount;
  state.refilling = 0;
  for (uint16_t k = 0; k < FeedPorts; ++k) state.ports[k] = feed.ports[k];
  state.refill = refill;
  state.chainTo = chainTo;
  return {Near(reinterpret_cast<const void*>(&SampleFeedEntry)), CodeSegment()};
}

}  // namespace pc
