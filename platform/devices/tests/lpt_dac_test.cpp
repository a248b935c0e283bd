/*
 * Drives a DAC on a printer port through the port bus and checks the samples it mixes. Control
 * bits choose which side's latch takes the next data byte, and each render adds the held levels to
 * the buffer.
 */
#include <gtest/gtest.h>

#include "devices/lpt_dac.h"
#include "emu/port_bus.h"

namespace {

using emu::LptDac;

constexpr uint16_t Base = 0x378;

class LptDacOnBus : public ::testing::Test {
 protected:
  LptDacOnBus() { bus.attach(Base, LptDac::PortCount, dac); }
  // The frame starts at zero because render adds to what the buffer holds.
  std::pair<int32_t, int32_t> renderOne() {
    int32_t mix[2] = {0, 0};
    dac.render(mix, 1);
    return {mix[0], mix[1]};
  }
  emu::PortBus bus;
  LptDac dac;
};

TEST_F(LptDacOnBus, RestsSilentAsAnIdlePrinterPort) {
  EXPECT_EQ(renderOne(), std::pair(0, 0));
  EXPECT_EQ(bus.in8(Base + 1), LptDac::StatusIdle);
  EXPECT_EQ(bus.in8(Base + 2), LptDac::ControlAtPowerOn);
}

struct LatchCase {
  uint8_t control;
  uint8_t data;
  int32_t left;
  int32_t right;
  friend void PrintTo(const LatchCase& c, std::ostream* os) {
    *os << "control " << int(c.control) << " data " << int(c.data);
  }
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LptDacLatches : public LptDacOnBus, public ::testing::WithParamInterface<LatchCase> {};

TEST_P(LptDacLatches, DataGoesToTheSelectedLatches) {
  bus.out8(Base + 2, GetParam().control);
  bus.out8(Base, GetParam().data);
  EXPECT_EQ(bus.in8(Base), GetParam().data);
  EXPECT_EQ(renderOne(), std::pair(GetParam().left, GetParam().right));
}

// A latched byte sounds as (data - 80h) x 256, so C0h gives 64 x 256. A side not selected keeps
// its resting 80h, which is 0.
INSTANTIATE_TEST_SUITE_P(
    SelectLines, LptDacLatches,
    ::testing::Values(LatchCase{0x0C, 0xFF, 127 * 256, 127 * 256},  // no line: a mono DAC
                      LatchCase{0x00, 0x00, -128 * 256, -128 * 256},
                      LatchCase{0x0D, 0x00, -128 * 256, 0},          // Strobe: left
                      LatchCase{0x0E, 0xC0, 0, 64 * 256},            // Auto Feed: right
                      LatchCase{0x0F, 0x40, -64 * 256, -64 * 256}));  // both

TEST_F(LptDacOnBus, StereoPairOfWritesHoldsBothSides) {
  bus.out8(Base + 2, LptDac::SelectLeft);
  bus.out8(Base, 0x10);
  bus.out8(Base + 2, LptDac::SelectRight);
  bus.out8(Base, 0xF0);
  // Left is selected again while the data port still holds F0h. Its latch keeps 10h, since a byte
  // is taken on the data write and not on the control write.
  bus.out8(Base + 2, LptDac::ControlAtPowerOn | LptDac::SelectLeft);
  EXPECT_EQ(dac.left(), 0x10);
  EXPECT_EQ(dac.right(), 0xF0);
  // Starting from 1 shows that render adds: left becomes 1 - 28672, right 1 + 28672, the same in
  // all three frames.
  int32_t mix[6] = {1, 1, 1, 1, 1, 1};
  dac.render(mix, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(mix[2 * i], 1 + (0x10 - 0x80) * 256);
    EXPECT_EQ(mix[2 * i + 1], 1 + (0xF0 - 0x80) * 256);
  }
}

}  // namespace
