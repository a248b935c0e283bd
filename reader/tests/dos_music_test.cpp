// MAGREADG.EXE's music in DOSBox, captured from DOSBox's own GUS (Ctrl+F6),
// against gusplay's rendering of the same module on the host: the loudness
// follows the same course, the notes start at the same times and sound at the
// same pitch. DOSBox's GUS is no copy of ours (it renders at its mixer rate,
// truncates the frequency step, applies register writes on a 1 ms grid), so
// the tolerances are a few milliseconds and a few cents. The BIOS tick count
// meanwhile shows the player's 1000 Hz handler passing on one call in 55.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "dosbox_session.h"
#include "host_run.h"
#include "spectrum.h"
#include "wav_file.h"

namespace {

namespace fs = std::filesystem;

constexpr double FrameSeconds = 0.01;
constexpr double CaptureSeconds = 10;
constexpr double MinEnvelopeCorrelation = 0.85;
// DOSBox's tempo runs about 0.3 % fast against ours, two frames over the
// capture, besides its 1 ms grid.
constexpr int OnsetToleranceFrames = 3;
constexpr double ClearOnset = 0.2;
constexpr double FaintOnset = 0.08;
constexpr double MinOnsetsMatched = 0.85;
constexpr double MaxMedianCents = 5;
constexpr double TicksPerSecond = 1193182.0 / 65536;

modsource::WavAudio ReadWav(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return modsource::ParseWav(std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {}));
}

// The loudness of the mono mix, one RMS value per 10 ms, from `startMs` on.
std::vector<double> Envelope(const modsource::WavAudio& wav, int startMs = 0) {
  std::vector<double> mono = wav.mixedToMono();
  size_t step = size_t(wav.rateHz * FrameSeconds);
  std::vector<double> envelope;
  for (size_t at = size_t(startMs) * wav.rateHz / 1000; at + step <= mono.size(); at += step) {
    double sum = 0;
    for (size_t i = at; i < at + step; ++i) sum += mono[i] * mono[i];
    envelope.push_back(std::sqrt(sum / double(step)));
  }
  return envelope;
}

