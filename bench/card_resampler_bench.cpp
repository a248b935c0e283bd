// The GF1's output path, from the card's 30870 Hz (20 active voices) to the
// machine's 48000 Hz: the linear interpolation it had before, the resampler it
// has now (emu::CardResampler), and the candidates it was chosen from,
// speexdsp's qualities 0..4 (fixed point, as built here) and soxr's (Debian's
// libsoxr, floating point). First a table: the level of a 16-bit sine at 1 to
// 14 kHz after the path, and the strongest of its first two images for tones
// up to 12 kHz; then the time each takes for one second of stereo sound,
// given in the card's blocks of about a millisecond (31 card frames).
#include <benchmark/benchmark.h>
#include <soxr.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "devices/card_resampler.h"
#include "devices/gf1.h"
#include "emu/clock.h"
#include "speex_resampler.h"

namespace {

constexpr uint32_t Voices = 20;
constexpr uint32_t CardRateHz = emu::Gf1::VoiceServiceHz / Voices;
constexpr uint32_t CardFrameUnits = Voices * emu::OutputRateHz;
constexpr size_t BlockCardFrames = 31;

// Takes stereo card frames, 16-bit, and appends the output frames it makes.
class Path {
 public:
  virtual ~Path() = default;
  virtual void push(const std::vector<int16_t>& stereo, std::vector<int16_t>& out) = 0;
};

// Before: each output frame between the last two card frames taken in,
// weighted by its phase in units of 1 / (617400 x 48000) s.
class LinearPath final : public Path {
 public:
  void push(const std::vector<int16_t>& stereo, std::vector<int16_t>& out) override {
    pending_.insert(pending_.end(), stereo.begin(), stereo.end());
    const uint64_t reciprocal = (uint64_t(1) << 32) / CardFrameUnits;
    size_t next = 0;
    while (next + (phase_ + emu::Gf1::VoiceServiceHz) / CardFrameUnits <= pending_.size() / 2) {
      phase_ += emu::Gf1::VoiceServiceHz;
      while (phase_ >= CardFrameUnits) {
        phase_ -= CardFrameUnits;
        for (int channel = 0; channel < 2; ++channel) {
          previous_[channel] = current_[channel];
          current_[channel] = pending_[2 * next + channel];
        }
        ++next;
      }
      int64_t weight = int64_t((phase_ * reciprocal) >> 16);
      for (int channel = 0; channel < 2; ++channel)
        out.push_back(int16_t(previous_[channel] +
                              int32_t((int64_t(current_[channel] - previous_[channel]) * weight) >> 16)));
    }
    pending_.erase(pending_.begin(), pending_.begin() + ptrdiff_t(2 * next));
  }

 private:
  uint64_t phase_ = 0;
  int32_t previous_[2] = {0, 0};
  int32_t current_[2] = {0, 0};
  std::vector<int16_t> pending_;
};

// Now: the card's own resampler, given the output frames of the time its
// card frames cover.
class CardPath final : public Path {
 public:
  void push(const std::vector<int16_t>& stereo, std::vector<int16_t>& out) override {
    const size_t count = stereo.size() / 2;
    phase_ += uint64_t(count) * CardFrameUnits;
    const size_t frames = size_t(phase_ / emu::Gf1::VoiceServiceHz);
    phase_ %= emu::Gf1::VoiceServiceHz;
    cardFrames_.assign(stereo.begin(), stereo.end());
    mix_.assign(2 * frames, 0);
    resampler_.resample(cardFrames_.data(), count, mix_.data(), frames);
    out.insert(out.end(), mix_.begin(), mix_.end());
  }

 private:
  emu::CardResampler resampler_{emu::Gf1::VoiceServiceHz, CardFrameUnits};
  uint64_t phase_ = 0;
  std::vector<int32_t> cardFrames_;
  std::vector<int32_t> mix_;
};

class SpeexPath final : public Path {
 public:
  explicit SpeexPath(int quality) {
    int error = 0;
    state_ = speex_resampler_init_frac(2, emu::Gf1::VoiceServiceHz, CardFrameUnits, CardRateHz,
                                       emu::OutputRateHz, quality, &error);
  }
  ~SpeexPath() override { speex_resampler_destroy(state_); }
  void push(const std::vector<int16_t>& stereo, std::vector<int16_t>& out) override {
    uint32_t in = uint32_t(stereo.size() / 2);
    uint32_t room = in * 2 + 4;
    size_t before = out.size();
    out.resize(before + 2 * room);
    speex_resampler_process_interleaved_int(state_, stereo.data(), &in, out.data() + before, &room);
    out.resize(before + 2 * room);
  }

