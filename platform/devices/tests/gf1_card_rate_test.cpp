// The card's own frames, before any resampling, stay exactly what they were
// when the rendering was first checked against the card's behaviour: each case
// programs voices, renders them in blocks of uneven lengths with register
// writes in between, and compares a checksum of every frame.
#include <gtest/gtest.h>

#include <functional>

#include "gf1_test_card.h"

namespace gf1test {
namespace {

// Pseudo-random sample bytes over the first 64 KB and the last bytes before
// the card's 1 MB wraps.
void FillNoise(TestCard& card) {
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return int8_t(state >> 16);
  };
  for (uint32_t address = 0; address < 0x10000; ++address) card.poke(address, next());
  for (uint32_t address = 0xFFF00; address < 0x100000; ++address) card.poke(address, next());
}

struct VoiceSetup {
  uint32_t start, loopStart, end;
  uint8_t control;
  uint16_t frequency, volume;
  uint8_t pan;
};

void Program(TestCard& card, uint8_t voice, const VoiceSetup& setup) {
  card.selectVoice(voice);
  card.write8(0x00, 0x03);
  card.writeAddress(0x02, setup.loopStart);
  card.writeAddress(0x04, setup.end);
  card.writeAddress(0x0A, setup.start);
  card.write16(0x01, setup.frequency);
  card.write16(0x09, setup.volume);
  card.write8(0x0C, setup.pan);
  card.write8(0x0D, 0x03);
  card.write8(0x00, setup.control);
}

void Ramp(TestCard& card, uint8_t voice, uint8_t rate, uint8_t lower, uint8_t upper, uint8_t direction) {
  card.selectVoice(voice);
  card.write8(0x06, rate);
  card.write16(0x07, uint16_t(lower << 8));
  card.write16(0x08, uint16_t(upper << 8));
  card.write8(0x0D, direction);
}

uint64_t Checksum(uint64_t hash, const std::vector<int32_t>& frames) {
  for (int32_t value : frames) {
    hash ^= uint32_t(value);
    hash *= 0x100000001B3ull;
  }
  return hash;
}

struct CardRateCase {
  const char* name;
  std::function<void(TestCard&, int block)> between;  // register writes before each block
  uint64_t checksum;
};

class Gf1CardRate : public ::testing::TestWithParam<CardRateCase> {};

TEST_P(Gf1CardRate, FramesAreUnchanged) {
  const CardRateCase& c = GetParam();
  TestCard card;
  FillNoise(card);
  card.powerUp();
  const size_t blockFrames[] = {1, 30, 31, 7, 500, 2, 31, 4000};
  uint64_t hash = 0xCBF29CE484222325ull;
  for (int block = 0; block < 64; ++block) {
    c.between(card, block);
    std::vector<int32_t> frames(2 * blockFrames[block % 8]);
    card.card.renderCardFrames(frames.data(), frames.size() / 2);
    hash = Checksum(hash, frames);
  }
  EXPECT_EQ(hash, c.checksum) << std::hex << hash;
}

// Looping voices at many steps, from still to the largest, at every pan.
void SteadyLoops(TestCard& card, int block) {
  if (block != 0) return;
  const uint16_t frequencies[] = {0, 2, 276, 1025, 4097, 0xFFFE, 552, 138};
  for (uint8_t voice = 0; voice < 16; ++voice)
    Program(card, voice, {uint32_t(voice * 3000), uint32_t(voice * 3000 + 100), uint32_t(voice * 3000 + 2900),
                          0x08, frequencies[voice % 8], uint16_t(0xC000 + voice * 0x300), uint8_t(voice)});
}

// One-shot voices that end, some restarted, one whose start lies past its end
// and one playing across the top of card memory.
void OneShots(TestCard& card, int block) {
  if (block % 9 != 0) return;
  for (uint8_t voice = 0; voice < 6; ++voice)
    Program(card, voice, {uint32_t(voice * 700 + block), 0, uint32_t(voice * 700 + 650), 0x00,
                          uint16_t(300 + voice * 411 + block), 0xD550, uint8_t(voice * 3)});
  Program(card, 6, {5000, 0, 4000, 0x00, 1024, 0xE000, 9});
  Program(card, 7, {0xFFF80, 0xFFF80, 0xFFFFF, 0x08, 3000, 0xE800, 6});
}

// Note starts and stops the way the player makes them: ramps up and down at
// every rate range, between notes, while the voices play.
void Ramps(TestCard& card, int block) {
  if (block == 0)
    for (uint8_t voice = 0; voice < 8; ++voice)
      Program(card, voice, {uint32_t(voice * 5000), uint32_t(voice * 5000), uint32_t(voice * 5000 + 4000),
                            0x08, uint16_t(500 + voice * 97), 0x4E20, uint8_t(15 - voice)});
  const uint8_t rates[] = {0x3F, 0x05, 0x48, 0x81, 0xC2, 0x3F, 0x10, 0x7F};
  for (uint8_t voice = 0; voice < 8; ++voice) {
    bool up = ((block + voice) % 4) < 2;
    if ((block + voice) % 2 == 0) Ramp(card, voice, rates[voice], 0x4E, 0xDF, up ? 0x00 : 0x40);
  }
}

// Sums past 16 bits are clamped; the line output mutes, reset silences, and
// the number of active voices changes the rate and which voices sound.
void LoudAndSwitched(TestCard& card, int block) {
  if (block == 0)
    for (uint8_t voice = 0; voice < 24; ++voice)
      Program(card, voice, {uint32_t(voice * 2000), uint32_t(voice * 2000), uint32_t(voice * 2000 + 1999), 0x08,
                            uint16_t(1024 + voice * 64), 0xFFF0, uint8_t(voice % 2 ? 15 : 0)});
  if (block == 10) card.bus.out8(Base, 0x03);  // line output off
  if (block == 14) card.bus.out8(Base, 0x01);
  if (block == 20) card.write8(0x0E, 0xCD);  // 14 voices
  if (block == 30) card.write8(0x0E, 0xDF);  // 32 voices
  if (block == 40) card.write8(0x4C, 0x00);  // held in reset
  if (block == 44) card.powerUp();
  if (block == 46)
    for (uint8_t voice = 0; voice < 4; ++voice)
      Program(card, voice, {0, 0, 0x8000, 0x08, 2048, 0xFFF0, 0});
}

INSTANTIATE_TEST_SUITE_P(
    Programs, Gf1CardRate,
    ::testing::Values(CardRateCase{"SteadyLoops", SteadyLoops, 0x1864191768023845ull},
                      CardRateCase{"OneShots", OneShots, 0xe022b3365eb3222cull},
                      CardRateCase{"Ramps", Ramps, 0xba413154a63e8564ull},
                      CardRateCase{"LoudAndSwitched", LoudAndSwitched, 0xae13735b2c535c5dull}),
    [](const ::testing::TestParamInfo<CardRateCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gf1test