double Correlation(const double* a, const double* b, size_t n) {
  double meanA = std::accumulate(a, a + n, 0.0) / double(n);
  double meanB = std::accumulate(b, b + n, 0.0) / double(n);
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += (a[i] - meanA) * (b[i] - meanB);
    aa += (a[i] - meanA) * (a[i] - meanA);
    bb += (b[i] - meanB) * (b[i] - meanB);
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// Where in the host's song the capture starts, in frames, and how well the
// two envelopes agree there.
struct Alignment {
  size_t offset = 0;
  double correlation = -1;
};

// The best offset of `captured[first, first + count)` in `song` between
// `lowest` and `highest`.
Alignment Align(const std::vector<double>& captured, size_t first, size_t count,
                const std::vector<double>& song, size_t lowest, size_t highest) {
  Alignment best;
  for (size_t offset = lowest; offset <= highest && offset + first + count <= song.size(); ++offset) {
    double c = Correlation(captured.data() + first, song.data() + offset + first, count);
    if (c > best.correlation) best = {offset, c};
  }
  return best;
}

// DOSBox's tempo drifts a little against ours, so the envelopes are held
// against each other in two-second pieces, each free to move a few frames
// from where the whole capture fits; the result is the median piece.
constexpr size_t PieceFrames = 200;
constexpr size_t PieceSlackFrames = 10;

double PieceCorrelation(const std::vector<double>& captured, const std::vector<double>& song,
                        size_t offset) {
  std::vector<double> pieces;
  for (size_t first = 0; first + PieceFrames <= captured.size(); first += PieceFrames) {
    size_t lowest = offset > PieceSlackFrames ? offset - PieceSlackFrames : 0;
    pieces.push_back(Align(captured, first, PieceFrames, song, lowest, offset + PieceSlackFrames).correlation);
  }
  std::sort(pieces.begin(), pieces.end());
  return pieces.empty() ? -1 : pieces[pieces.size() / 2];
}

// Frames where the loudness rises most steeply, each a rise of at least
// `share` of the steepest: notes starting.
std::vector<int> Onsets(const std::vector<double>& envelope, double share) {
  std::vector<double> rise(envelope.size(), 0);
  for (size_t i = 1; i < envelope.size(); ++i) rise[i] = std::max(0.0, envelope[i] - envelope[i - 1]);
  double steepest = *std::max_element(rise.begin(), rise.end());
  std::vector<int> onsets;
  for (size_t i = 1; i + 1 < rise.size(); ++i) {
    bool peak = rise[i] >= share * steepest && rise[i] >= rise[i - 1] && rise[i] >= rise[i + 1];
    if (peak && (onsets.empty() || int(i) - onsets.back() >= 4)) onsets.push_back(int(i));
  }
  return onsets;
}

// The share of the clear onsets of one sound that the other has too, among
// its fainter ones as well: the two cards' levels differ a little.
double OnsetsMatched(const std::vector<int>& clear, const std::vector<int>& other) {
  if (clear.empty()) return 0;
  size_t matched = 0;
  for (int onset : clear)
    matched += std::any_of(other.begin(), other.end(), [&](int o) {
      return std::abs(o - onset) <= OnsetToleranceFrames;
    });
  return double(matched) / double(clear.size());
}

// The magnitude spectrum of `seconds` of sound from `start`, Hann-windowed
// and padded to 2^19 points, with the width of one bin in Hz.
struct Spectrum {
  std::vector<double> magnitude;
  double binHz;
};

Spectrum SpectrumOf(const modsource::WavAudio& wav, double start, double seconds) {
  constexpr size_t Points = size_t(1) << 19;
  Spectrum spectrum{sound::PowerSpectrum(wav.mixedToMono(), size_t(start * wav.rateHz),
                                         size_t(seconds * wav.rateHz), Points),
                    double(wav.rateHz) / double(Points)};
  for (double& bin : spectrum.magnitude) bin = std::sqrt(bin);
  return spectrum;
}

// A peak's frequency between bins, from the parabola through its neighbours.
double PeakHz(const Spectrum& s, size_t bin) {
  double a = s.magnitude[bin - 1], b = s.magnitude[bin], c = s.magnitude[bin + 1];
  double offset = (a - c) / (2 * (a - 2 * b + c));
  return (double(bin) + (std::isfinite(offset) ? offset : 0)) * s.binHz;
}

// The strongest peaks between 200 Hz and 2 kHz, each at least a semitone from
// a stronger one.
std::vector<double> StrongestPeaks(const Spectrum& s, size_t count) {
  std::vector<size_t> bins;
  for (size_t i = size_t(200 / s.binHz); i < size_t(2000 / s.binHz); ++i)
    if (s.magnitude[i] > s.magnitude[i - 1] && s.magnitude[i] >= s.magnitude[i + 1]) bins.push_back(i);
  std::sort(bins.begin(), bins.end(), [&](size_t a, size_t b) { return s.magnitude[a] > s.magnitude[b]; });
  std::vector<double> peaks;
  for (size_t bin : bins) {
    double hz = PeakHz(s, bin);
    bool apart = std::all_of(peaks.begin(), peaks.end(),
                             [&](double p) { return std::abs(1200 * std::log2(hz / p)) > 100; });
    if (apart) peaks.push_back(hz);
    if (peaks.size() == count) break;
  }
  return peaks;
}

// The cents from `hz` to the strongest peak of `s` within a quarter tone.
double CentsToNearestPeak(const Spectrum& s, double hz) {
  size_t low = size_t(hz * std::pow(2, -0.25 / 12) / s.binHz);
  size_t high = size_t(hz * std::pow(2, 0.25 / 12) / s.binHz) + 1;
  size_t best = low;
  for (size_t i = low; i <= high; ++i)
    if (s.magnitude[i] > s.magnitude[best]) best = i;
  return 1200 * std::log2(PeakHz(s, best) / hz);
}

uint32_t Ticks(const std::string& console) { return uint32_t(std::strtoul(console.c_str(), nullptr, 10)); }

TEST(DosMusic, CapturedMusicFollowsTheHostRendering) {
  dosbox::Session dos({"svga_s3", "fixed 20000"});
  dosbox::CommandRun rendered = dosbox::RunHost(
      GUSPLAY, "--wav '" + (dos.folder() / "host.wav").string() + "' --seconds 30 '" + MODULE_FILE + "'");
  ASSERT_EQ(rendered.status, 0);
  dos.copy(MAGREADG_EXE);
  dos.copy(TICKS_EXE);
  fs::copy_file(MODULE_FILE, dos.folder() / "TOMBREL.MO5");

  // The music starts as the magazine's screen shows; the capture holds
  // CaptureSeconds of the machine's time, which on a loaded host takes longer.
  // DONE on the main menu ends the reader.
  dosbox::Drive drive{310, 140, [](dosbox::Window& window) {
                        EXPECT_TRUE(window.awaitScreen(320, 200)) << "the magazine's screen never came";
                        window.key("ctrl+F6");
                        EXPECT_TRUE(window.awaitCapture(CaptureSeconds)) << "no sound was captured";
                        window.key("ctrl+F6");
                        EXPECT_TRUE(window.signOff(300, 64, 1)) << "the reader never ended";
                      }};
  auto started = std::chrono::steady_clock::now();
  std::vector<dosbox::CommandRun> runs = dos.runInWindow({"TICKS", "MAGREADG", "TICKS"}, {'2'}, drive);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  ASSERT_EQ(runs[1].status, 0);
  std::vector<fs::path> captures = dos.captures(".wav");
  ASSERT_EQ(captures.size(), 1u);
  modsource::WavAudio captured = ReadWav(captures[0]);

  // The BIOS handler ran at 18.2 Hz through the whole run: neither stopped
  // (nothing chained) nor 55 times too fast (every call chained). The
  // machine's time is at least what the capture holds, which the run
  // spans, and at most the time on the clock: a loaded host slows DOSBox.
  double ticks = double(Ticks(runs[2].console)) - double(Ticks(runs[0].console));
  double capturedSeconds = double(captured.frames()) / captured.rateHz;
  EXPECT_GT(ticks, 0.6 * TicksPerSecond * capturedSeconds);
  EXPECT_LT(ticks, 1.3 * TicksPerSecond * seconds);

  // The capture starts anywhere within a frame of the host's: its frames
  // start at the millisecond of the first frame that fits best, so that the
  // loudness changing at the song's ticks (every 20 ms) is compared in step.
  modsource::WavAudio host = ReadWav(dos.folder() / "host.wav");
  std::vector<double> hostEnvelope = Envelope(host);
  std::vector<double> capturedEnvelope;
  Alignment alignment;
  double envelopeCorrelation = -1;
  for (int startMs = 0; startMs < int(FrameSeconds * 1000); ++startMs) {
    std::vector<double> envelope = Envelope(captured, startMs);
    Alignment fit = Align(envelope, 0, envelope.size(), hostEnvelope, 0, hostEnvelope.size());
    double correlation = PieceCorrelation(envelope, hostEnvelope, fit.offset);
    if (correlation <= envelopeCorrelation) continue;
    capturedEnvelope = std::move(envelope);
    alignment = fit;
    envelopeCorrelation = correlation;
  }
  ASSERT_GT(capturedEnvelope.size(), size_t(0.9 * CaptureSeconds / FrameSeconds));
  EXPECT_GT(envelopeCorrelation, MinEnvelopeCorrelation)
      << "the whole capture at its best offset: " << alignment.correlation;

  // The host's onsets in the capture's frames; both without its first and
  // last frames, where a note may be cut.
  auto inCapture = [&](const std::vector<int>& onsets, int shift) {
    std::vector<int> kept;
    for (int onset : onsets)
      if (onset - shift >= 5 && onset - shift + 5 < int(capturedEnvelope.size())) kept.push_back(onset - shift);
    return kept;
  };
  int shift = int(alignment.offset);
  std::vector<int> hostClear = inCapture(Onsets(hostEnvelope, ClearOnset), shift);
  std::vector<int> hostFaint = inCapture(Onsets(hostEnvelope, FaintOnset), shift);
  std::vector<int> capturedClear = inCapture(Onsets(capturedEnvelope, ClearOnset), 0);
  std::vector<int> capturedFaint = inCapture(Onsets(capturedEnvelope, FaintOnset), 0);
  std::string counts = std::to_string(hostClear.size()) + " clear onsets in the host's rendering, " +
                       std::to_string(capturedClear.size()) + " in the capture";
  ASSERT_GT(hostClear.size(), 20u) << counts;
  EXPECT_GT(OnsetsMatched(hostClear, capturedFaint), MinOnsetsMatched) << counts;
  EXPECT_GT(OnsetsMatched(capturedClear, hostFaint), MinOnsetsMatched) << counts;

  double start = double(alignment.offset) * FrameSeconds;
  Spectrum hostSpectrum = SpectrumOf(host, start, CaptureSeconds - 1);
  Spectrum capturedSpectrum = SpectrumOf(captured, 0, CaptureSeconds - 1);
  std::vector<double> cents;
  for (double hz : StrongestPeaks(hostSpectrum, 8))
    cents.push_back(std::abs(CentsToNearestPeak(capturedSpectrum, hz)));
  std::sort(cents.begin(), cents.end());
  ASSERT_FALSE(cents.empty());
  EXPECT_LT(cents[cents.size() / 2], MaxMedianCents) << "largest " << cents.back() << " cents";
  RecordProperty("envelope_correlation", std::to_string(envelopeCorrelation));
  RecordProperty("median_cents", std::to_string(cents[cents.size() / 2]));
  RecordProperty("bios_ticks_per_second", std::to_string(ticks / seconds));
}

}  // namespace