 private:
  SpeexResamplerState* state_ = nullptr;
};

class SoxrPath final : public Path {
 public:
  explicit SoxrPath(unsigned long recipe) {
    soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    soxr_quality_spec_t quality = soxr_quality_spec(recipe, 0);
    soxr_ = soxr_create(CardRateHz, emu::OutputRateHz, 2, nullptr, &io, &quality, nullptr);
  }
  ~SoxrPath() override { soxr_delete(soxr_); }
  void push(const std::vector<int16_t>& stereo, std::vector<int16_t>& out) override {
    size_t room = stereo.size() + 64;
    size_t before = out.size();
    out.resize(before + 2 * room);
    size_t made = 0;
    soxr_process(soxr_, stereo.data(), stereo.size() / 2, nullptr, out.data() + before, room, &made);
    out.resize(before + 2 * made);
  }

 private:
  soxr_t soxr_ = nullptr;
};

struct Candidate {
  std::string name;
  std::function<std::unique_ptr<Path>()> make;
};

const std::vector<Candidate>& Candidates() {
  static const std::vector<Candidate> all = [] {
    std::vector<Candidate> list{{"linear (before)", [] { return std::make_unique<LinearPath>(); }},
                                {"CardResampler (now)", [] { return std::make_unique<CardPath>(); }}};
    for (int quality = 0; quality <= 4; ++quality)
      list.push_back({"speexdsp q" + std::to_string(quality),
                      [quality] { return std::make_unique<SpeexPath>(quality); }});
    const std::pair<const char*, unsigned long> recipes[] = {{"LQ", SOXR_LQ}, {"MQ", SOXR_MQ}, {"HQ", SOXR_HQ}};
    for (auto [name, recipe] : recipes)
      list.push_back({std::string("soxr ") + name, [recipe] { return std::make_unique<SoxrPath>(recipe); }});
    return list;
  }();
  return all;
}

// `seconds` of a sine at `hz` and amplitude 16000 in both channels, through
// the path in blocks; the left channel of the output.
std::vector<double> Through(const Candidate& candidate, double hz, double seconds) {
  auto path = candidate.make();
  std::vector<int16_t> out;
  std::vector<int16_t> block;
  const size_t total = size_t(seconds * CardRateHz);
  for (size_t start = 0; start < total; start += BlockCardFrames) {
    block.clear();
    for (size_t n = start; n < start + BlockCardFrames; ++n) {
      int16_t value = int16_t(std::lround(16000 * std::sin(2 * std::numbers::pi * hz * double(n) / CardRateHz)));
      block.insert(block.end(), {value, value});
    }
    path->push(block, out);
  }
  std::vector<double> left;
  for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
  return left;
}

// The amplitude at `hz` in `samples` at 48 kHz, through a Hann window.
double Level(const std::vector<double>& samples, double hz) {
  std::complex<double> sum = 0;
  double weights = 0;
  for (size_t n = 0; n < samples.size(); ++n) {
    double weight = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(n) / double(samples.size()));
    weights += weight;
    sum += samples[n] * weight * std::polar(1.0, -2 * std::numbers::pi * hz * double(n) / emu::OutputRateHz);
  }
  return 2 * std::abs(sum) / weights;
}

// Where an image at `hz` lands below half the output rate.
double Folded(double hz) {
  hz = std::fmod(hz, double(emu::OutputRateHz));
  return hz > emu::OutputRateHz / 2 ? emu::OutputRateHz - hz : hz;
}

void PrintResponse() {
  const double tones[] = {1000, 4000, 8000, 10000, 11000, 12000, 13000, 14000};
  std::printf("Level (dB) of a sine after the output path, at %u Hz card frames; worst image (dB) up to 12 kHz\n",
              CardRateHz);
  std::printf("%-22s", "path");
  for (double hz : tones) std::printf(" %6.0fk", hz / 1000);
  std::printf("  %7s\n", "images");
  for (const Candidate& candidate : Candidates()) {
    std::printf("%-22s", candidate.name.c_str());
    double worstImage = -200;
    for (double hz : tones) {
      std::vector<double> out = Through(candidate, hz, 1.0);
      std::vector<double> steady(out.begin() + 4800, out.begin() + 4800 + 38400);
      double tone = Level(steady, hz);
      std::printf(" %7.2f", 20 * std::log10(tone / 16000));
      if (hz > 12000) continue;
      for (double image : {CardRateHz - hz, CardRateHz + hz})
        worstImage = std::max(worstImage, 20 * std::log10(Level(steady, Folded(image)) / tone));
    }
    std::printf("  %7.1f\n", worstImage);
  }
  std::fflush(stdout);
}

void BM_OneSecondStereo(benchmark::State& state, const Candidate& candidate) {
  std::vector<int16_t> block(2 * BlockCardFrames);
  for (size_t i = 0; i < block.size(); ++i) block[i] = int16_t(std::lround(12000 * std::sin(0.37 * double(i))));
  auto path = candidate.make();
  std::vector<int16_t> out;
  out.reserve(4 * emu::OutputRateHz);
  for (auto _ : state) {
    out.clear();
    for (size_t done = 0; done < CardRateHz; done += BlockCardFrames) path->push(block, out);
    benchmark::DoNotOptimize(out.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  PrintResponse();
  for (const Candidate& candidate : Candidates())
    benchmark::RegisterBenchmark(("OneSecondStereo/" + candidate.name).c_str(), BM_OneSecondStereo, candidate)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
