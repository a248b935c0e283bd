// The kit's own mixer held against libopenmpt on the same module: the rows
// in the same order at the same times, the same length, the notes at the
// same pitch and the loudness following the same course, through the kit on
// the Sound Blaster Pro at 44191 Hz.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <libopenmpt/libopenmpt.hpp>
#include <sstream>

#include "kit/openmpt_mixer.h"
#include "kit_core/own_mixer.h"
#include "kit_core/player.h"
#include "kit_session.h"
#include "test_module.h"

namespace {

constexpr uint32_t RateHz = 44191;
constexpr double MaxOnsetMs = 1.0;
constexpr double MaxCents = 5.0;
constexpr double MinEnvelopeCorrelation = 0.95;

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct RowStart {
  int order;
  int row;
  double frame;
};

// libopenmpt's rows, read in pieces of a quarter millisecond, and the
// frames it renders (the song and a short tail). The last row is where the
// song would start again.
std::vector<RowStart> OpenmptRows(const std::vector<uint8_t>& file, size_t& lengthFrames) {
  std::ostringstream log;
  openmpt::module module(file, log);
  constexpr size_t Piece = RateHz / 4000;
  std::vector<int16_t> scratch(2 * Piece);
  std::vector<RowStart> rows;
  lengthFrames = 0;
  for (;;) {
    int order = module.get_current_order();
    int row = module.get_current_row();
    if (rows.empty() || rows.back().order != order || rows.back().row != row)
      rows.push_back({order, row, double(lengthFrames)});
    size_t rendered = module.read_interleaved_stereo(int32_t(RateHz), Piece, scratch.data());
    lengthFrames += rendered;
    if (rendered < Piece) break;
  }
  return rows;
}

// The own player's rows, exact to the frame, over `frames`.
std::vector<RowStart> OwnRows(const std::vector<uint8_t>& file, size_t frames) {
  kit_test::KitMachine machine;
  vmk::ModuleBlocks blocks;
  EXPECT_EQ(vmk::LoadModuleBlocks(machine.putFile("song.mod", file).c_str(), blocks), 0);
  vmk::Song song;
  vmk::ReadSong(blocks, song);
  vmk::Player player;
  vmk::StartPlayer(player, song, RateHz);
  std::vector<RowStart> rows;
  vmk::StereoSample frame;
  for (size_t done = 0; done <= frames; ++done) {
    // The row a frame belongs to is set when its first tick starts.
    if (player.framesLeftInTick == 0) {
      bool rowStarts = player.tick == 0 && !player.repeatingRow;
      int order = player.order, row = player.row;
      vmk::RenderFrames(player, &frame, 1);
      if (rowStarts && (rows.empty() || rows.back().order != order || rows.back().row != row))
        rows.push_back({order, row, double(done)});
    } else {
      vmk::RenderFrames(player, &frame, 1);
    }
  }
  vmk::FreeModuleBlocks(blocks);
  return rows;
}

// The module with one channel's notes alone; the other channels keep the
// commands that move the whole song (speed, tempo, jumps, breaks, loops, delays).
std::vector<uint8_t> Solo(std::vector<uint8_t> file, int channel) {
  int patterns = 0;
  for (int i = 0; i < 128; ++i) patterns = std::max(patterns, file[952 + i] + 1);
  for (int p = 0; p < patterns; ++p)
    for (int row = 0; row < 64; ++row)
      for (int c = 0; c < 4; ++c) {
        if (c == channel) continue;
        uint8_t* cell = &file[1084 + size_t(p) * 1024 + size_t(row) * 16 + size_t(c) * 4];
        int effect = cell[2] & 0x0F;
        bool global = effect == 0xB || effect == 0xD || effect == 0xF ||
                      (effect == 0xE && ((cell[3] >> 4) == 0x6 || (cell[3] >> 4) == 0xE));
        cell[0] = cell[1] = 0;
        cell[2] = uint8_t(global ? effect : 0);
        if (!global) cell[3] = 0;
      }
  return file;
}

std::vector<double> Mono(const std::vector<int16_t>& stereo) {
  std::vector<double> mono(stereo.size() / 2);
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = (double(stereo[2 * i]) + stereo[2 * i + 1]) / 2;
  return mono;
}

// The fundamental's period in frames of a stretch of sound, from its
// autocorrelation: the first peak that comes near the strongest one;
// 0 when the stretch has no clear pitch.
double PeriodFrames(const std::vector<double>& sound, size_t first, size_t count, double near = 0) {
  size_t shortest = near ? size_t(near * 0.97) : 10;
  size_t longest = near ? size_t(near * 1.03) + 1 : std::min<size_t>(1100, count / 2);
  if (first + count + longest > sound.size() || count < 2 * longest) return 0;
  std::vector<double> correlation(longest + 2, 0);
  double energy = 0;
  for (size_t i = first; i < first + count; ++i) energy += sound[i] * sound[i];
  if (energy < 1e5 * double(count) / 1000) return 0;
  for (size_t lag = shortest - 1; lag <= longest + 1; ++lag) {
    double sum = 0;
    for (size_t i = first; i < first + count; ++i) sum += sound[i] * sound[i + lag];
    correlation[lag] = sum / energy;
  }
  double best = 0;
  for (size_t lag = shortest; lag <= longest; ++lag) best = std::max(best, correlation[lag]);
  if (best < 0.9) return 0;
  for (size_t lag = shortest; lag <= longest; ++lag) {
    double c = correlation[lag];
    if (c < 0.97 * best || c < correlation[lag - 1] || c < correlation[lag + 1]) continue;
    double a = correlation[lag - 1], b = correlation[lag + 1];
    double offset = (a - b) / (2 * (a - 2 * c + b));
    return double(lag) + (std::isfinite(offset) ? offset : 0);
  }
  return 0;
}

// The sound without what lies above about 3 kHz, where the two mixers'
// ways of stepping through a sample differ most (three passes of a moving
// average of 7 frames), so that the fundamental decides the pitch.
std::vector<double> Smoothed(std::vector<double> sound) {
  constexpr size_t Width = 7;
  for (int pass = 0; pass < 3; ++pass) {
    std::vector<double> out(sound.size(), 0);
    double sum = 0;
    for (size_t i = 0; i < sound.size(); ++i) {
      sum += sound[i];
      if (i >= Width) sum -= sound[i - Width];
      out[i] = sum / Width;
    }
    sound = std::move(out);
  }
  return sound;
}

// A note whose halves have the same pitch: a tone, not a drum's sweep or noise.
bool SteadyPitch(const std::vector<double>& sound, size_t first, size_t count, double period) {
  double early = PeriodFrames(sound, first, count / 2, period);
  double late = PeriodFrames(sound, first + count / 2, count / 2, period);
  return early && late && std::abs(1200 * std::log2(early / late)) < 2;
}

// Each channel alone, each new note of a row without a pitch effect, in the
// middle of its row: the cents between the two mixers.
std::vector<double> NoteCents(const std::vector<uint8_t>& file, const std::vector<RowStart>& rows) {
  std::vector<double> cents;
  for (int channel = 0; channel < 4; ++channel) {
    std::vector<uint8_t> solo = Solo(file, channel);
    size_t frames = size_t(rows.back().frame);
    std::vector<double> own = Smoothed(Mono(kit_test::MixerRender(vmk::OwnMixer, solo, RateHz, frames)));
    std::vector<double> reference = Smoothed(Mono(kit_test::MixerRender(vmk::OpenmptMixer, solo, RateHz, frames)));
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
      const uint8_t* cell = &file[1084 + size_t(file[952 + rows[i].order]) * 1024 + size_t(rows[i].row) * 16 + size_t(channel) * 4];
      int period = (cell[0] & 0x0F) << 8 | cell[1];
      int effect = cell[2] & 0x0F, param = cell[3];
      bool pitchEffect = (effect == 0 && param) || (effect >= 1 && effect <= 6) ||
                         (effect == 0xE && ((param >> 4) <= 2 || (param >> 4) == 0xD));
      if (!period || pitchEffect) continue;
      size_t length = size_t(rows[i + 1].frame - rows[i].frame);
      size_t first = size_t(rows[i].frame) + length / 4;
      double referencePeriod = PeriodFrames(reference, first, length / 2);
      if (!referencePeriod || !SteadyPitch(reference, first, length / 2, referencePeriod)) continue;
      double ownPeriod = PeriodFrames(own, first, length / 2, referencePeriod);
      if (!ownPeriod) continue;
      cents.push_back(1200 * std::log2(referencePeriod / ownPeriod));
    }
  }
  return cents;
}

