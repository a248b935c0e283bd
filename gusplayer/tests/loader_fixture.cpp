/*
 * Builds MOD files in memory, writes them to disk and loads them on an emulated machine, so that
 * tests can compare the loader's results with the file's bytes. The module's size and offset
 * methods describe the same layout that bytes() writes, so they must change together. Each run
 * owns a temporary directory from construction to destruction, and its card is attached and
 * initialised before a load can happen.
 */
#include "loader_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "pc/pc.h"

namespace loadertest {

namespace fs = std::filesystem;

namespace {

// MOD words are stored high byte first: 300 (0x012C) goes out as 01 2C.
void PutWord(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(uint8_t(value >> 8));
  out.push_back(uint8_t(value));
}

}  // namespace

// The second term shifts each 256-byte page, since offset * 7 alone repeats every 256 bytes:
// offset 0 gives 1, offset 256 gives 14.
uint8_t DataByte(uint32_t offset) { return uint8_t((offset * 7 + (offset >> 8) * 13 + 1) & 0xFF); }

// All 128 entries count, even those past songLength; an all-zero table still means one pattern.
uint32_t FixtureModule::patternCount() const {
  return uint32_t(*std::max_element(orders.begin(), orders.end())) + 1;
}

// Passing samples.size() gives the end of the file. With one 4-channel pattern and a first sample
// of 300 words, sample 1 starts at 1084 + 1024 + 600 = 2708.
uint32_t FixtureModule::sampleOffset(size_t n) const {
  uint32_t offset = headerBytes() + patternBytes();
  for (size_t i = 0; i < n; ++i) offset += uint32_t(samples[i].lengthWords) * 2;
  return offset;
}

// The header must come out at headerBytes(): 20 + 31 * 30 + 2 + 128 + 4 = 1084, or 20 + 15 * 30 +
// 2 + 128 = 600 without a signature.
std::vector<uint8_t> FixtureModule::bytes() const {
  std::vector<uint8_t> out(20, 'T');
  for (uint16_t n = 0; n < sampleSlots(); ++n) {
    FixtureSample sample = n < samples.size() ? samples[n] : FixtureSample{};
    out.insert(out.end(), 22, 'n');
    PutWord(out, sample.lengthWords);
    out.push_back(sample.finetune);
    out.push_back(sample.volume);
    PutWord(out, sample.loopStart);
    PutWord(out, sample.loopLength);
  }
  out.push_back(songLength);
  out.push_back(restartPosition);
  out.insert(out.end(), orders.begin(), orders.end());
  out.insert(out.end(), signature.begin(), signature.end());
  uint32_t end = sampleOffset(samples.size());
  for (uint32_t offset = uint32_t(out.size()); offset < end; ++offset) out.push_back(DataByte(offset));
  return out;
}

LoaderRun::LoaderRun(const emu::Profile& profile) : machine(profile) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "-" + test->name();
  // Parameterised test names contain slashes, which would otherwise split the name into nested
  // directories.
  std::replace(name.begin(), name.end(), '/', '_');
  directory_ = (fs::temp_directory_path() / ("loader-" + std::to_string(getpid()) + "-" + name)).string();
  fs::create_directories(directory_);
  gf1.attach(machine.ports(), 0x220);
  gus::GusInit(card);
}

LoaderRun::~LoaderRun() { fs::remove_all(directory_); }

std::string LoaderRun::path() const { return directory_ + "/tombrel.mo5"; }

void LoaderRun::load(const std::vector<uint8_t>& file) {
  // The temporary stream closes at the end of this statement, so the whole file is on disk before
  // the loader opens it.
  std::ofstream(path(), std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  loadPath(path());
}

void LoaderRun::loadPath(const std::string& name) { gus::LoadModule(module, card, name.c_str()); }

std::vector<uint8_t> LoaderRun::patterns() const {
  uint32_t bytes = uint32_t(module.PatternCount) * 256 * module.ChannelCount;
  std::vector<uint8_t> out(bytes);
  // The block can exceed one segment, so each 64 KB step adds 0x1000 paragraphs: i = 0x12345 reads
  // offset 0x2345 of the second segment.
  for (uint32_t i = 0; i < bytes; ++i)
    out[i] = pc::ReadByte(uint16_t(module.PatternBlock + (i >> 16) * 0x1000), uint16_t(i));
  return out;
}

}  // namespace loadertest
