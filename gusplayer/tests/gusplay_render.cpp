/*
 * Plays a module on an emulated machine one player call at a time and notes, after each row tick,
 * which channels start a note and which order position began. The machine records the sound
 * meanwhile; it is fetched in one piece after the stop and summed to mono. The other functions
 * prepare a module with one channel's notes left and measure the peak of a stretch of sound.
 */
#include "gusplay_render.h"

#include <algorithm>
#include <cstdlib>

namespace gustest {

double SecondsOfCall(uint32_t call) {
  return double(call) * double(gusplay::TicksPerCall) / emu::PitClockHz;
}

Render RenderModuleFile(const std::string& path, double seconds) {
  gusplay::PlayerMachine machine;
  Render render;
  render.loadError = machine.load(path);
  gus::GusPlayer& player = machine.player();
  machine.machine().setSoundRecording(true);
  machine.start();
  render.notes.resize(player.module.ChannelCount);
  uint32_t calls = uint32_t(seconds * emu::PitClockHz / double(gusplay::TicksPerCall));
  double firstRow = -1;
  for (uint32_t call = 1; call <= calls; ++call) {
    // Must be read before the call, which can move RowIndex on: 64 or more means the next row tick
    // opens a new position.
    bool patternDue = player.RowIndex >= 64;
    machine.runCalls(1);
    // Only a row tick leaves the countdown at the full speed.
    bool rowTick = player.CallsSinceTick == 0 && player.TickCountdown == player.Speed;
    if (!rowTick) continue;
    if (firstRow < 0) firstRow = SecondsOfCall(call);
    // Both counters already point past the row just played, hence the - 1; emplace keeps the first
    // start when the song returns to a position.
    if (patternDue)
      render.positionStarts.emplace(player.OrderPosition - 1,
                                    std::pair{player.RowIndex - 1, SecondsOfCall(call) - firstRow});
    for (uint16_t n = 0; n < player.module.ChannelCount; ++n) {
      const gus::ChannelRecord& channel = player.channels[n];
      if (channel.trigger == gus::TriggerNote)
        render.notes[n].push_back({call, channel.sampleNumber, channel.frequency, channel.sampleOffset,
                                   channel.volume, channel.sampleEnd});
    }
  }
  machine.stop();
  std::vector<int16_t> stereo(machine.machine().soundFramesAvailable() * 2);
  machine.machine().takeSound(stereo.data(), stereo.size() / 2);
  for (size_t i = 0; i + 1 < stereo.size(); i += 2) render.mono.push_back(stereo[i] + stereo[i + 1]);
  return render;
}

Module OnlyChannel(Module module, int keep) {
  // Cells lie row after row, so the index modulo the channel count is the channel.
  for (auto& pattern : module.patterns)
    for (size_t i = 0; i < pattern.cells.size(); ++i)
      if (int(i % size_t(module.channels())) != keep) pattern.cells[i].period = pattern.cells[i].sample = 0;
  return module;
}

int32_t PeakIn(const std::vector<int32_t>& mono, long from, long to) {
  int32_t peak = 0;
  for (long f = std::max(0L, from); f < std::min(long(mono.size()), to); ++f)
    peak = std::max(peak, std::abs(mono[size_t(f)]));
  return peak;
}

}  // namespace gustest
