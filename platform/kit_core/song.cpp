/*
 * Turns the module's DOS blocks into the song the player reads. Sample headers, song length,
 * restart position and orders are read once and brought into range; pattern cells stay in their
 * block and are unpacked one at a time as rows are played. Sample data is not copied either: the
 * song keeps the segments of the module's blocks, so these must outlive it.
 */
#include "song.h"

#include "pc/pc.h"

namespace vmk {

namespace {

using namespace mod_layout;

constexpr uint8_t MaxVolume = 64;
// A loop of one word is how the trackers write "no loop".
constexpr uint32_t ShortestLoop = 4;
constexpr uint16_t CellBytes = 4;
constexpr uint16_t ParagraphsPerPattern = PatternRows * SongChannels * CellBytes / 16;

// The 31-sample forms count loops in words, the 15-sample form in bytes.
SongSample ReadSample(const ModuleBlocks& module, uint8_t index) {
  SongSample sample;
  uint16_t header = uint16_t(TitleBytes + index * SampleHeaderBytes);
  uint16_t segment = module.header;
  uint32_t loopUnit = module.thirtyOneSamples ? 2 : 1;
  sample.segment = module.samples[index];
  // Without data the length is 0, which also fails the loop test below, so the sample stays
  // unlooped.
  sample.length = sample.segment ? module.sampleBytes[index] : 0;
  sample.finetune = uint8_t(pc::ReadByte(segment, uint16_t(header + FinetuneField)) & 0x0F);
  uint8_t volume = pc::ReadByte(segment, uint16_t(header + VolumeField));
  sample.volume = volume > MaxVolume ? MaxVolume : volume;
  uint32_t loopStart = ReadBigEndian(segment, uint16_t(header + LoopStartField)) * loopUnit;
  uint32_t loopLength = ReadBigEndian(segment, uint16_t(header + LoopLengthField)) * loopUnit;
  if (loopStart < sample.length && loopLength >= ShortestLoop) {
    // The test above keeps this subtraction from wrapping. With length 1000, start 800 and loop
    // length 400, the loop is cut to 200.
    if (loopLength > sample.length - loopStart) loopLength = sample.length - loopStart;
    sample.loopStart = loopStart;
    sample.loopLength = loopLength;
    // Playback ends where the loop ends, so bytes behind the loop are never heard.
    sample.length = loopStart + loopLength;
  }
  return sample;
}

}  // namespace

void ReadSong(const ModuleBlocks& module, Song& song) {
  uint8_t sampleCount = module.thirtyOneSamples ? 31 : 15;
  // Slots past the form's own count are reset, so a cell naming sample 20 in a 15-sample module
  // finds an empty one.
  for (uint8_t i = 0; i < ModuleBlocks::MaxSamples; ++i)
    song.samples[i] = i < sampleCount ? ReadSample(module, i) : SongSample{};
  song.patterns = module.patterns;
  uint16_t at = module.thirtyOneSamples ? SongLengthOffset31 : SongLengthOffset15;
  uint8_t length = pc::ReadByte(module.header, at);
  // Length stays in 1..MaxOrders and restart below it, which keeps the sequencer's position inside
  // the order table.
  song.length = length == 0 ? 1 : length > MaxOrders ? MaxOrders : length;
  uint8_t restart = pc::ReadByte(module.header, uint16_t(at + 1));
  song.restart = restart < song.length ? restart : 0;
  for (uint8_t i = 0; i < MaxOrders; ++i) song.orders[i] = pc::ReadByte(module.header, uint16_t(at + 2 + i));
}

// A cell: sample high nibble and period in the first word, sample low nibble
// and effect command in the third byte, the parameter in the fourth.
Cell ReadCell(const Song& song, uint8_t order, uint8_t row, uint8_t channel) {
  uint16_t segment = uint16_t(song.patterns + song.orders[order] * ParagraphsPerPattern);
  uint16_t offset = uint16_t((row * SongChannels + channel) * CellBytes);
  uint8_t b0 = pc::ReadByte(segment, offset);
  uint8_t b1 = pc::ReadByte(segment, uint16_t(offset + 1));
  uint8_t b2 = pc::ReadByte(segment, uint16_t(offset + 2));
  Cell cell;
  // Bytes 0x10 and 0x2C in b0 and b2 give sample 0x12 and effect 0xC.
  cell.sample = uint8_t((b0 & 0xF0) | b2 >> 4);
  cell.period = uint16_t((b0 & 0x0F) << 8 | b1);
  cell.effect = uint8_t(b2 & 0x0F);
  cell.param = pc::ReadByte(segment, uint16_t(offset + 3));
  // 0 means no sample; a larger number would index past the song's table in TakeCell.
  if (cell.sample > ModuleBlocks::MaxSamples) cell.sample = 0;
  return cell;
}

}  // namespace vmk
