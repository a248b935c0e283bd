/*
 * Sets up a sample feed: resets the one shared state, chooses a stub for the ports and writes the
 * feed's ports, piece mask and timer count into that stub's instructions. The far pointer returned
 * is the stub's entry. State and ring exist once, so a new call replaces the feed before it and
 * must not come while a stub may run.
 */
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

struct Stub {
  void (*entry)();
  const uint16_t* patches;
};

Stub StubFor(const SampleFeed& feed) {
  switch (feed.portCount) {
    case 1:
      return {SampleFeedToPort, SampleFeedToPortPatches};
    case 2:
      return feed.toDsp ? Stub{SampleFeedToDspTwice, SampleFeedToDspTwicePatches}
                        : Stub{SampleFeedToTwoPorts, SampleFeedToTwoPortsPatches};
    case 4:
      return feed.toDsp ? Stub{SampleFeedToDspFourTimes, SampleFeedToDspFourTimesPatches}
                        : Stub{SampleFeedToFourPorts, SampleFeedToFourPortsPatches};
    default:
      return {SampleFeedToNothing, SampleFeedToNothingPatches};
  }
}

// The code lies in the data group, so a near pointer reaches it.
void Patch(uint16_t at, uint16_t value) { *reinterpret_cast<uint16_t*>(uint32_t(at)) = value; }

}  // namespace

uint8_t* FeedRing() { return SampleFeedRing; }

FarPointer MakeSampleFeedEntry(const SampleFeed& feed, FeedRefill refill, FarPointer chainTo) {
  FeedState& state = SampleFeedState;
  state.nextByte = 0;
  state.timerCount = feed.timerCount;
  state.clocksSinceChain = 0;
  state.refilling = 0;
  state.refillNext = 0;
  state.pieceBytes = uint16_t(feed.pieceFrames * FeedFrameBytes);
  state.refill = refill;
  state.chainTo = chainTo;
  Stub stub = StubFor(feed);
  // A DSP stub has one port to patch however often it sends: with portCount 4, ports is 1, the
  // mask goes to patches[1] and the timer's count to patches[2].
  uint16_t ports = feed.toDsp && feed.portCount ? 1 : feed.portCount;
  for (uint16_t k = 0; k < ports; ++k) Patch(stub.patches[k], feed.ports[k]);
  // The mask needs a piece size that is a power of two: 256 bytes give 0xFF.
  Patch(stub.patches[ports], uint16_t(state.pieceBytes - 1));
  Patch(stub.patches[ports + 1], feed.timerCount);
  return {Near(stub.entry), CodeSegment()};
}

}  // namespace pc
