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

// Pieces as short as a 386 affords at the rate. Each costs some 2600 clocks
// of set-up besides its frames: short ones at 30 kHz and more would take the
// kit past a third of a 33 MHz 386.
constexpr uint32_t ShortPiecesBelowHz = 30000;
constexpr uint16_t ShortPieceFrames = 16;

uint16_t PieceFramesFor(uint32_t rateHz) {
  return rateHz < ShortPiecesBelowHz ? ShortPieceFrames : ModuleKit::LongestPieceFrames;
}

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
  for (uint16_t first = 0; first < RingFrames; first = uint16_t(first + pieceFrames_)) fillPiece(first);
  pc::SampleFeed feed{};
  feed.timerCount = settings_.timerDivisor;
  feed.pieceFrames = pieceFrames_;
  output_.feedPorts(feed);
  pc::DisableInterrupts();
  playingKit = this;
  playing_ = true;
  savedTimer_ = pc::GetVector(TimerVector);
  pc::SetVector(TimerVector, pc::MakeSampleFeedEntry(feed, mixPiece, savedTimer_));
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

void ModuleKit::fillPiece(uint16_t first) {
  mixer_.render(mixed_, pieceFrames_);
  output_.encode(mixed_, pc::FeedRing() + first * pc::FeedFrameBytes, pieceFrames_);
}

// The timer interrupt plays the ring, one frame a call; each piece that it
// has played is mixed anew here, with interrupts on. The controller ends the
// interrupt by itself; the saved handler (the BIOS clock) still gets one call
// per 65536 timer clocks, its own rate.
void ModuleKit::mixPiece(uint16_t first) { playingKit->fillPiece(first); }

// Direct output raises no card interrupt. One that comes all the same is
// acknowledged at the DSP, so that the card lets its line fall.
bool ModuleKit::cardHandler() {
  pc::In8(uint16_t(playingKit->settings_.blasterPort + DspReadStatus));
  return false;
}

}  // namespace vmk
