// One second of music at 44191 Hz on a Sound Blaster Pro: the kit and the
// device together (timer interrupts, the kit's timer entry, DSP writes, the
// card's rendering) with its own mixer and with libopenmpt's, beside
// libopenmpt rendering the same second alone. And the timer entry's calls
// alone, one after the other, without the clock between them. (What a 386
// needs for them: bench/kit-handler-instructions.)
#include <benchmark/benchmark.h>

#include <libopenmpt/libopenmpt.hpp>
#include <sstream>

#include "kit/openmpt_mixer.h"
#include "kit_core/own_mixer.h"
#include "kit_session.h"
#include "test_module.h"

namespace {

constexpr uint32_t RateHz = 44191;
constexpr uint8_t TimerVector = 8;

void KitOnSoundBlasterPro(benchmark::State& state, const vmk::Mixer* mixer) {
  kit_test::KitSession session("622C", kit_test::MagazineModule(), "", *mixer);
  session.kit.start();
  for (auto _ : state) session.machine.machine().advanceBy(kit_test::Second);
  session.kit.stop();
}
BENCHMARK_CAPTURE(KitOnSoundBlasterPro, OwnMixer, &vmk::OwnMixer)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(KitOnSoundBlasterPro, Libopenmpt, &vmk::OpenmptMixer)->Unit(benchmark::kMillisecond);

void LibopenmptAlone(benchmark::State& state) {
  std::ostringstream log;
  openmpt::module module(kit_test::MagazineModule(), log);
  module.set_repeat_count(-1);
  module.ctl_set_integer("dither", 0);
  std::vector<int16_t> second(2 * RateHz);
  for (auto _ : state) {
    module.read_interleaved_stereo(int32_t(RateHz), RateHz, second.data());
    benchmark::DoNotOptimize(second.data());
  }
}
BENCHMARK(LibopenmptAlone)->Unit(benchmark::kMillisecond);

// That many timer interrupts, one after the other, at 44191 Hz on the
// device the dialog's keys choose.
void MixingHandlerCalls(benchmark::State& state, const char* keys) {
  for (auto _ : state) {
    kit_test::KitSession session(keys, kit_test::MagazineModule());
    session.kit.start();
    pc::FarPointer entry = pc::GetVector(TimerVector);
    for (int64_t call = 0; call < state.range(0); ++call) session.machine.machine().invoke(entry);
    session.kit.stop();
  }
}
// The whole song (129 s), and a tenth of a second, on the SB Pro and on a DAC in LPT1.
BENCHMARK_CAPTURE(MixingHandlerCalls, SoundBlasterPro, "622C")
    ->Arg(130 * RateHz)->Arg(RateHz / 10)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MixingHandlerCalls, DacLpt1, "1C")
    ->Arg(130 * RateHz)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
