// The voice stage through the register writes it makes, decoded from the
// port log into "v0 0D=03" (voice, register, value), "v0 8A?" (a read) and
// "delay" (the six settling reads).
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "player_modules.h"

namespace gustest {
namespace {

// Plays one-pattern modules on the emulated card and checks the register writes that a given timer
// call makes. RunToRow returns the call of a row's row tick, and the voice work follows at fixed
// distances: the ramp down to silence at tick + 4, the voice pass at tick + 5. VoiceWrites takes
// the log lines of such a call, has RegisterWrites decode them and keeps those of one voice in
// their order. Where whole lists are compared, an extra, missing or reordered write fails the
// test.
constexpr uint16_t Base = 0x240;

// Voice and register are remembered from line to line, because a data write on port 344 or 345
// names neither: W8 342 00, W8 343 0D, W8 345 03 become v0 0D=03. Both start at 0, so data written
// before a selection would be counted for voice 0, register 00.
std::vector<std::string> RegisterWrites(const std::vector<std::string>& lines) {
  std::vector<std::string> writes;
  unsigned voice = 0, reg = 0, settleReads = 0;
  for (const std::string& line : lines) {
    std::istringstream fields(line);
    std::string kind;
    unsigned port, value;
    fields >> kind >> std::hex >> port >> value;
    char text[32];
    if (port == Base + 0x102) {
      voice = value;
    } else if (port == Base + 0x103) {
      reg = value;
    } else if (kind[0] == 'W' && (port == Base + 0x104 || port == Base + 0x105)) {
      std::snprintf(text, sizeof text, kind == "W16" ? "v%u %02X=%04X" : "v%u %02X=%02X", voice, reg,
                    value);
      writes.push_back(text);
    } else if (kind[0] == 'R' && port == Base + 0x104) {
      std::snprintf(text, sizeof text, "v%u %02X?", voice, reg);
      writes.push_back(text);
    } else if (kind == "R8" && port == Base && ++settleReads % 6 == 0) {
      // One delay stands for six reads, counted over the whole list, so fewer than six left at the
      // end add nothing.
      writes.push_back("delay");
    }
  }
  return writes;
}

// The writes of one call that address voice n.
std::vector<std::string> VoiceWrites(PlayerRun& run, uint32_t call, unsigned voice) {
  std::vector<std::string> all = RegisterWrites(run.log().callLines(call)), mine;
  // The blank at the end keeps v1 from matching v10.
  std::string prefix = "v" + std::to_string(voice) + " ";
  bool lastWasMine = false;
  for (const std::string& write : all) {
    // A delay names no voice, so it goes with the write before it.
    if (write == "delay" ? lastWasMine : write.rfind(prefix, 0) == 0) {
      mine.push_back(write);
      lastWasMine = true;
    } else {
      lastWasMine = false;
    }
  }
  return mine;
}

// The two writes of a voice address pair whose high register is `high`.
std::vector<std::string> AddressWrites(unsigned high, uint32_t address) {
  // The bits above the low seven go to the first register, the low seven to the top of the next
  // one. 22000 = 171 * 128 + 112 gives 00AB and E000.
  char first[16], second[16];
  std::snprintf(first, sizeof first, "v0 %02X=%04X", high, unsigned(address >> 7));
  std::snprintf(second, sizeof second, "v0 %02X=%04X", high + 1, unsigned((address & 0x7F) << 9));
  return {first, second};
}

// Runs to row `row`'s row tick at speed 6; returns that tick's call.
uint32_t RunToRow(PlayerRun& run, int row) {
  uint32_t call = 0;
  // Row 0 needs one tick and each further row six more, so row 1 takes seven. The count holds for
  // a fresh run that keeps speed 6.
  for (int tick = 0; tick <= row * 6; ++tick) call = run.runToNextTick();
  // Takes the log up to tick + 5, the last call the tests look at.
  run.runCalls(5);
  return call;
}

// Registers 07 and 08 hold the lower and upper bound of a volume ramp, and 0D controls it, with 40
// for downwards. 4E20 is silence and D550 is volume 40. The ramp at tick + 4 lets the jump to the
// sample's start at tick + 5 happen unheard. There 00=03 stops the voice, the position is moved,
// the ramp up is set, and 00=00 starts the voice last, when the rest is in place.
TEST(VoiceStage, ANoteStartRampsDownThenRestartsTheVoiceFromSilence) {
  Module module = MakeModule(ModuleFormat::MK, 1, {{1000, 40}});
  SetCell(module, 0, 0, 0, Note(428, 1));
  SetCell(module, 0, 1, 0, Note(428, 1));
  PlayerRun run(module);
  uint32_t tick = RunToRow(run, 1);
  EXPECT_EQ(VoiceWrites(run, tick + 4, 0),
            (std::vector<std::string>{"v0 0D=03", "v0 07=4E20", "v0 08=D550", "v0 0D=40"}));
  // The same sample as before: neither end nor loop start is written.
  EXPECT_EQ(VoiceWrites(run, tick + 5, 0),
            (std::vector<std::string>{"v0 00=03", "delay", "v0 0A=0000", "v0 0B=0000", "delay",
                                      "v0 0D=03", "v0 07=4E20", "v0 08=D550", "v0 0D=00",
                                      "v0 01=0114", "v0 00=00", "delay"}));
}

TEST(VoiceStage, TheFirstNoteOfASampleSetsItsEndAndLoopStart) {
  // Sample 1: 1000 bytes at card address 0; sample 2 loops from byte 200 to 1000 at 1001.
  Module module = MakeModule(ModuleFormat::MK, 1, {{1000, 64}, {1000, 64, 0, 100, 400}});
  SetCell(module, 0, 0, 0, Note(428, 2));
  PlayerRun run(module);
  uint32_t tick = RunToRow(run, 0);
  // Sample 2 starts at 1001 = 7 * 128 + 105, written as 0007 and D200. Its end is 1001 + 1000 =
  // 2001 = 15 * 128 + 81, written as 000F and A200. The closing 00=08 starts the voice with
  // looping on.
  EXPECT_EQ(VoiceWrites(run, tick + 5, 0),
            (std::vector<std::string>{"v0 00=03", "delay", "v0 0A=0007", "v0 0B=D200", "delay",
                                      "v0 04=000F", "v0 05=A200", "v0 02=0009", "v0 03=6200",
                                      "v0 00=03", "v0 0D=03", "v0 07=4E20", "v0 08=DF80",
                                      "v0 0D=00", "v0 01=0114", "v0 00=08", "delay"}))
      << "loop start 1001 + 200 = 1201 = 9 * 128 + 49";
}

TEST(VoiceStage, ASampleWithoutANoteGoesOnAtTheSameDistanceInTheNewSample) {
  // The old sample is long enough to be past byte 2000 after two rows.
  Module module = MakeModule(ModuleFormat::MK, 1, {{20000, 64}, {2000, 64}});
  SetCell(module, 0, 0, 0, Note(214, 1));
  SetCell(module, 0, 2, 0, Note(0, 2));
  PlayerRun run(module);
  uint32_t tick = RunToRow(run, 2);
  std::vector<std::string> lines = run.log().callLines(tick + 5);
  // The play position the card answered: high word, then low word.
  std::vector<uint16_t> reads;
  for (const std::string& line : lines)
    if (line.rfind("R16 344 ", 0) == 0) reads.push_back(uint16_t(std::stoul(line.substr(8), nullptr, 16)));
  ASSERT_EQ(reads.size(), 2u);
  // Undoes the split made in AddressWrites; the lower nine bits of the low word are a fraction of
  // a byte and are dropped.
  uint16_t position = uint16_t(reads[0] << 7 | ((reads[1] >> 9) & 0x7F));
  ASSERT_GE(position, 2000) << "the old sample has played past the new one's length";
  // Sample 2 lies at 20001: the voice continues at its byte 1999.
  std::vector<std::string> expected = {"v0 8A?", "v0 8B?"};
  // The distance is held at the new sample's last byte; 2000 or more would put the voice past its
  // end.
  for (std::string write : AddressWrites(0x0A, 20001 + 1999)) expected.push_back(write);
  expected.push_back("delay");
  for (std::string write : AddressWrites(0x04, 20001 + 2000)) expected.push_back(write);
  for (std::string write : AddressWrites(0x02, 20001)) expected.push_back(write);
  expected.push_back("v0 00=00");
  expected.push_back("delay");
  std::vector<std::string> writes = VoiceWrites(run, tick + 5, 0);
  // Checked first because the range below must not run past the list. The writes after the restart
  // are left open.
  ASSERT_GE(writes.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(writes.begin(), writes.begin() + long(expected.size())), expected);
}

// A first sample without a note has no old sample to measure from and
// nothing playing: the voice is pointed at the sample and stays stopped.
TEST(VoiceStage, AFirstSampleWithoutANoteLeavesTheVoiceStopped) {
  Module module = MakeModule(ModuleFormat::MK, 1, {{2000, 64}});
  SetCell(module, 0, 0, 0, Note(0, 1));
  PlayerRun run(module);
  uint32_t tick = RunToRow(run, 0);
  // Position 0, end 2000 and loop start 0 are set, then 00=03 keeps the voice halted. The volume
  // is still ramped up to DF80, but the frequency is 0000, as no note has given the channel a
  // period.
  std::vector<std::string> expected = AddressWrites(0x0A, 0);
  expected.push_back("delay");
  for (std::string write : AddressWrites(0x04, 2000)) expected.push_back(write);
  for (std::string write : AddressWrites(0x02, 0)) expected.push_back(write);
  for (std::string write : {"v0 00=03", "delay", "v0 0D=03", "v0 07=4E20", "v0 08=DF80", "v0 0D=00",
                            "v0 01=0000"})
    expected.push_back(write);
  EXPECT_EQ(VoiceWrites(run, tick + 5, 0), expected);
}

TEST(VoiceStage, AnOffsetGivenWithTheSampleWins) {
  Module module = MakeModule(ModuleFormat::MK, 1, {{20000, 64}, {2000, 64}});
  SetCell(module, 0, 0, 0, Note(214, 1));
  SetCell(module, 0, 2, 0, Note(0, 2, 9, 0x04));
  PlayerRun run(module);
  uint32_t tick = RunToRow(run, 2);
  std::vector<std::string> writes = VoiceWrites(run, tick + 5, 0);
  ASSERT_GE(writes.size(), 4u);
  // Entries 2 and 3 hold the new position. Parameter 04 means 4 * 256 = 1024 bytes into sample 2,
  // whatever distance was reached in sample 1.
  EXPECT_EQ(std::vector<std::string>(writes.begin() + 2, writes.begin() + 4),
            AddressWrites(0x0A, 20001 + 1024));
}

TEST(VoiceStage, TheSameSampleWithAnOffsetButNoNoteMovesNothing) {
  Module module = MakeModule(ModuleFormat::MK, 1, {{20000, 40}});
  SetCell(module, 0, 0, 0, Note(214, 1, 0xC, 0x20));
  SetCell(module, 0, 1, 0, Note(0, 1, 9, 0x04));
  PlayerRun run(module);
  uint32_t tick = RunToRow(run, 1);
  // The position is not going to move, so there is no ramp down to silence beforehand.
  EXPECT_TRUE(VoiceWrites(run, tick + 4, 0).empty());
  // Only the volume goes to the sample's: from 32 to 40.
  EXPECT_EQ(VoiceWrites(run, tick + 5, 0),
            (std::vector<std::string>{"v0 0D=03", "v0 07=D1A0", "v0 08=D550", "v0 0D=00",
                                      "v0 01=0228"}));
}

TEST(VoiceStage, AnOffsetWithoutSampleOrNoteMovesThePlayingVoice) {
  Module module = MakeModule(ModuleFormat::MK, 1, {{20000, 40}});
  SetCell(module, 0, 0, 0, Note(214, 1));
  SetCell(module, 0, 1, 0, Command(9, 0x04));
  PlayerRun run(module);
  uint32_t tick = RunToRow(run, 1);
  EXPECT_EQ(VoiceWrites(run, tick + 4, 0),
            (std::vector<std::string>{"v0 0D=03", "v0 07=4E20", "v0 08=D550", "v0 0D=40"}));
  // 4 * 256 = 1024 = 8 * 128, written as 0008 and 0000. Register 00 is not written: the voice
  // keeps running and is moved while the ramp holds it silent.
  EXPECT_EQ(VoiceWrites(run, tick + 5, 0),
            (std::vector<std::string>{"v0 0A=0008", "v0 0B=0000", "delay", "v0 0D=03",
                                      "v0 07=4E20", "v0 08=D550", "v0 0D=00", "v0 01=0228"}));
}

struct VolumeCase {
  std::string name;
  ModuleFormat format;
  Cell first, second;  // the second row's first effect tick is looked at
  std::vector<std::string> expected;
};

class VoiceStageVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(VoiceStageVolume, TheVoicePassRampsFromTheTicksStartVolume) {
  Module module = MakeModule(GetParam().format, 1, {{1000, 40}});
  SetCell(module, 0, 0, 0, GetParam().first);
  SetCell(module, 0, 1, 0, GetParam().second);
  PlayerRun run(module);
  RunToRow(run, 1);
  // The tick after the row tick is the first on which a slide takes a step.
  uint32_t tick = run.runToNextTick();
  run.runCalls(5);
  EXPECT_EQ(VoiceWrites(run, tick + 4, 0), std::vector<std::string>{});
  EXPECT_EQ(VoiceWrites(run, tick + 5, 0), GetParam().expected);
}

// A04 takes volume 40 to 36, a ramp from D550 down to D380. A10 takes it to 41, which is D5C0:
// ramp bounds carry only the high byte, D5 at both ends, so the value goes straight to register
// 09. Silence cannot slide lower and is written as 4E20 again.
INSTANTIATE_TEST_SUITE_P(
    Ramps, VoiceStageVolume,
    ::testing::Values(
        VolumeCase{"SlideDownFallsByRamp", ModuleFormat::MK, Note(428, 1), Command(0xA, 0x04),
                   {"v0 0D=03", "v0 07=D380", "v0 08=D550", "v0 0D=40", "v0 01=0114"}},
        VolumeCase{"SameHighByteIsWrittenDirectly", ModuleFormat::MK, Note(428, 1),
                   Command(0xA, 0x10), {"v0 0D=03", "v0 09=D5C0", "v0 01=0114"}},
        VolumeCase{"SilenceStaysSilence", ModuleFormat::MK, Note(428, 1, 0xC, 0),
                   Command(0xA, 0x01), {"v0 0D=03", "v0 09=4E20", "v0 01=0114"}},
        // Volume 63 at scale 48 is index 47, at scale 32 index 32.
        VolumeCase{"SixChannelsScale48", ModuleFormat::SixChn, Note(428, 1, 0xC, 0x3F),
                   Command(0xA, 0x00), {"v0 0D=03", "v0 09=D890", "v0 01=0114"}},
        VolumeCase{"EightChannelsScale32", ModuleFormat::EightChn, Note(428, 1, 0xC, 0x3F),
                   Command(0xA, 0x00), {"v0 0D=03", "v0 09=D1A0", "v0 01=0114"}}),
    [](const auto& info) { return info.param.name; });

struct UsedVoicesCase {
  ModuleFormat format;
  uint16_t channels;
};

class VoiceStageVoices : public ::testing::TestWithParam<UsedVoicesCase> {};

TEST_P(VoiceStageVoices, OnlyTheModulesChannelsAreTouched) {
  Module module = MakeModule(GetParam().format, 1);
  // A note with an offset in each cell gives the voice of each module channel work on each row.
  // The sets compared below must then be equal, so a voice left out fails as much as one too many.
  for (int row = 0; row < 64; ++row)
    for (int channel = 0; channel < module.channels(); ++channel)
      SetCell(module, 0, row, channel, Note(428, 1, 9, 0x01));
  PlayerRun run(module);
  run.runCalls(500);
  std::set<std::string> selected;
  for (const std::string& line : run.log().lines())
    if (line.rfind("W8 342 ", 0) == 0) selected.insert(line.substr(7));
  std::set<std::string> expected;
  char voice[8];
  for (unsigned n = 0; n < GetParam().channels; ++n) {
    std::snprintf(voice, sizeof voice, "%02X", n);
    expected.insert(voice);
  }
  EXPECT_EQ(selected, expected);
  // The voice pass leaves the call count at 2 to the power of the channels.
  RunToRow(run, 6);
  EXPECT_EQ(run.player().CallsSinceTick, (1u << GetParam().channels) + 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, VoiceStageVoices,
                         ::testing::Values(UsedVoicesCase{ModuleFormat::MK, 4},
                                           UsedVoicesCase{ModuleFormat::SixChn, 6},
                                           UsedVoicesCase{ModuleFormat::EightChn, 8}),
                         [](const auto& info) { return std::to_string(info.param.channels) + "Channels"; });

}  // namespace
}  // namespace gustest
