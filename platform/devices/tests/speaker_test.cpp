/*
 * Checks the sound of the PC speaker, which follows the output of timer channel 2 and the two low
 * bits of port 61h. The tests program the timer through its ports, advance machine time and
 * examine the recorded frames for silence, pitch, average level or exact equality. Recording must
 * be on before time advances. The last test asks the timer itself for its output at chosen
 * moments, without any sound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "devices/speaker.h"
#include "tone_level.h"

namespace {

using emu::Speaker;

constexpr uint16_t TimerControl = 0x43;
constexpr uint16_t Timer2 = 0x42;
constexpr uint16_t SystemPort = 0x61;

// The machine is declared first because the binding and the speaker are built on it; they are also
// destroyed before it.
class SpeakerOnMachine : public ::testing::Test {
 protected:
  SpeakerOnMachine() { machine.addSoundSource(speaker); }
  // Returns interleaved left and right samples, two per frame, and takes the available frames out
  // of the machine, so consecutive calls give consecutive sound.
  std::vector<int16_t> record(emu::Ticks ticks) {
    machine.setSoundRecording(true);
    machine.advanceBy(ticks);
    std::vector<int16_t> sound(machine.soundFramesAvailable() * 2);
    machine.takeSound(sound.data(), sound.size() / 2);
    return sound;
  }
  emu::Machine machine;
  emu::BindScope bind{machine};
  Speaker speaker{machine};
};

TEST_F(SpeakerOnMachine, RestsWhileDisconnected) {
  machine.ports().out8(TimerControl, 0xB6);  // channel 2, square wave
  machine.ports().out8(Timer2, 0x00);
  // Low byte, then high byte: the count is 0400h, or 1024 clocks. The timer really runs, so only
  // the missing connection keeps the samples at zero.
  machine.ports().out8(Timer2, 0x04);
  machine.ports().out8(SystemPort, 0x01);  // gate open, speaker not connected
  for (int16_t sample : record(emu::PitClockHz / 10)) EXPECT_EQ(sample, 0);
}

TEST_F(SpeakerOnMachine, SquareWaveBeepsAtItsFrequency) {
  // 1193 is 04A9h, written below as A9h and then 04h.
  constexpr uint16_t Count = 1193;  // about 1000 Hz
  machine.ports().out8(TimerControl, 0xB6);
  machine.ports().out8(Timer2, uint8_t(Count));
  machine.ports().out8(Timer2, uint8_t(Count >> 8));
  machine.ports().out8(SystemPort, 0x03);
  std::vector<int16_t> sound = record(emu::PitClockHz / 2);
  double tone = device_test::ToneLevel(sound, 0, emu::OutputRateHz, double(emu::PitClockHz) / Count);
  // A square wave has only odd harmonics, here near 1000 and 3000 Hz, so the band around 1500 Hz
  // should be almost empty.
  double off = device_test::ToneLevel(sound, 0, emu::OutputRateHz, 1500);
  EXPECT_GT(tone, Speaker::Amplitude);  // a square wave's fundamental: 4/pi of its height
  EXPECT_LT(off, Speaker::Amplitude / 50.0);
  for (size_t i = 0; i < sound.size(); i += 2) EXPECT_EQ(sound[i], sound[i + 1]);
}

// One-shot pulses, one per sample period, as a program playing samples
// writes them: the average level follows the pulse width.
TEST_F(SpeakerOnMachine, PulseWidthSetsTheLevel) {
  // 1193182 / 27 is about 44.2 kHz, close to the output rate, so a stretch yields one or two
  // frames.
  constexpr emu::Ticks Period = 27;
  // Channel 2 takes a low byte only, in one-shot mode, so the single write in the loop starts a
  // pulse.
  machine.ports().out8(TimerControl, 0x90);
  machine.ports().out8(SystemPort, 0x03);
  for (uint8_t lowClocks : {1, 7, 14, 20, 27}) {
    std::vector<int16_t> sound;
    for (int sample = 0; sample < 2000; ++sample) {
      machine.ports().out8(Timer2, lowClocks);
      std::vector<int16_t> part = record(Period);
      sound.insert(sound.end(), part.begin(), part.end());
    }
    double mean = std::accumulate(sound.begin(), sound.end(), 0.0) / double(sound.size());
    // The output is low for the pulse and high for the rest. With 7 clocks low this is (2 * 20 -
    // 27) / 27, about 0.48 of the amplitude. The subtraction is unsigned, so a width must not
    // exceed the period.
    double expected = Speaker::Amplitude * (2.0 * double(Period - lowClocks) - Period) / Period;
    EXPECT_NEAR(mean, expected, Speaker::Amplitude * 0.08) << int(lowClocks) << " clocks low";
  }
}

// A disconnected speaker rests and is not asked for frames; connected again
// between stretches shorter than a frame, at each point of a frame, it
// sounds as one kept awake by a write to port 61h before every stretch.
std::vector<int16_t> BeepAfterRest(int restStretches, bool keptAwake) {
  emu::Machine machine;
  emu::BindScope bind(machine);
  Speaker speaker(machine);
  machine.addSoundSource(speaker);
  machine.setSoundRecording(true);
  auto run = [&](int stretches) {
    for (int i = 0; i < stretches; ++i) {
      // Writes back the value just read, so the port's setting stays the same.
      if (keptAwake) machine.ports().out8(SystemPort, machine.ports().in8(SystemPort));
      // A frame lasts about 24.9 clocks, so 7 clocks often complete none.
      machine.advanceBy(7);
    }
  };
  run(restStretches);
  machine.ports().out8(TimerControl, 0xB6);  // channel 2, square wave
  machine.ports().out8(Timer2, 0x40);
  machine.ports().out8(Timer2, 0x00);
  machine.ports().out8(SystemPort, 0x03);
  run(400);
  std::vector<int16_t> sound(machine.soundFramesAvailable() * 2);
  machine.takeSound(sound.data(), sound.size() / 2);
  return sound;
}

TEST(SpeakerAtRest, WakesAsIfAskedAtEveryStretch) {
  // The rests last 2100, 2107, 2114 and 2121 clocks, which from power-on end about 12, 19, 1 and 8
  // clocks into a frame.
  for (int rest = 300; rest < 304; ++rest) {
    std::vector<int16_t> rested = BeepAfterRest(rest, false);
    EXPECT_EQ(rested, BeepAfterRest(rest, true)) << rest << " stretches at rest";
    // Two silent recordings would be equal too, so some sample must differ from zero.
    EXPECT_NE(std::count(rested.begin(), rested.end(), 0), std::ptrdiff_t(rested.size())) << "it beeps";
  }
}

TEST(TimerChannel2, OutputAtAGivenTime) {
  emu::Machine machine;
  emu::BindScope bind(machine);
  // With a start away from zero, an answer that ignored the start time would be wrong.
  machine.advanceBy(1000);
  machine.ports().out8(TimerControl, 0x90);  // channel 2, low byte, one-shot
  machine.ports().out8(Timer2, 10);
  emu::Ticks start = machine.now();
  const emu::Pit::Channel& channel = machine.pit().channel(2);
  // The moment is an argument, so later times can be asked about while the machine stands still. A
  // count of 10 keeps the output low for clocks 0 to 9.
  EXPECT_FALSE(emu::Pit::outputAt(channel, start, true));
  EXPECT_FALSE(emu::Pit::outputAt(channel, start + 9, true));
  EXPECT_TRUE(emu::Pit::outputAt(channel, start + 10, true));
  EXPECT_TRUE(emu::Pit::outputAt(channel, start + 500, true));
  EXPECT_TRUE(emu::Pit::outputAt(channel, start, false)) << "a closed gate holds the output high";
  // This call uses the machine's present time, so it turns high only once the clock has advanced
  // by 10.
  EXPECT_FALSE(machine.pit().channel2Output(true));
  machine.advanceBy(10);
  EXPECT_TRUE(machine.pit().channel2Output(true));
}

}  // namespace