// Loudness in 10 ms windows.
std::vector<double> Envelope(const std::vector<int16_t>& stereo, uint32_t rateHz) {
  std::vector<double> mono = Mono(stereo);
  size_t window = rateHz / 100;
  std::vector<double> envelope;
  for (size_t first = 0; first + window <= mono.size(); first += window) {
    double sum = 0;
    for (size_t i = first; i < first + window; ++i) sum += mono[i] * mono[i];
    envelope.push_back(std::sqrt(sum / double(window)));
  }
  return envelope;
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  size_t n = std::min(a.size(), b.size());
  double meanA = 0, meanB = 0;
  for (size_t i = 0; i < n; ++i) meanA += a[i] / double(n), meanB += b[i] / double(n);
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += (a[i] - meanA) * (b[i] - meanB);
    aa += (a[i] - meanA) * (a[i] - meanA);
    bb += (b[i] - meanB) * (b[i] - meanB);
  }
  return ab / std::sqrt(aa * bb);
}

// The kit on the Sound Blaster Pro at 44191 Hz, as the machine's sound output.
std::vector<int16_t> KitRender(const vmk::Mixer& mixer, const std::vector<uint8_t>& file, double seconds) {
  kit_test::KitSession session("622C", file, "", mixer);
  EXPECT_EQ(session.loadResult, 0);
  session.kit.start();
  std::vector<int16_t> sound = session.machine.record(emu::Ticks(seconds * kit_test::Second));
  session.kit.stop();
  return sound;
}

