// The sample feed's timer entry on the emulated PC: what the real-mode stub
// (realmode/sample_feed_entry.S) does, a call at a time. One feed plays at a time.
#include "machine.h"
#include "pc/pc.h"

namespace pc {

namespace {

constexpr uint8_t DspBusy = 0x80;

struct FeedState {
  SampleFeed feed{};
  FeedRefill refill = nullptr;
  uint16_t nextFrame = 0;
  uint16_t clocksSinceChain = 0;
  bool refilling = false;
};
FeedState state;

void SendFrame() {
  const uint8_t* frame = state.feed.ring + state.nextFrame * FeedFrameBytes;
  for (uint8_t k = 0; k < state.feed.portCount; ++k) {
    uint16_t port = state.feed.ports[k];
    if (port & FeedWaitsForDsp) {
      port = uint16_t(port & ~FeedWaitsForDsp);
      for (int i = 0; i < FeedWaitReads && (In8(port) & DspBusy); ++i) {
      }
    }
    Out8(port, frame[k]);
  }
}

bool FeedCall() {
  SendFrame();
  uint16_t half = uint16_t(state.feed.ringFrames / 2);
  state.nextFrame = uint16_t((state.nextFrame + 1) & (state.feed.ringFrames - 1));
  uint32_t clocks = uint32_t(state.clocksSinceChain) + state.feed.timerCount;
  state.clocksSinceChain = uint16_t(clocks);
  if (state.nextFrame % half == 0 && !state.refilling) {
    state.refilling = true;
    EnableInterrupts();
    state.refill(uint16_t(state.nextFrame ^ half));
    DisableInterrupts();
    state.refilling = false;
  }
  return clocks > 0xFFFF;
}

}  // namespace

FarPointer MakeSampleFeedEntry(const SampleFeed& feed, FeedRefill refill, FarPointer chainTo) {
  state = {feed, refill};
  return emu::BoundMachine().makeInterruptEntry(FeedCall, chainTo);
}

}  // namespace pc
