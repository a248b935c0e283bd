/*
 * Drives the mouse driver from both sides: host events go in through machine.mouse(), and the
 * program's view comes out through the pc::mouse calls. The tests cover how positions are limited,
 * when a host move takes effect, and how button presses last until they are read. Order matters in
 * them, because a video mode change replaces the ranges set before it.
 */
#include <gtest/gtest.h>

#include "emu/machine.h"
#include "pc/pc.h"

namespace {

TEST(MouseDriver, KeepsThePointerInsideItsRanges) {
  emu::Machine machine;
  emu::BindScope bind(machine);
  pc::bios::SetVideoMode(0x13);
  EXPECT_EQ(pc::mouse::Reset(), 0xFFFF);
  pc::mouse::SetPosition(165, 120);
  pc::mouse::SetHorizontalRange(0, 310);
  pc::mouse::SetVerticalRange(0, 140);
  struct Move {
    int hostX, hostY;
    uint16_t x, y;
  };
  // Each axis is limited separately: host position 319, 199 reads as 310, 140, while -40, 500
  // reads as 0, 140.
  for (Move m : {Move{100, 50, 100, 50}, Move{319, 199, 310, 140}, Move{-40, 500, 0, 140},
                 Move{2000, -3, 310, 0}, Move{310, 140, 310, 140}}) {
    machine.mouse().hostMoved(m.hostX, m.hostY);
    auto state = pc::mouse::Read();
    EXPECT_EQ(state.x, m.x) << m.hostX;
    EXPECT_EQ(state.y, m.y) << m.hostY;
  }
}

TEST(MouseDriver, SetPositionHoldsUntilTheMouseMoves) {
  emu::Machine machine;
  emu::BindScope bind(machine);
  pc::bios::SetVideoMode(0x13);
  pc::mouse::Reset();
  machine.mouse().hostMoved(10, 10);
  // The host move to 10, 10 is still waiting, so the first read returns it over the position set
  // here. Once it is used up, the second SetPosition holds.
  pc::mouse::SetPosition(165, 120);  // a move not yet read still comes later
  EXPECT_EQ(pc::mouse::Read().x, 10);
  pc::mouse::SetPosition(165, 120);
  EXPECT_EQ(pc::mouse::Read().x, 165);
  EXPECT_EQ(pc::mouse::Read().y, 120);
  machine.mouse().hostButtons(5);
  EXPECT_EQ(pc::mouse::Read().buttons, 5);
}

TEST(MouseDriver, AQuickPressIsReportedOnce) {
  emu::Machine machine;
  emu::BindScope bind(machine);
  pc::mouse::Reset();
  machine.mouse().hostButtons(1);
  // The release arrives before any read, yet the press must still be seen: the first read gives 1,
  // the next 0.
  machine.mouse().hostButtons(0);
  EXPECT_EQ(pc::mouse::Read().buttons, 1);
  EXPECT_EQ(pc::mouse::Read().buttons, 0);
  machine.mouse().hostButtons(2);
  EXPECT_EQ(pc::mouse::Read().buttons, 2);
  EXPECT_EQ(pc::mouse::Read().buttons, 2);  // still held
}

TEST(MouseDriver, VideoModeChangeResetsTheRanges) {
  emu::Machine machine;
  emu::BindScope bind(machine);
  pc::mouse::Reset();
  pc::mouse::SetHorizontalRange(0, 310);
  pc::mouse::SetVerticalRange(0, 140);
  // The mode set comes after the ranges and puts back the full 320 by 200 screen, so 310 and 140
  // no longer limit the pointer.
  pc::bios::SetVideoMode(0x13);
  EXPECT_EQ(machine.mouse().maxX(), 319);
  EXPECT_EQ(machine.mouse().maxY(), 199);
  machine.mouse().hostMoved(319, 199);
  EXPECT_EQ(pc::mouse::Read().x, 319);
}

TEST(MouseDriver, AbsentDriverAnswersNothing) {
  emu::Profile profile;
  profile.mouse = false;
  emu::Machine machine(profile);
  emu::BindScope bind(machine);
  // Reset answers FFFFh when a driver is present, so 0 tells a program there is none.
  EXPECT_EQ(pc::mouse::Reset(), 0);
}

}  // namespace