void CompareMixers(const std::vector<uint8_t>& file) {
  size_t lengthFrames = 0;
  std::vector<RowStart> reference = OpenmptRows(file, lengthFrames);
  ASSERT_GT(reference.size(), 64u);
  std::vector<RowStart> own = OwnRows(file, size_t(reference.back().frame + MaxOnsetMs * RateHz / 1000));

  // The same rows in the same order, each within a millisecond; both lists
  // end where the song starts again, so the songs are as long.
  size_t late = 0;
  double worstMs = 0;
  for (size_t i = 0; i < std::min(own.size(), reference.size()); ++i) {
    ASSERT_EQ(own[i].order, reference[i].order) << "row " << i;
    ASSERT_EQ(own[i].row, reference[i].row) << "row " << i;
    double ms = std::abs(own[i].frame - reference[i].frame) * 1000 / RateHz;
    worstMs = std::max(worstMs, ms);
    late += ms > MaxOnsetMs;
  }
  EXPECT_EQ(late, 0u) << "rows off by more than " << MaxOnsetMs << " ms; the worst by " << worstMs << " ms";
  ASSERT_EQ(own.size(), reference.size()) << "the song is as long";

  std::vector<double> cents = NoteCents(file, reference);
  EXPECT_GE(cents.size(), 20u) << "notes compared";
  size_t offPitch = 0;
  double worstCents = 0;
  for (double c : cents) {
    offPitch += std::abs(c) > MaxCents;
    worstCents = std::max(worstCents, std::abs(c));
  }
  EXPECT_EQ(offPitch, 0u) << "of " << cents.size() << " notes; the worst by " << worstCents << " cents";

  double seconds = double(lengthFrames) / RateHz;
  double correlation = Correlation(Envelope(KitRender(vmk::OwnMixer, file, seconds), emu::OutputRateHz),
                                   Envelope(KitRender(vmk::OpenmptMixer, file, seconds), emu::OutputRateHz));
  EXPECT_GE(correlation, MinEnvelopeCorrelation);
  std::cout << "rows " << reference.size() << ", worst onset " << worstMs << " ms; notes " << cents.size()
            << ", worst " << worstCents << " cents; envelope correlation " << correlation << "\n";
}

TEST(MagazineModule, OwnMixerPlaysItAsLibopenmptDoes) { CompareMixers(kit_test::MagazineModule()); }

class CorpusModule : public ::testing::TestWithParam<const char*> {};

TEST_P(CorpusModule, OwnMixerPlaysItAsLibopenmptDoes) {
  std::string path = std::string(MAG_CORPUS_DIR) + "/" + GetParam();
  if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not there";
  CompareMixers(ReadFile(path));
}

INSTANTIATE_TEST_SUITE_P(FourChannels, CorpusModule,
                         ::testing::Values("freedroid-data__The_Last_V8.mod", "tecnoballz-data__area1-game.mod",
                                           "circuslinux-data__hiscore.mod"),
                         [](const auto& info) {
                           std::string name;
                           for (const char* c = info.param; *c && *c != '.'; ++c)
                             if (std::isalnum(uint8_t(*c))) name += *c;
                           return name;
                         });

}  // namespace
