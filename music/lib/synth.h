// The sample synthesiser: layers of oscillators or noise, each with an envelope, a
// pitch sweep and one-pole filters, summed and scaled to a peak level.
#pragma once

#include <cstdint>
#include <vector>

namespace modsource {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

struct Filter {
  enum class Kind { LowPass, HighPass } kind;
  double cutoffHz;
};

struct SynthLayer {
  Waveform wave = Waveform::Sine;
  std::vector<double> pitchesHz;  // summed tones; empty for noise
  double pulseWidth = 0.5;        // square only, fraction of the cycle at +1
  double sweepFromHz = 0;         // 0: no sweep; else the first pitch starts here
  double sweepMs = 0;
  double attackMs = 0;
  double decayMs = 0;             // 0: no decay, the level stays at 1
  double sustainLevel = 0;        // where the decay ends, 0..1
  double releaseMs = 0;           // linear fade to silence at the sample's end
  std::vector<Filter> filters;    // applied in order
  double level = 1.0;             // mix level against the other layers
  std::uint32_t seed = 1;         // noise generator start
};

struct SynthRecipe {
  double rateHz = 8363;
  int lengthBytes = 0;
  int loopStartBytes = 0;
  int loopLengthBytes = 0;  // > 0: tones are tuned to whole cycles per loop, so it is seamless
  double peakLevel = 1.0;   // the loudest byte becomes peakLevel * 127
  std::vector<SynthLayer> layers;
};

std::vector<std::int8_t> Synthesize(const SynthRecipe& recipe);

// Scales to peakLevel * 127 at the loudest point and rounds to signed bytes.
std::vector<std::int8_t> ToSampleBytes(const std::vector<double>& signal, double peakLevel);

}  // namespace modsource
