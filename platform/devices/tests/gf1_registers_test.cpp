// Registers read back what they hold; card memory is written and read through
// the address registers and P+107h.
#include <gtest/gtest.h>

#include "gf1_test_card.h"

namespace gf1test {
namespace {

// One register of a voice, the value written to it and the value expected back. A byte register
// gets only the low eight bits of value.
struct RegisterCase {
  uint8_t reg;
  bool word;       // written and read as a word at P+104h, else a byte at P+105h
  uint16_t value;
  uint16_t readBack;
};

class Gf1Register : public ::testing::TestWithParam<RegisterCase> {};

TEST_P(Gf1Register, ReadsBackThroughItsNumberPlus80h) {
  const RegisterCase& c = GetParam();
  TestCard card;
  card.selectVoice(5);
  if (c.word) card.write16(c.reg, c.value);
  else card.write8(c.reg, uint8_t(c.value));
  uint16_t got = c.word ? card.read16(uint8_t(c.reg | 0x80)) : card.read8(uint8_t(c.reg | 0x80));
  EXPECT_EQ(got, c.readBack);
  // Another voice keeps its own register.
  card.selectVoice(6);
  // Voice 6 was never written, so this holds only while each case's value differs from what an
  // untouched voice reads; a new case must keep to that.
  uint16_t other = c.word ? card.read16(uint8_t(c.reg | 0x80)) : card.read8(uint8_t(c.reg | 0x80));
  EXPECT_NE(other, c.readBack);
}

INSTANTIATE_TEST_SUITE_P(
    VoiceRegisters, Gf1Register,
    ::testing::Values(RegisterCase{0x00, false, 0x08, 0x08}, RegisterCase{0x01, true, 0x1234, 0x1234},
                      RegisterCase{0x02, true, 0x0246, 0x0246}, RegisterCase{0x03, true, 0x8A00, 0x8A00},
                      RegisterCase{0x04, true, 0x1FFF, 0x1FFF}, RegisterCase{0x05, true, 0xFE00, 0xFE00},
                      RegisterCase{0x06, false, 0x3F, 0x3F}, RegisterCase{0x07, false, 0x4E, 0x4E},
                      RegisterCase{0x08, false, 0xD5, 0xD5}, RegisterCase{0x09, true, 0xD550, 0xD550},
                      RegisterCase{0x0A, true, 0x0123, 0x0123}, RegisterCase{0x0B, true, 0x4600, 0x4600},
                      RegisterCase{0x0C, false, 0x09, 0x09}, RegisterCase{0x0D, false, 0x40, 0x40}));

// The word's high byte lands on P+105h, the port a byte register is written through, so D550h
// leaves D5h and the 50h is dropped.
TEST(Gf1Registers, EightBitRegisterWrittenAsAWordTakesItsHighByte) {
  TestCard card;
  card.selectVoice(0);
  card.write16(0x07, 0xD550);
  card.write16(0x08, 0x4E20);
  EXPECT_EQ(card.read8(0x87), 0xD5);
  EXPECT_EQ(card.read8(0x88), 0x4E);
}

TEST(Gf1Registers, ByteAtP104hWaitsForTheHighByteAtP105h) {
  TestCard card;
  card.selectVoice(2);
  card.bus.out8(Base + 0x103, 0x01);
  card.bus.out8(Base + 0x104, 0x34);
  card.bus.out8(Base + 0x105, 0x12);
  EXPECT_EQ(card.read16(0x81), 0x1234);
}

TEST(Gf1Registers, PlayPositionReadsBackInTheVoiceAddressFormat) {
  TestCard card;
  card.selectVoice(0);
  // The high register takes the address shifted right by 7, 12345h >> 7 = 246h; the low one takes
  // the remaining seven bits, 45h << 9 = 8A00h.
  card.writeAddress(0x0A, 0x12345);
  uint16_t high = card.read16(0x8A);
  uint16_t low = card.read16(0x8B);
  EXPECT_EQ(high, 0x0246);
  EXPECT_EQ(low, 0x8A00);
  // Joining the halves gives 12345h again, and the cast to 16 bits leaves 2345h.
  EXPECT_EQ(uint16_t((high << 7) | ((low >> 9) & 0x7F)), 0x2345);
}

TEST(Gf1Registers, ActiveVoicesSetTheCardsFrameRate) {
  TestCard card;
  // The low five bits hold the number of voices less one: 13h gives 20, 1Fh gives 32, and 05h
  // would give 6, which is raised to 14.
  card.write8(0x0E, 0xD3);
  EXPECT_EQ(card.card.activeVoices(), 20);
  card.write8(0x0E, 0xDF);
  EXPECT_EQ(card.card.activeVoices(), 32);
  card.write8(0x0E, 0xC5);  // below 14 the card still serves 14
  EXPECT_EQ(card.card.activeVoices(), 14);
}

TEST(Gf1Memory, BytesGoWhereTheAddressRegistersPoint) {
  TestCard card;
  // Both ends of the 20-bit range, and the two sides of the step where the high address register
  // goes from 0 to 1.
  const uint32_t addresses[] = {0x00000, 0x0FFFF, 0x10000, 0x12345, 0xFFFFF};
  for (uint32_t address : addresses) card.poke(address, int8_t(address * 7 + 1));
  for (uint32_t address : addresses) {
    EXPECT_EQ(card.card.memory(address), uint8_t(address * 7 + 1)) << address;
    // The last poke left the address registers at FFFFFh, so they are set again before each read
    // through P+107h.
    card.write16(0x43, uint16_t(address));
    card.write8(0x44, uint8_t(address >> 16));
    EXPECT_EQ(card.bus.in8(Base + 0x107), uint8_t(address * 7 + 1)) << address;
  }
  EXPECT_EQ(card.card.memory(0x00001), 0);
}

// Only the high part is rewritten between the two bytes. The second one landing at 22345h also
// shows that a write to P+107h does not advance the address.
TEST(Gf1Memory, HighAddressRegisterKeepsTheLowWord) {
  TestCard card;
  card.write16(0x43, 0x2345);
  card.write8(0x44, 0x01);
  card.bus.out8(Base + 0x107, 0x5A);
  card.write8(0x44, 0x02);
  card.bus.out8(Base + 0x107, 0xA5);
  EXPECT_EQ(card.card.memory(0x12345), 0x5A);
  EXPECT_EQ(card.card.memory(0x22345), 0xA5);
}

}  // namespace
}  // namespace gf1test
