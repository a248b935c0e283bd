// Starting and stopping: the timer vector, the timer rate and the card's
// output are taken and given back, and the foreground's card work never
// meets the handler's.
#include <gtest/gtest.h>

#include <cstdio>

#include "player_modules.h"

namespace gustest {
namespace {

// Starts and stops the player on an emulated machine and checks what it leaves in the timer, the
// card and DOS memory. Loaded holds a player that has a module but is not running, so a test can
// note the state beforehand. AccessRecorder, hung on the port bus, stores each access with the
// interrupt flag and the hook state, so the order of the work can be checked as well as its
// result. The last two tests check that a player whose load failed still keeps the time of day.
constexpr uint8_t TimerVector = 8;

bool operator==(pc::FarPointer a, pc::FarPointer b) {
  return a.offset == b.offset && a.segment == b.segment;
}

// Every port access with the state of the machine at that moment.
struct AccessRecorder : emu::PortBus::Observer {
  struct Access {
    std::string text;
    bool interruptsEnabled;
    bool playerHooked;
  };
  emu::Machine& machine;
  // Stays zero until a test fills it in after StartPlayer; playerHooked means something only for
  // accesses recorded from then on.
  pc::FarPointer playerEntry{};
  std::vector<Access> accesses;

  explicit AccessRecorder(emu::Machine& m) : machine(m) {}
  void onAccess(bool write, bool word, uint16_t port, uint16_t value) override {
    bool hooked = pc::GetVector(TimerVector) == playerEntry;
    accesses.push_back({gusplay::FormatAccess(write, word, port, value), machine.interruptFlag(), hooked});
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& access : accesses) out.push_back(access.text);
    return out;
  }
};

Module SomeNotes(ModuleFormat format = ModuleFormat::MK) {
  Module module = MakeModule(format, 1);
  for (int row = 0; row < 64; row += 2) SetCell(module, 0, row, 0, Note(428, 1));
  return module;
}

// A player loaded but not yet started, on a machine of its own.
struct Loaded {
  gusplay::PlayerMachine machine;
  explicit Loaded(const Module& module, const emu::Profile& profile = {})
      : machine(0x240, profile) {
    machine.load(WriteModuleFile(module));
  }
  gus::GusPlayer& player() { return machine.player(); }
  emu::Machine& pc() { return machine.machine(); }
};

TEST(PlayerStartStop, StartTakesTheTimerAndStopGivesItBack) {
  Loaded loaded(SomeNotes());
  pc::FarPointer before = pc::GetVector(TimerVector);
  ASSERT_EQ(loaded.pc().pit().channel(0).count, 65536u);
  AccessRecorder recorder(loaded.pc());
  loaded.pc().ports().setObserver(&recorder);

  gus::StartPlayer(loaded.player());
  EXPECT_FALSE(pc::GetVector(TimerVector) == before);
  EXPECT_TRUE(loaded.player().SavedTimerVector == before);
  // 1193 is 04A9 hex, sent low byte first, as the A9 and 04 among the expected writes show.
  EXPECT_EQ(loaded.pc().pit().channel(0).count, 1193u);
  EXPECT_EQ(loaded.player().TickStep, 0x0CCCCCCCu);
  EXPECT_EQ(loaded.player().TickAccumulator, 0u);
  EXPECT_EQ(loaded.player().CallsSinceTick, 20);
  // The old count divided by the new, 65536 / 1193 = 54.9, rounded up: that many calls span one
  // BIOS tick.
  EXPECT_EQ(loaded.player().ChainCountdown, 55);
  EXPECT_EQ(recorder.texts(),
            (std::vector<std::string>{"W8 043 36", "W8 040 A9", "W8 040 04", "W8 240 01"}));

  loaded.pc().advanceBy(100 * gusplay::TicksPerCall);
  recorder.accesses.clear();
  gus::StopPlayer(loaded.player());
  EXPECT_TRUE(pc::GetVector(TimerVector) == before);
  EXPECT_EQ(loaded.pc().pit().channel(0).count, 65536u);
  // A count of 65536 does not fit in 16 bits; the timer takes 0000 for it, hence the two zero
  // bytes.
  std::vector<std::string> expected = {"W8 240 03", "W8 043 36", "W8 040 00", "W8 040 00"};
  // Twenty voices are stopped, from 19 down to 0, although the module has four channels. Each gets
  // 03 in register 00, which halts the voice, and in register 0D, which halts its volume ramp.
  for (int voice = 19; voice >= 0; --voice) {
    char select[16];
    std::snprintf(select, sizeof select, "W8 342 %02X", voice);
    for (std::string line : {std::string(select), std::string("W8 343 00"), std::string("W8 345 03"),
                             std::string("W8 343 0D"), std::string("W8 345 03")})
      expected.push_back(line);
  }
  EXPECT_EQ(recorder.texts(), expected);
  // The recorder is destroyed before the machine, so the bus must let go of the pointer first.
  loaded.pc().ports().setObserver(nullptr);
}

TEST(PlayerStartStop, StartClearsPitchAndVolumeOfTheUsedChannelsOnly) {
  for (auto [format, channels] : {std::pair{ModuleFormat::MK, 4}, std::pair{ModuleFormat::EightChn, 8}}) {
    Loaded loaded(SomeNotes(format));
    // A value to recognise: a record that still holds 33 afterwards was left alone.
    for (auto& channel : loaded.player().channels) channel.frequency = channel.volume = 33;
    gus::StartPlayer(loaded.player());
    for (int n = 0; n < 8; ++n) {
      uint16_t expected = n < channels ? 0 : 33;
      EXPECT_EQ(loaded.player().channels[n].frequency, expected) << channels << " channels, record " << n;
      EXPECT_EQ(loaded.player().channels[n].volume, expected);
    }
    gus::StopPlayer(loaded.player());
  }
}

// An interrupt that falls due while the foreground has interrupts disabled
// is taken when they are enabled again: after all of StartPlayer's work, and
// after StopPlayer has unhooked the handler.
TEST(PlayerStartStop, TheForegroundNeverMeetsTheHandler) {
  Loaded loaded(SomeNotes());
  AccessRecorder recorder(loaded.pc());
  loaded.pc().ports().setObserver(&recorder);
  uint32_t timeOfDay = loaded.pc().timeOfDayTicks();

  // 70000 is more than the BIOS's period of 65536, so a timer interrupt is already waiting when
  // StartPlayer begins.
  pc::DisableInterrupts();
  loaded.pc().advanceBy(70000);  // past the BIOS's next tick
  gus::StartPlayer(loaded.player());
  recorder.playerEntry = pc::GetVector(TimerVector);
  EXPECT_TRUE(loaded.pc().interruptFlag());
  // The pending interrupt reached the player, after the output was switched on.
  ASSERT_GE(recorder.accesses.size(), 5u);
  EXPECT_EQ(recorder.accesses[3].text, "W8 240 01");
  EXPECT_EQ(recorder.accesses[4].text, "W8 020 20");
  for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(recorder.accesses[i].interruptsEnabled);
  // StartPlayer sets 20, and the one waiting interrupt adds 1.
  EXPECT_EQ(loaded.player().CallsSinceTick, 21);

  loaded.pc().advanceBy(200 * gusplay::TicksPerCall);
  uint16_t callsBefore = loaded.player().CallsSinceTick;
  uint32_t chainedBefore = loaded.pc().timeOfDayTicks();
  recorder.accesses.clear();
  pc::DisableInterrupts();
  // One call falls due here and has to wait, so the checks after StopPlayer show which handler
  // took it.
  loaded.pc().advanceBy(gusplay::TicksPerCall);
  gus::StopPlayer(loaded.player());
  // The pending call went to the BIOS's handler, not to the player.
  EXPECT_EQ(loaded.player().CallsSinceTick, callsBefore);
  EXPECT_EQ(loaded.pc().timeOfDayTicks(), chainedBefore + 1);
  for (const auto& access : recorder.accesses) {
    if (access.text == "W8 240 03") {
      EXPECT_FALSE(access.interruptsEnabled);
    }
    // The selected voice is shared state on the card: a handler still hooked could select another
    // one between this write and the register writes that follow.
    if (access.text.rfind("W8 342", 0) == 0) {
      EXPECT_FALSE(access.playerHooked) << access.text;
    }
  }
  EXPECT_GT(loaded.pc().timeOfDayTicks(), timeOfDay);
  loaded.pc().ports().setObserver(nullptr);
}

// Expects a fresh run, since it counts calls from 1. The player passes one call in 55 on to the
// BIOS, so 550 calls move the time of day by 10. The one port write per call is the end of
// interrupt. RowIndex 64 is one past a pattern's last row, 63.
void ExpectSilentClock(PlayerRun& run) {
  uint32_t timeOfDay = run.machine().machine().timeOfDayTicks();
  run.runCalls(550);
  for (uint32_t call = 1; call <= 550; ++call)
    ASSERT_EQ(run.log().callLines(call), std::vector<std::string>{"W8 020 20"}) << "call " << call;
  EXPECT_EQ(run.machine().machine().timeOfDayTicks(), timeOfDay + 10);
  for (const auto& channel : run.player().channels) EXPECT_EQ(channel.period, 0);
  EXPECT_EQ(run.player().RowIndex, 64);
}

TEST(PlayerStartStop, WithoutAFileThePlayerRunsSilent) {
  PlayerRun run(::testing::TempDir() + "no-such-module.mod");
  EXPECT_EQ(run.player().module.LoadError, gus::LoadFileNotOpened);
  ExpectSilentClock(run);
}

TEST(PlayerStartStop, WithoutMemoryForTheSamplesThePlayerRunsSilentAndGivesTheBlockBack) {
  Module module = MakeModule(ModuleFormat::MK, 30);
  for (int p = 0; p < 30; ++p) SetCell(module, p, 0, 0, Note(428, 1));
  emu::Profile small;
  small.memoryKb = 80;  // 30 KB of patterns fit, the 64 KB sample buffer then does not
  Loaded loaded(module, small);
  uint16_t freeBefore = 0;
  {
    // A machine with the same profile and nothing loaded gives the free memory to compare with at
    // the end.
    gusplay::PlayerMachine fresh(0x240, small);
    freeBefore = fresh.machine().dosMemory().largestFree();
  }
  ASSERT_EQ(loaded.player().module.LoadError, gus::LoadNoMemory);
  // The failed load keeps the pattern block; giving it back is left to stop().
  ASSERT_NE(loaded.player().module.PatternBlock, 0);
  gusplay::PortLog log;
  loaded.machine.attachLog(log);
  loaded.machine.start();
  loaded.machine.runCalls(200);
  for (uint32_t call = 1; call <= 200; ++call)
    ASSERT_EQ(log.callLines(call), std::vector<std::string>{"W8 020 20"}) << "call " << call;
  EXPECT_EQ(loaded.player().channels[0].period, 0);
  loaded.machine.stop();
  EXPECT_EQ(loaded.player().module.PatternBlock, 0);
  EXPECT_EQ(loaded.pc().dosMemory().largestFree(), freeBefore);
}

}  // namespace
}  // namespace gustest
