/*
 * Makes a finished Sample from a recipe, taking the bytes from synth layers, a WAV file, literal
 * data or, with none of these, silence. Builder first rejects contradictory sources, then makes
 * the data and pads it to whole words, and only then sets the header fields, because the loop is
 * checked against the final size. Refusals leave through `fail` as a SourceError at the place of
 * the offending statement. A lenient context waives the problems reported by the rule functions,
 * but not the limits of the file's fields.
 */
#include "sample_recipe.h"

#include <algorithm>
#include <cmath>

#include "effect_rules.h"
#include "input_file.h"
#include "source_error.h"
#include "wav_file.h"

namespace modsource {

namespace {

constexpr double kDefaultRateHz = 8363;

class Builder {
 public:
  Builder(const SampleRecipe& recipe, const SampleContext& context) : recipe_(recipe), context_(context) {}

  Sample build() {
    checkOneSource();
    Sample sample;
    sample.name = recipe_.name;
    sample.data = makeData();
    // The header counts words, so an odd byte count gets one zero byte; 5 bytes become 6.
    if (sample.data.size() % 2) sample.data.push_back(0);
    const int bytes = static_cast<int>(sample.data.size());
    // Needed although makeData checks the requested length, because a WAV or literal data without
    // a length sets its own size.
    if (bytes > kMaxSampleBytes) {
      fail(recipe_.where, "sample " + std::to_string(recipe_.number) + " is " + std::to_string(bytes) +
                            " bytes long; the player takes at most " + std::to_string(kMaxSampleBytes));
    }
    if (auto problem = SampleSizeProblem(bytes); problem && !context_.lenient) fail(recipe_.where, *problem);
    setVolumeAndFinetune(sample);
    setLoop(sample, bytes);
    return sample;
  }

 private:
  [[noreturn]] void fail(Where where, const std::string& message) const {
    throw SourceError(context_.file, where.line, where.column, message);
  }

  double rate() const { return recipe_.rateHz.value_or(kDefaultRateHz); }

  void checkOneSource() const {
    // Counts the kinds of source, so several synth layers still count as one. Zero is allowed and
    // gives silence.
    int sources = (recipe_.wavPath ? 1 : 0) + (recipe_.data ? 1 : 0) + (recipe_.layers.empty() ? 0 : 1);
    if (sources > 1) fail(recipe_.where, "a sample is made by one of synth, wav or data, not several");
    // A loop of length 0 does not count as looping here, so release stays allowed with it.
    if (recipe_.loop && recipe_.loop->value.second > 0) {
      for (const auto& layer : recipe_.layers) {
        if (layer.value.releaseMs > 0) fail(layer.where, "release fades a looping sample out only once; leave it out");
      }
    }
  }

  // The explicit length in bytes, or nullopt when the source gave none.
  std::optional<int> requestedLength() const {
    // A length in bytes wins when both lengths are present.
    if (recipe_.lengthBytes) {
      if (recipe_.lengthBytes->value % 2) {
        fail(recipe_.lengthBytes->where, "length " + std::to_string(recipe_.lengthBytes->value) +
                                           " is odd; the file counts sample lengths in words");
      }
      return recipe_.lengthBytes->value;
    }
    if (recipe_.lengthMs) {
      // Rounds up to a whole byte and then to a whole word: 100 ms at 8363 Hz is 836.3, so 837 and
      // finally 838 bytes.
      int bytes = static_cast<int>(std::ceil(recipe_.lengthMs->value * rate() / 1000.0));
      return bytes + bytes % 2;
    }
    return std::nullopt;
  }

  std::vector<std::int8_t> makeData() {
    std::optional<int> length = requestedLength();
    // Tested before the data is made, so an oversized request is refused without allocating it.
    if (length && *length > kMaxSampleBytes) {
      fail(recipe_.lengthBytes ? recipe_.lengthBytes->where : recipe_.lengthMs->where,
           "sample " + std::to_string(recipe_.number) + " is " + std::to_string(*length) +
               " bytes long; the player takes at most " + std::to_string(kMaxSampleBytes));
    }
    if (!recipe_.layers.empty()) return synth(length);
    if (recipe_.wavPath) return fitTo(readWav(), length);
    if (recipe_.data) return repeat(recipe_.data->value, length);
    // No source at all: zeros of the requested length, or an empty sample without one.
    return std::vector<std::int8_t>(length.value_or(0), 0);
  }

  std::vector<std::int8_t> synth(std::optional<int> length) const {
    // Layers have no size of their own, unlike a WAV or literal data. `fail` does not return, so
    // the length can be dereferenced below.
    if (!length) fail(recipe_.where, "a synthesised sample needs a length");
    SynthRecipe recipe;
    recipe.rateHz = rate();
    recipe.lengthBytes = *length;
    if (recipe_.loop) {
      recipe.loopStartBytes = recipe_.loop->value.first;
      recipe.loopLengthBytes = recipe_.loop->value.second;
    }
    recipe.peakLevel = recipe_.peakLevel.value_or(1.0);
    for (const auto& layer : recipe_.layers) {
      for (const Filter& filter : layer.value.filters) {
        // A cutoff of exactly half the rate is refused too: at 8363 Hz it must stay below 4181.5
        // Hz.
        if (filter.cutoffHz >= recipe.rateHz / 2) {
          fail(layer.where, "filter cutoff " + std::to_string(static_cast<int>(filter.cutoffHz)) +
                                " Hz is not below half the sample rate");
        }
      }
      recipe.layers.push_back(layer.value);
    }
    return Synthesize(recipe);
  }

