/*
 * Joins a loaded module's DOS blocks into one module file in memory, has libopenmpt parse it, and
 * hands out the rendered sound through the function table at the end. Load fills a single shared
 * rendering state, MixHalf plays from its block and renders the next one when that is used up, and
 * Release empties it. MixHalf uses the module without a null check, so a successful Load has to
 * come first.
 */
#include "openmpt_mixer.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <libopenmpt/libopenmpt.hpp>
#include <memory>
#include <sstream>

namespace vmk {

namespace {

using namespace mod_layout;


struct Rendering {
  std::unique_ptr<openmpt::module> module;
  int32_t rateHz = 0;
  std::vector<int16_t> block = std::vector<int16_t>(2 * OpenmptBlockFrames);  // interleaved left, right
  // Starting at the end marks the block as used up, so the first frame asked for triggers a
  // render.
  size_t position = OpenmptBlockFrames;
  bool mono = false;
};

Rendering theRendering;

bool Load(const ModuleBlocks& blocks, uint32_t rateHz, bool mono) {
  // The library's load messages would land on the console; the kit reports nothing.
  std::ostringstream quiet;
  try {
    auto module = std::make_unique<openmpt::module>(ModuleImage(blocks), quiet);
    module->set_repeat_count(-1);
    module->ctl_set_integer("dither", 0);
    // Reached only once libopenmpt has accepted the file, so a refused module leaves the previous
    // rendering as it was.
    theRendering = Rendering{};
    theRendering.module = std::move(module);
    theRendering.rateHz = int32_t(rateHz);
    theRendering.mono = mono;
    return true;
  } catch (const openmpt::exception&) {
    return false;
  }
}

// libopenmpt does its work inside its blocks, and mixes both halves in the
// first.
uint16_t MixHalf(StereoSample* out, uint16_t frames, Half half) {
  if (half == Half::Second) return frames;
  Rendering& r = theRendering;
  for (uint16_t i = 0; i < frames; ++i) {
    if (r.position == OpenmptBlockFrames) {
      size_t rendered = r.module->read_interleaved_stereo(r.rateHz, OpenmptBlockFrames, r.block.data());
      // A short render leaves old samples in the tail, so they become silence: with 1000 frames
      // rendered, entries 2000 to 2047 are cleared.
      std::fill(r.block.begin() + long(2 * rendered), r.block.end(), int16_t(0));
      r.position = 0;
    }
    int16_t left = r.block[2 * r.position], right = r.block[2 * r.position + 1];
    if (r.mono) out[i].left = MonoSample(left, right);
    else out[i] = {left, right};
    ++r.position;
  }
  return frames;
}

bool Work() { return false; }

bool Prepare() { return false; }

void Release() { theRendering = Rendering{}; }

void AppendBlock(std::vector<uint8_t>& image, uint16_t segment, uint32_t bytes) {
  // Moving the segment on every 16 bytes keeps the offset below 16, so blocks over 64 KB read
  // correctly: byte 70000 is at segment + 4375, offset 0.
  for (uint32_t i = 0; i < bytes; ++i) image.push_back(pc::ReadByte(uint16_t(segment + i / 16), uint16_t(i % 16)));
}

void PutBigEndian(std::vector<uint8_t>& image, size_t at, uint16_t value) {
  image[at] = uint8_t(value >> 8);
  image[at + 1] = uint8_t(value);
}

// The 15-sample header in the 31-sample layout: samples 16-31 empty, loops
// from bytes to words, and the "M.K." mark.
void Widen15SampleHeader(std::vector<uint8_t>& image) {
  std::vector<uint8_t> wide(HeaderBytes31, 0);
  std::copy_n(image.begin(), TitleBytes + 15 * SampleHeaderBytes, wide.begin());
  for (int i = 0; i < 15; ++i) {
    size_t sample = TitleBytes + size_t(i) * SampleHeaderBytes;
    for (uint16_t field : {LoopStartField, LoopLengthField})
      PutBigEndian(wide, sample + field, uint16_t((image[sample + field] << 8 | image[sample + field + 1]) / 2));
  }
  std::copy_n(image.begin() + SongLengthOffset15, 2 + OrderCount, wide.begin() + SongLengthOffset31);
  std::memcpy(wide.data() + SignatureOffset, "M.K.", 4);
  image = std::move(wide);
}

}  // namespace

const Mixer OpenmptMixer = {Load, MixHalf, Work, Prepare, Release};

std::vector<uint8_t> ModuleImage(const ModuleBlocks& module) {
  std::vector<uint8_t> image;
  AppendBlock(image, module.header, module.thirtyOneSamples ? HeaderBytes31 : HeaderBytes15);
  // Must run while the image holds the header alone, since it replaces the whole image.
  if (!module.thirtyOneSamples) Widen15SampleHeader(image);
  AppendBlock(image, module.patterns, module.patternBytes);
  for (int i = 0; i < ModuleBlocks::MaxSamples; ++i)
    if (module.samples[i]) AppendBlock(image, module.samples[i], module.sampleBytes[i]);
  return image;
}

}  // namespace vmk
