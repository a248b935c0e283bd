#include "module_kit.h"

#include "setup_dialog.h"

namespace vmk {

namespace {

ModuleKit* playingKit = nullptr;

constexpr uint8_t TimerVector = 0x08;
constexpr uint8_t MasterIrqVectorBase = 0x08;
constexpr uint16_t TimerControl = 0x43;
constexpr uint16_t Timer0Data = 0x40;
constexpr uint8_t Timer0SquareWave = 0x36;  // channel 0, low then high byte, mode 3
constexpr uint16_t PicCommand = 0x20;
constexpr uint16_t PicData = 0x21;
constexpr uint8_t PicIcw1 = 0x11;  // edge triggered, cascaded, ICW4 follows
constexpr uint8_t PicIcw3 = 0x04;  // the slave controller on line 2
constexpr uint8_t PicIcw4Normal = 0x01;  // 8086 mode
constexpr uint8_t PicIcw4AutoEoi = 0x03;
constexpr uint16_t DspReadStatus = 0xE;

void SetTimer0(uint16_t count) {
  pc::Out8(TimerControl, Timer0SquareWave);
  pc::Out8(Timer0Data, uint8_t(count));
  pc::Out8(Timer0Data, uint8_t(count >> 8));
}

// Re-initialising the controller also clears its mask: every line open.
void InitialiseController(uint8_t icw4) {
  pc::Out8(PicCommand, PicIcw1);
  pc::Out8(PicData, MasterIrqVectorBase);
  pc::Out8(PicData, PicIcw3);
  pc::Out8(PicData, icw4);
}

// Pieces as short as a 386 affords at the rate. Each half of a stretch
// costs some 1300 clocks of set-up besides its frames: short pieces at
// 30 kHz and more would take the kit past a third of a 33 MHz 386.
constexpr uint32_t ShortPiecesBelowHz = 30000;
constexpr uint16_t ShortPieceFrames = 8;
constexpr uint16_t LongPieceFrames = 32;
static_assert(4 * LongPieceFrames <= ModuleKit::MostFramesAStep, "a call mixes up to four pieces of a half");
static_assert(LongPieceFrames <= pc::FeedLongestPiece, "the feed's pieces are at most FeedLongestPiece");

uint16_t PieceFramesFor(uint32_t rateHz) { return rateHz < ShortPiecesBelowHz ? ShortPieceFrames : LongPieceFrames; }

// Behind by half the ring, a refill mixes all that it owes at once.
constexpr uint16_t CatchUpFrames = ModuleKit::RingFrames / 2;

uint16_t Least(uint16_t a, uint16_t b) { return a < b ? a : b; }

uint8_t CardVector(const Settings& settings) { return uint8_t(MasterIrqVectorBase + settings.blasterIrq); }

}  // namespace

void ModuleKit::setupDialog() { settings_ = RunSetupDialog(); }

void ModuleKit::initDevice() { output_.init(settings_); }

uint16_t ModuleKit::loadModule(const char* fileName) {
  release();
  if (uint16_t error = LoadModuleBlocks(fileName, module_)) return error;
  loaded_ = mixer_.load(module_, ReplayRateHz(settings_.timerDivisor), PlaysMono(settings_.device));
  if (loaded_) return 0;
  FreeModuleBlocks(module_);
  return InvalidFormat;
}

void ModuleKit::start() {
  if (!loaded_ || playing_ || playingKit) return;
  // The whole ring is mixed before the first interrupt.
  output_.prepareRing(pc::FeedRing(), RingFrames);
  pieceFrames_ = PieceFramesFor(ReplayRateHz(settings_.timerDivisor));
  mixedTo_ = 0;
  owed_ = RingFrames;
  halfMixed_ = 0;
  mixAllOwed();
  pc::SampleFeed feed{};
  feed.timerCount = settings_.timerDivisor;
  feed.pieceFrames = pieceFrames_;
  output_.feedPorts(feed);
  pc::DisableInterrupts();
  playingKit = this;
  playing_ = true;
  savedTimer_ = pc::GetVector(TimerVector);
  pc::SetVector(TimerVector, pc::MakeSampleFeedEntry(feed, piecePlayed, savedTimer_));
  if (UsesBlaster(settings_.device)) {
    savedCard_ = pc::GetVector(CardVector(settings_));
    pc::SetVector(CardVector(settings_), pc::MakeInterruptEntry(cardHandler, savedCard_));
  }
  output_.start();
  SetTimer0(settings_.timerDivisor);
  InitialiseController(PicIcw4AutoEoi);
  pc::EnableInterrupts();
}

void ModuleKit::stop() {
  if (!playing_) return;
  pc::DisableInterrupts();
  SetTimer0(0);
  InitialiseController(PicIcw4Normal);
  pc::SetVector(TimerVector, savedTimer_);
  if (UsesBlaster(settings_.device)) pc::SetVector(CardVector(settings_), savedCard_);
  output_.stop();
  playing_ = false;
  playingKit = nullptr;
  pc::EnableInterrupts();
}

void ModuleKit::release() {
  stop();
  if (loaded_) mixer_.release();
  loaded_ = false;
  FreeModuleBlocks(module_);
}

// The first half of up to `most` of the frames owed, as far as the mixer
// goes before its next work.
void ModuleKit::mixFirstHalf(uint16_t most) {
  uint16_t frames = Least(Least(owed_, most), Least(uint16_t(RingFrames - mixedTo_), MostFramesAStep));
  halfMixed_ = mixer_.mixHalf(mixed_, frames, Half::First);
}

// The second half of those frames, which then go to the ring.
void ModuleKit::mixSecondHalf() {
  mixer_.mixHalf(mixed_, halfMixed_, Half::Second);
  output_.encode(mixed_, pc::FeedRing() + mixedTo_ * pc::FeedFrameBytes, halfMixed_);
  mixedTo_ = uint16_t((mixedTo_ + halfMixed_) % RingFrames);
  owed_ = uint16_t(owed_ - halfMixed_);
  halfMixed_ = 0;
}

void ModuleKit::mixAllOwed() {
  if (halfMixed_) mixSecondHalf();
  while (owed_) {
    if (mixer_.work()) continue;
    mixFirstHalf(owed_);
    mixSecondHalf();
  }
}

// The timer interrupt plays the ring, one frame a call, and comes here with
// interrupts on each time it has played a piece; the calls in between go on
// playing. So that no call keeps the foreground waiting long (its retrace
// lasts some 64 us), each does one short step: the second half of the
// frames whose first it mixed, the mixer's due work (a tick), the first half
// of up to four pieces' worth of what it owes (which is ahead of the device
// by the rest of the ring), or, when it owes little, a part of the work that
// shortens the mixing (a level table). The kit keeps its own count of what
// it owes, so the piece's first frame is not needed. The controller ends
// the interrupt by itself; the saved handler (the BIOS clock) still gets one
// call per 65536 timer clocks, its own rate.
void ModuleKit::piecePlayed(uint16_t) {
  ModuleKit& kit = *playingKit;
  kit.owed_ = uint16_t(kit.owed_ + kit.pieceFrames_);
  uint16_t twoPieces = uint16_t(2 * kit.pieceFrames_);
  if (kit.owed_ >= CatchUpFrames) kit.mixAllOwed();
  else if (kit.halfMixed_) kit.mixSecondHalf();
  else if (kit.mixer_.work()) return;
  else if (kit.owed_ > twoPieces || !kit.mixer_.prepare()) kit.mixFirstHalf(uint16_t(2 * twoPieces));
}

// Direct output raises no card interrupt. One that comes all the same is
// acknowledged at the DSP, so that the card lets its line fall.
bool ModuleKit::cardHandler() {
  pc::In8(uint16_t(playingKit->settings_.blasterPort + DspReadStatus));
  return false;
}

}  // namespace vmk