  std::vector<std::int8_t> readWav() const {
    // Relative WAV paths are taken from the base directory; an absolute path replaces it.
    std::filesystem::path path = context_.baseDirectory / recipe_.wavPath->value;
    std::string file;
    if (std::string problem = files::ReadWholeFile(path, file); !problem.empty())
      fail(recipe_.wavPath->where, "cannot open " + path.string() + ": " + problem);
    std::vector<std::uint8_t> bytes(file.begin(), file.end());
    // Recorded once the file has been read but before it is parsed, so a WAV that then fails to
    // parse is already in the list.
    if (context_.inputFiles) context_.inputFiles->push_back(path);
    WavAudio audio;
    try {
      audio = ParseWav(bytes);
    } catch (const WavError& error) {
      fail(recipe_.wavPath->where, path.string() + ": " + error.what());
    }
    std::vector<double> mono = audio.mixedToMono();
    if (recipe_.peakLevel) return ToSampleBytes(mono, *recipe_.peakLevel);
    std::vector<std::int8_t> data;
    // Without a peak level the WAV keeps its own loudness. 0.5 becomes 64, and 1.0 would round to
    // 128, so the clamp holds it at 127 to fit the signed byte.
    for (double value : mono) data.push_back(static_cast<std::int8_t>(std::clamp(std::floor(value * 128.0 + 0.5), -128.0, 127.0)));
    return data;
  }

  static std::vector<std::int8_t> fitTo(std::vector<std::int8_t> data, std::optional<int> length) {
    // Cuts data that is too long and fills data that is too short with zeros; without a length it
    // stays as it is.
    if (length) data.resize(*length, 0);
    return data;
  }

  static std::vector<std::int8_t> repeat(const std::vector<std::int8_t>& pattern, std::optional<int> length) {
    // An empty pattern must not reach the loop below, where the modulo would divide by zero; it
    // becomes zeros of the requested length instead.
    if (!length || pattern.empty()) return fitTo(pattern, length);
    std::vector<std::int8_t> data;
    // A pattern of 3 bytes and a length of 8 give bytes 0 1 2 0 1 2 0 1.
    for (int i = 0; i < *length; ++i) data.push_back(pattern[i % pattern.size()]);
    return data;
  }

  void setVolumeAndFinetune(Sample& sample) const {
    int volume = recipe_.volume ? recipe_.volume->value : 64;
    if (auto problem = VolumeProblem(volume); problem && !context_.lenient) fail(recipe_.volume->where, *problem);
    // Applies in lenient mode too, since the cast below would silently wrap the value. The default
    // of 64 passes, so the place is read only when a volume was given.
    if (volume < 0 || volume > 255) fail(recipe_.volume->where, "volume " + std::to_string(volume) + " does not fit a byte");
    sample.volume = static_cast<std::uint8_t>(volume);
    int finetune = recipe_.finetune ? recipe_.finetune->value : 0;
    if (auto problem = FinetuneProblem(finetune); problem && !context_.lenient) fail(recipe_.finetune->where, *problem);
    if (finetune < -8 || finetune > 255) fail(recipe_.finetune->where, "finetune " + std::to_string(finetune) + " does not fit a byte");
    // Negative values are stored as the upper half of a nibble: -1 becomes 15 and -8 becomes 8.
    sample.finetune = static_cast<std::uint8_t>(finetune < 0 ? finetune + 16 : finetune);
  }

  void setLoop(Sample& sample, int bytes) const {
    const int unit = LoopUnitBytes(context_.format);
    if (!recipe_.loop) {
      sample.loopStart = 0;
      // The neutral length differs by form, so it must come from NoLoopLength for the dump to see
      // that there is no loop.
      sample.loopLength = NoLoopLength(context_.format);
      return;
    }
    auto [start, length] = recipe_.loop->value;
    const Where where = recipe_.loop->where;
    if (start < 0 || length < 0) fail(where, "loop start and length cannot be negative");
    // Dividing an odd value by the unit would silently move the loop by a byte, so it is refused
    // even in lenient mode.
    if (unit == 2 && (start % 2 || length % 2)) fail(where, "loop start and length must be even; the file counts them in words");
    if (auto problem = LoopProblem(start, length, bytes); problem && !context_.lenient) fail(where, *problem);
    if (start / unit > 0xFFFF || length / unit > 0xFFFF) fail(where, "loop does not fit the header's 16-bit fields");
    // From bytes to file units: start 100 and length 200 are stored as 50 and 100 in a 31-sample
    // form, and unchanged in the 15-sample form.
    sample.loopStart = static_cast<std::uint16_t>(start / unit);
    sample.loopLength = static_cast<std::uint16_t>(length / unit);
  }

  // Only references are held, so recipe and context must outlive the Builder; BuildSample uses it
  // as a temporary within one expression.
  const SampleRecipe& recipe_;
  const SampleContext& context_;
};

}  // namespace

Sample BuildSample(const SampleRecipe& recipe, const SampleContext& context) { return Builder(recipe, context).build(); }

}  // namespace modsource
