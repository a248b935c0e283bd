#include "player_machine.h"

namespace gusplay {

namespace {

constexpr uint8_t TimerVector = 8;

// The log this process records into; the end-of-call entry reaches it here,
// since an interrupt handler is a plain function.
PortLog* recordingLog = nullptr;

// Sits between the player and the handler it chains to, so that the chained
// handler's accesses are not taken for the player's.
bool EndOfPlayerCall() {
  if (recordingLog) recordingLog->endCall();
  return true;
}

}  // namespace

PlayerMachine::PlayerMachine(uint16_t basePort, const emu::Profile& profile)
    : machine_(profile), bind_(machine_) {
  card_.attach(machine_.ports(), basePort);
  machine_.addSoundSource(card_);
  player_.card.BasePort = basePort;
}

PlayerMachine::~PlayerMachine() {
  detachLog();
  if (playing_) stop();
  machine_.removeSoundSource(card_);
  card_.detach(machine_.ports());
}

void PlayerMachine::attachLog(PortLog& log) {
  log_ = &log;
  recordingLog = &log;
  machine_.ports().setObserver(&log);
}

void PlayerMachine::detachLog() {
  if (!log_) return;
  machine_.ports().setObserver(nullptr);
  if (recordingLog == log_) recordingLog = nullptr;
  log_ = nullptr;
}

uint16_t PlayerMachine::load(const std::string& path) {
  gus::GusInit(player_);
  gus::ResetSong(player_);
  gus::LoadModule(player_, path.c_str());
  return player_.module.LoadError;
}

void PlayerMachine::start() {
  pc::FarPointer previous = pc::GetVector(TimerVector);
  pc::SetVector(TimerVector, pc::MakeInterruptEntry(EndOfPlayerCall, previous));
  gus::StartPlayer(player_);
  startTime_ = machine_.now();
  calls_ = 0;
  playing_ = true;
}

void PlayerMachine::runCalls(uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    auto due = machine_.pit().nextInterrupt();
    if (!due) return;
    if (log_) log_->beginCall();
    machine_.advanceTo(*due);
    if (log_) log_->endCall();
    ++calls_;
  }
}

void PlayerMachine::runFor(emu::Ticks ticks) {
  emu::Ticks end = machine_.now() + ticks;
  while (machine_.now() < end) {
    auto due = machine_.pit().nextInterrupt();
    if (!due || *due > end) {
      machine_.advanceTo(end);
      return;
    }
    runCalls(1);
  }
}

void PlayerMachine::stop() {
  gus::StopPlayer(player_);
  gus::ReleaseModule(player_);
  playing_ = false;
}

}  // namespace gusplay
