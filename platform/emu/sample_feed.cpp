// The sample feed's timer entry on the emulated PC: what the real-mode stubs
// (realmode/sample_feed_entry.S) do, a call at a time. One feed plays at a
// time.
#include <bit>
#include <cassert>

#include "machine.h"
#include "pc/pc.h"

namespace pc {

namespace {

constexpr uint8_t DspBusy = 0x80;

uint8_t ring[FeedRingFrames * FeedFrameBytes];

struct FeedState {
  SampleFeed feed{};
  FeedRefill refill = nullptr;
  uint16_t nextFrame = 0;
  uint16_t clocksSinceChain = 0;
  bool refilling = false;
  uint16_t refillNext = 0;
};
FeedState state;

// A byte for a DSP's write port, which the DSP's latches take without a
// call; Out8 would ask the card's first.
void OutToDsp(uint16_t port, uint8_t value) {
  if (!detail::OutToDsp(*detail::ports, port, value)) Out8(port, value);
}

void SendFrame() {
  const uint8_t* frame = ring + state.nextFrame * FeedFrameBytes;
  for (uint8_t k = 0; k < state.feed.portCount; ++k) {
    if (state.feed.toDsp) {
      for (int i = 0; i < FeedWaitReads && (In8(state.feed.ports[k]) & DspBusy); ++i) {
      }
      OutToDsp(state.feed.ports[k], frame[k]);
    } else {
      Out8(state.feed.ports[k], frame[k]);
    }
  }
}

uint16_t FramesPlayedSinceRefill() { return uint16_t((state.nextFrame - state.refillNext) % FeedRingFrames); }

bool FeedCall() {
  SendFrame();
  state.nextFrame = uint16_t((state.nextFrame + 1) % FeedRingFrames);
  uint16_t piece = state.feed.pieceFrames;
  if ((state.nextFrame & (piece - 1)) == 0 && !state.refilling) {
    state.refilling = true;
    uint16_t pieces = 0;
    do {
      uint16_t first = state.refillNext;
      state.refillNext = uint16_t((first + piece) % FeedRingFrames);
      EnableInterrupts();
      state.refill(first);
      DisableInterrupts();
    } while (FramesPlayedSinceRefill() >= piece && ++pieces < FeedMostPiecesACall);
    state.refilling = false;
  }
  uint32_t clocks = uint32_t(state.clocksSinceChain) + state.feed.timerCount;
  state.clocksSinceChain = uint16_t(clocks);
  return clocks > 0xFFFF;
}

}  // namespace

uint8_t* FeedRing() { return ring; }

FarPointer MakeSampleFeedEntry(const SampleFeed& feed, FeedRefill refill, FarPointer chainTo) {
  assert(std::has_single_bit(feed.pieceFrames) && "a piece's end is found by mask");
  state = {feed, refill};
  return emu::BoundMachine().makeInterruptEntry(FeedCall, chainTo);
}

}  // namespace pc
