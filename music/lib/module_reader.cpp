/*
 * Parses a byte vector front to back into a Module. The signature picks the form, which fixes the
 * header size; one cursor reads the header, and a second starts at the patterns and runs on into
 * the sample data. The reading methods of ByteCursor do not check bounds, so `need` has to be
 * called before each block. Sample lengths are set aside during the header pass because the data
 * they describe comes only after the last pattern.
 */
#include "module_reader.h"

#include <cstring>
#include <string>

namespace modsource {

namespace {

constexpr std::size_t kSignatureOffset = 1080;
constexpr std::size_t kSampleHeaderSize = 30;

class ByteCursor {
 public:
  ByteCursor(const std::vector<std::uint8_t>& bytes, std::size_t pos) : bytes_(bytes), pos_(pos) {}

  // Checks without moving the cursor; a count that ends exactly at the end of the file passes.
  void need(std::size_t count, const std::string& what) const {
    if (pos_ + count > bytes_.size()) {
      throw ModuleReadError("file ends at byte " + std::to_string(bytes_.size()) + " inside " + what +
                            " (needs bytes up to " + std::to_string(pos_ + count) + ")");
    }
  }
  std::uint8_t byte() { return bytes_[pos_++]; }
  std::uint16_t word() {
    // The high byte is read in a statement of its own because the operands of | have no fixed
    // order of evaluation.
    std::uint16_t high = byte();
    return static_cast<std::uint16_t>(high << 8 | byte());
  }
  std::string text(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text.push_back(static_cast<char>(bytes_[pos_ + i]));
    // The cursor passes the whole field even when the text ends early at a zero byte, so the next
    // field stays aligned.
    pos_ += size;
    auto end = text.find('\0');
    return end == std::string::npos ? text : text.substr(0, end);
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t pos_;
};

ModuleFormat FormatOfSignature(const std::vector<std::uint8_t>& bytes) {
  // A file too short to hold four bytes at 1080 is not compared at all and falls through to the
  // 15-sample form.
  if (bytes.size() >= kSignatureOffset + 4) {
    for (const FormatInfo& info : AllFormats()) {
      if (!info.signature.empty() && std::memcmp(bytes.data() + kSignatureOffset, info.signature.data(), 4) == 0) {
        return info.format;
      }
    }
  }
  return ModuleFormat::FifteenSample;
}

}  // namespace

Module ReadModule(const std::vector<std::uint8_t>& bytes) {
  Module module;
  module.format = FormatOfSignature(bytes);
  const FormatInfo& info = InfoOf(module.format);
  ByteCursor cursor(bytes, 0);
  // With 31 samples this is 20 + 930 + 2 + 128 = 1080 bytes, with 15 samples 600.
  const std::size_t headerSize = kTitleSize + info.sampleCount * kSampleHeaderSize + 2 + kOrderTableSize;
  cursor.need(headerSize, "the header");
  module.title = cursor.text(kTitleSize);
  std::vector<std::uint16_t> lengthWords;
  for (int i = 0; i < info.sampleCount; ++i) {
    Sample sample;
    sample.name = cursor.text(kSampleNameSize);
    lengthWords.push_back(cursor.word());
    sample.finetune = cursor.byte();
    sample.volume = cursor.byte();
    sample.loopStart = cursor.word();
    sample.loopLength = cursor.word();
    module.samples.push_back(sample);
  }
  module.songLength = cursor.byte();
  module.restartPosition = cursor.byte();
  for (auto& entry : module.order) entry = cursor.byte();

  // The signature is four bytes or empty, so the patterns start at 1084 or at 600.
  const std::size_t patternStart = headerSize + info.signature.size();
  ByteCursor data(bytes, patternStart);
  const int patternCount = PatternCountFor(module.order);
  const int cellsPerPattern = kRowsPerPattern * info.channels;
  data.need(static_cast<std::size_t>(patternCount) * cellsPerPattern * 4, "the pattern data");
  for (int p = 0; p < patternCount; ++p) {
    Pattern pattern;
    for (int c = 0; c < cellsPerPattern; ++c) {
      std::uint8_t b0 = data.byte(), b1 = data.byte(), b2 = data.byte(), b3 = data.byte();
      Cell cell;
      // The sample number is split over two bytes. For 11 AC 2A 04 it is 10 | 2 = hex 12, so 18;
      // the period is hex 1AC = 428, the command A and the parameter 4.
      cell.sample = static_cast<std::uint8_t>((b0 & 0xF0) | (b2 >> 4));
      cell.period = static_cast<std::uint16_t>((b0 & 0x0F) << 8 | b1);
      cell.command = b2 & 0x0F;
      cell.param = b3;
      pattern.cells.push_back(cell);
    }
    module.patterns.push_back(std::move(pattern));
  }
  for (int i = 0; i < info.sampleCount; ++i) {
    // The header counts words, so a length of 3 takes six bytes; a length of 0 leaves the sample
    // empty.
    std::size_t size = static_cast<std::size_t>(lengthWords[i]) * 2;
    data.need(size, "the data of sample " + std::to_string(i + 1));
    auto& sampleData = module.samples[i].data;
    for (std::size_t b = 0; b < size; ++b) sampleData.push_back(static_cast<std::int8_t>(data.byte()));
  }
  return module;
}

}  // namespace modsource
