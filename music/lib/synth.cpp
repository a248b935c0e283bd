/*
 * Renders each layer into its own buffer of doubles, adds the buffers up and converts the sum to
 * signed bytes. Within a layer the oscillators or the noise come first, then the filters, and the
 * envelope and level last. Nothing is clipped on the way, because the final scaling fits the
 * loudest point to the requested peak. Layer levels therefore set only the balance between layers.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

#include "det_math.h"

namespace modsource {

namespace {

// Band-limiting correction for a step at phase 0 (PolyBLEP), removes most aliasing
// of the square and saw edges.
double Blep(double phase, double step) {
  // With a step of 0.1, phase 0 gives -1 and phase 0.95 gives 0.25, fading to 0 one step from the
  // edge. A step of 0 enters neither branch, so nothing is divided by it.
  if (phase < step) {
    double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Wrap(double phase) { return phase - std::floor(phase); }

double Oscillator(Waveform wave, double phase, double step, double pulseWidth) {
  switch (wave) {
    case Waveform::Sine:
      return DetSin(2.0 * kPi * phase);
    case Waveform::Square:
      // The wave rises at phase 0 and falls at pulseWidth. The second correction shifts the phase
      // so that the fall lands on 0: for a width of 0.25, phase 0.25 wraps to 0.
      return (phase < pulseWidth ? 1.0 : -1.0) + Blep(phase, step) -
             Blep(Wrap(phase + 1.0 - pulseWidth), step);
    case Waveform::Saw:
      return 2.0 * phase - 1.0 - Blep(phase, step);
    case Waveform::Triangle:
      return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Waveform::Noise:
      break;
  }
  return 0.0;
}

class NoiseSource {
 public:
  // Shifts and xors keep a zero state at zero forever, so 0 is replaced. The same seed repeats the
  // same noise.
  explicit NoiseSource(std::uint32_t seed) : state_(seed == 0 ? 1 : seed) {}
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t state_;
};

double EnvelopeAt(const SynthLayer& layer, double timeMs, double lengthMs) {
  double level = 1.0;
  // With no attack this is false from time 0, so there is no division by zero.
  if (timeMs < layer.attackMs) {
    level = timeMs / layer.attackMs;
  } else if (layer.decayMs > 0) {
    // Falls by about 60 dB towards the sustain level over decayMs.
    double fall = DetExp(-6.9 * (timeMs - layer.attackMs) / layer.decayMs);
    level = layer.sustainLevel + (1.0 - layer.sustainLevel) * fall;
  }
  // The fade multiplies whatever level attack and decay have reached. A release longer than the
  // sample starts partly faded: 200 ms on a 100 ms sample begins at half level.
  double releaseStart = lengthMs - layer.releaseMs;
  if (layer.releaseMs > 0 && timeMs > releaseStart) {
    level *= std::max(0.0, (lengthMs - timeMs) / layer.releaseMs);
  }
  return level;
}

// Tones in a looping sample get a whole number of cycles per loop.
double TunedPitch(double pitchHz, const SynthRecipe& recipe) {
  if (recipe.loopLengthBytes <= 0) return pitchHz;
  // Rounds to the nearest whole cycle, but at least one. At 8363 Hz with a 64-byte loop, 440 Hz
  // makes 3.37 cycles, so 3 are used and the tone becomes about 392 Hz.
  double cycles = std::max(1.0, std::floor(pitchHz * recipe.loopLengthBytes / recipe.rateHz + 0.5));
  return cycles * recipe.rateHz / recipe.loopLengthBytes;
}

std::vector<double> RenderLayer(const SynthLayer& layer, const SynthRecipe& recipe) {
  const int length = recipe.lengthBytes;
  const double msPerSample = 1000.0 / recipe.rateHz;
  std::vector<double> out(length, 0.0);

  if (layer.wave == Waveform::Noise) {
    NoiseSource noise(layer.seed);
    for (int i = 0; i < length; ++i) out[i] = noise.next();
  } else {
    std::vector<double> pitches;
    for (double pitch : layer.pitchesHz) pitches.push_back(TunedPitch(pitch, recipe));
    double sweepLog = 0.0;
    // The sweep is even in pitch, not in Hz: from 880 to 220, the halfway point is 440. All tones
    // share the ratio, so a chord keeps its intervals.
    if (layer.sweepFromHz > 0 && !pitches.empty()) sweepLog = DetLog(layer.sweepFromHz / pitches[0]);
    std::vector<double> phases(pitches.size(), 0.0);
    const double toneScale = 1.0 / static_cast<double>(std::max<std::size_t>(1, pitches.size()));
    for (int i = 0; i < length; ++i) {
      double timeMs = i * msPerSample;
      double ratio = 1.0;
      if (sweepLog != 0.0 && timeMs < layer.sweepMs) ratio = DetExp(sweepLog * (1.0 - timeMs / layer.sweepMs));
      double sum = 0.0;
      for (std::size_t t = 0; t < pitches.size(); ++t) {
        // Capped at half a cycle per sample, the highest frequency the rate can carry. Adding
        // steps to a running phase avoids jumps while the pitch moves.
        double step = std::min(0.5, pitches[t] * ratio / recipe.rateHz);
        sum += Oscillator(layer.wave, phases[t], step, layer.pulseWidth);
        phases[t] = Wrap(phases[t] + step);
      }
      out[i] = sum * toneScale;
    }
  }

  for (const Filter& filter : layer.filters) {
    double coefficient = 1.0 - DetExp(-2.0 * kPi * filter.cutoffHz / recipe.rateHz);
    double state = 0.0;
    for (double& value : out) {
      state += coefficient * (value - state);
      // The high-pass is the input minus its low-passed copy, so state must be updated first. Each
      // filter works on the previous one's output.
      value = filter.kind == Filter::Kind::LowPass ? state : value - state;
    }
  }

  const double lengthMs = length * msPerSample;
  for (int i = 0; i < length; ++i) out[i] *= layer.level * EnvelopeAt(layer, i * msPerSample, lengthMs);
  return out;
}

}  // namespace

std::vector<std::int8_t> ToSampleBytes(const std::vector<double>& signal, double peakLevel) {
  double peak = 0.0;
  for (double value : signal) peak = std::max(peak, std::fabs(value));
  // A silent signal has no peak to scale to and becomes all zeros.
  double scale = peak > 0 ? peakLevel * 127.0 / peak : 0.0;
  std::vector<std::int8_t> bytes;
  bytes.reserve(signal.size());
  for (double value : signal) {
    double scaled = std::clamp(std::floor(value * scale + 0.5), -128.0, 127.0);
    bytes.push_back(static_cast<std::int8_t>(scaled));
  }
  return bytes;
}

std::vector<std::int8_t> Synthesize(const SynthRecipe& recipe) {
  std::vector<double> mix(recipe.lengthBytes, 0.0);
  for (const SynthLayer& layer : recipe.layers) {
    std::vector<double> rendered = RenderLayer(layer, recipe);
    for (int i = 0; i < recipe.lengthBytes; ++i) mix[i] += rendered[i];
  }
  return ToSampleBytes(mix, recipe.peakLevel);
}

}  // namespace modsource
