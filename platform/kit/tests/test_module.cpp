/*
 * Turns a plan of cells, samples and orders into the bytes of a MOD file: header, then the
 * patterns, then the sample data. SongPlan and TonePlan only fill in plans; nothing is laid out
 * until WriteModule takes one. MagazineModule reads a built file when it can be opened and
 * otherwise writes out the song plan, so its callers get a module either way.
 */
#include "test_module.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace kit_test {

namespace {

void PutWord(std::vector<uint8_t>& out, size_t at, int value) {
  out[at] = uint8_t(value >> 8);
  out[at + 1] = uint8_t(value);
}

}  // namespace

std::vector<uint8_t> WriteModule(const ModulePlan& plan) {
  int sampleCount = plan.fifteenSamples ? 15 : 31;
  // The 30-byte sample headers follow a 20-byte title, so the song length sits at 20 + 15 * 30 =
  // 470 or 20 + 31 * 30 = 950. Two bytes and 128 orders later the header ends at 600, or at 1080
  // plus the four-byte mark.
  size_t headerBytes = plan.fifteenSamples ? 600 : 1084;
  std::vector<uint8_t> out(headerBytes, 0);
  std::memcpy(out.data(), "kit test", 8);
  for (int i = 0; i < sampleCount && i < int(plan.samples.size()); ++i) {
    const SampleData& sample = plan.samples[i];
    size_t at = 20 + size_t(i) * 30;
    // The header counts words, so a sample needs an even number of bytes for its successor to be
    // found.
    PutWord(out, at + 22, int(sample.data.size() / 2));
    out[at + 25] = uint8_t(sample.volume);
    PutWord(out, at + 26, sample.loopStart);
    PutWord(out, at + 28, sample.loopLength ? sample.loopLength : (plan.fifteenSamples ? 0 : 1));
  }
  size_t songAt = plan.fifteenSamples ? 470 : 950;
  out[songAt] = uint8_t(plan.songLength < 0 ? int(plan.orders.size()) : plan.songLength);
  out[songAt + 1] = plan.fifteenSamples ? 0x78 : 0;
  // At most 128 orders fit; more would run into the mark or past the header.
  std::copy(plan.orders.begin(), plan.orders.end(), out.begin() + long(songAt + 2));
  if (!plan.fifteenSamples) std::memcpy(out.data() + 1080, plan.mark.data(), 4);
  for (const auto& pattern : plan.patterns) {
    std::vector<uint8_t> bytes(size_t(64 * 4 * plan.channels), 0);
    for (const Cell& cell : pattern) {
      uint8_t* c = &bytes[size_t((cell.row * plan.channels + cell.channel) * 4)];
      // The sample number is split around the 12-bit period: sample 1, period 428, effect C,
      // parameter 40 becomes 01 AC 1C 28.
      c[0] = uint8_t((cell.sample & 0xF0) | (cell.period >> 8));
      c[1] = uint8_t(cell.period);
      c[2] = uint8_t((cell.sample & 0x0F) << 4 | cell.effect);
      c[3] = uint8_t(cell.parameter);
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  for (int i = 0; i < sampleCount && i < int(plan.samples.size()); ++i)
    for (int8_t value : plan.samples[i].data) out.push_back(uint8_t(value));
  return out;
}

ModulePlan SongPlan() {
  ModulePlan plan;
  SampleData square;
  for (int i = 0; i < 32; ++i) square.data.push_back(i < 16 ? 90 : -90);
  square.loopLength = 16;
  SampleData saw;
  for (int i = 0; i < 64; ++i) saw.data.push_back(int8_t(i * 4 - 128));
  saw.volume = 48;
  saw.loopLength = 32;
  plan.samples = {square, saw};
  const int lead[] = {428, 381, 339, 320, 285, 254, 226, 214};
  const int bass[] = {856, 856, 678, 762};
  for (int p = 0; p < 2; ++p) {
    std::vector<Cell> pattern;
    for (int row = 0; row < 64; row += 4) {
      // The second pattern starts three steps further into the lead.
      int step = row / 4 + p * 3;
      pattern.push_back({row, 0, 1, lead[step % 8]});
      pattern.push_back({row, 1, 2, bass[(step / 4) % 4]});
      if (row % 8 == 0) pattern.push_back({row, 2, 2, bass[(step / 4 + 1) % 4] / 2, 0xC, 40});
      if (row % 16 == 8) pattern.push_back({row, 3, 1, lead[(step + 2) % 8], 0xC, 32});
    }
    plan.patterns.push_back(pattern);
  }
  plan.orders = {0, 1, 0, 1};
  return plan;
}

ModulePlan TonePlan(int period) {
  ModulePlan plan;
  SampleData sine;
  sine.data = {0, 127, 0, -127};
  sine.loopLength = 2;
  plan.samples = {sine};
  plan.patterns = {{{0, 0, 1, period}}};
  plan.orders = {0};
  return plan;
}

std::vector<uint8_t> MagazineModule() {
  std::ifstream file(MAG_RUN_DIR "/tombrel.mo5", std::ios::binary);
  if (!file) return WriteModule(SongPlan());
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

}  // namespace kit_test
