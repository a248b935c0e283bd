// One second of music at 44191 Hz on a Sound Blaster Pro: the kit and the
// device together (timer interrupts, mixing handler, DSP writes, the card's
// rendering), beside libopenmpt rendering the same second alone.
#include <benchmark/benchmark.h>

#include <libopenmpt/libopenmpt.hpp>
#include <sstream>

#include "kit_session.h"
#include "test_module.h"

namespace {

constexpr uint32_t RateHz = 44191;

void KitOnSoundBlasterPro(benchmark::State& state) {
  kit_test::KitSession session("622C", kit_test::MagazineModule());
  session.kit.start();
  for (auto _ : state) session.machine.machine().advanceBy(kit_test::Second);
  session.kit.stop();
}
BENCHMARK(KitOnSoundBlasterPro)->Unit(benchmark::kMillisecond);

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

}  // namespace
