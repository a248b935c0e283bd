// MAGREADR.EXE, the mixing build with the kit's own mixer, in DOSBox: the
// dialog's console bytes as the host build's; every sound device DOSBox has,
// heard in its capture (Ctrl+F6), stereo where the device is; the replay
// rate in the capture's bandwidth; and what the music cannot use leaving the
// magazine running silent. Runs go under LAUNCH /C, which adds a line for
// every vector, the interrupt mask, the video mode or the free memory not
// given back as they were, and a second run in the same DOS behaves as the
// first.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "dosbox_session.h"
#include "host_run.h"
#include "reader_places.h"
#include "spectrum.h"
#include "wav_file.h"

namespace {

namespace fs = std::filesystem;

using namespace reader_places;

// DOSBox's lines for the cards: no GUS, whose ports at 220h would hide the
// Sound Blaster's reset port 226h.
const std::string NoGus = "[gus]\ngus=false\n";
const std::string Blaster = NoGus + "[sblaster]\nsbtype=sb1\nsbbase=220\nirq=7\n";
const std::string BlasterPro = NoGus + "[sblaster]\nsbtype=sbpro1\nsbbase=220\nirq=7\n";
const std::string Speaker = NoGus + "[speaker]\npcspeaker=true\n";
const std::string LptDac = NoGus + "[speaker]\ndisney=true\n";

// A fixed speed, so that the runs take as long on a busy host as on an idle
// one; enough for every device at 44191 Hz.
const std::string Cycles = "fixed 20000";
// The capture, in the machine's time.
constexpr double CaptureSeconds = 2;
constexpr double TicksPerSecond = 1193182.0 / 65536;
// Full scale is 1: music is far above this, a device at rest below it.
constexpr double AudibleRms = 0.01;
constexpr double SilentRms = 0.0005;
// Left and right of a stereo device differ by at least this share of the
// mix; a mono device's sides are equal.
constexpr double StereoDifference = 0.1;
constexpr double MonoDifference = 0.001;
// Milliseconds in which a capture may stand still: the music's own rests.
// Where the device got no sample from the kit, whole stretches stand still.
constexpr double MostStillShare = 0.01;

dosbox::Bytes Bytes(const std::string& text) { return dosbox::Bytes(text.begin(), text.end()); }

// The share of the milliseconds from the first sound on in which every
// frame of a stereo capture is the same.
double StillShare(const modsource::WavAudio& wav) {
  auto same = [&](size_t a, size_t b) {
    return wav.samples[2 * a] == wav.samples[2 * b] && wav.samples[2 * a + 1] == wav.samples[2 * b + 1];
  };
  size_t frames = wav.frames(), step = size_t(wav.rateHz / 1000), first = 0;
  while (first < frames && wav.samples[2 * first] == 0 && wav.samples[2 * first + 1] == 0) ++first;
  size_t blocks = 0, still = 0;
  for (size_t at = first; at + step <= frames; at += step, ++blocks) {
    size_t k = 1;
    while (k < step && same(at + k, at)) ++k;
    still += k == step;
  }
  return blocks ? double(still) / double(blocks) : 1;
}

modsource::WavAudio ReadWav(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return modsource::ParseWav(std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {}));
}

double Rms(const std::vector<double>& samples) {
  double sum = 0;
  for (double s : samples) sum += s * s;
  return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

// One side of a stereo capture, and the difference of the two.
std::vector<double> Side(const modsource::WavAudio& wav, int side) {
  std::vector<double> samples;
  for (size_t i = 0; i < wav.frames(); ++i) samples.push_back(wav.samples[i * size_t(wav.channels) + size_t(side)]);
  return samples;
}

std::vector<double> Difference(const modsource::WavAudio& wav) {
  std::vector<double> left = Side(wav, 0), right = Side(wav, 1);
  for (size_t i = 0; i < left.size(); ++i) left[i] -= right[i];
  return left;
}

// The commands in a DOSBox session that holds MAGREADR.EXE, LAUNCH and
// TICKS; each run of the reader is ended by the back button on the main
// menu, pressed until the run's status is back, however long the host takes.
// The first run's music is captured for CaptureSeconds when `capture` is set.
struct ReaderRuns {
  std::vector<dosbox::CommandRun> runs;
  double seconds = 0;  // the whole session's
};

ReaderRuns RunReader(const dosbox::Session& dos, const std::vector<std::string>& commands,
                     const std::string& keys, bool capture) {
  dos.copy(MAGREADR_EXE);
  dos.copy(LAUNCH_EXE);
  dos.copy(TICKS_EXE);
  dosbox::Drive drive{RangeX, RangeY, [&](dosbox::Window& window) {
                        bool first = true;
                        for (size_t i = 0; i < commands.size(); ++i) {
                          if (commands[i].find("MAGREADR") == std::string::npos) continue;
                          EXPECT_TRUE(window.awaitScreen(320, 200)) << "no magazine in run " << i;
                          if (capture && first) {
                            window.key("ctrl+F6");
                            EXPECT_TRUE(window.awaitCapture(CaptureSeconds)) << "no sound was captured";
                            window.key("ctrl+F6");
                          }
                          first = false;
                          window.moveTo(NeutralX, NeutralY);
                          EXPECT_TRUE(window.signOff(Done.x, Done.y, i)) << "run " << i << " never ended";
                        }
                      }};
  auto started = std::chrono::steady_clock::now();
  ReaderRuns result{dos.runInWindow(commands, Bytes(keys), drive), 0};
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return result;
}

// The host build's console for the same keys and module, ended by the same
// click; `module` empty for none.
dosbox::CommandRun RunHost(const dosbox::Session& dos, const std::string& keys, const dosbox::Bytes& module) {
  fs::path folder = dos.folder().parent_path() / "host";
  fs::create_directories(folder);
  std::ofstream(folder / "keys.txt") << keys;
  std::ofstream(folder / "mouse.txt") << "1 " << NeutralX << " " << NeutralY << " 0\n"
                                      << "60 " << Done.x << " " << Done.y << " 1\n"
                                      << "61 " << NeutralX << " " << NeutralY << " 0\n";
  if (!module.empty())
    std::ofstream(folder / "tombrel.mo5", std::ios::binary)
        .write(reinterpret_cast<const char*>(module.data()), std::streamsize(module.size()));
  return dosbox::RunHost(HOST_READER, "--headless --mouse-script mouse.txt --max-frames 400 <keys.txt", folder);
}

dosbox::Bytes MagazineModule() {
  std::ifstream file(MODULE_FILE, std::ios::binary);
  return dosbox::Bytes(std::istreambuf_iterator<char>(file), {});
}

uint32_t Ticks(const std::string& console) { return uint32_t(std::strtoul(console.c_str(), nullptr, 10)); }

// Every question with keys it ignores first: the device (0, 9 and a letter,
// then 3, the Sound Blaster), the port (0 and 8, then 220h), the IRQ (3, then
// IRQ 7) and the replay rate (0 and x, then C, 44191 Hz).
const std::string EveryQuestion = "09x3" "082" "32" "0xc";

TEST(DosMixingReader, DialogAndTwoRunsAsOnTheHost) {
  dosbox::Session dos({"svga_s3", Cycles, Blaster});
  dos.put("TOMBREL.MO5", MagazineModule());
  dosbox::CommandRun expected = RunHost(dos, EveryQuestion, MagazineModule());
  ReaderRuns session = RunReader(
      dos, {"TICKS", "LAUNCH /C MAGREADR.EXE", "TICKS", "LAUNCH /C MAGREADR.EXE", "TICKS"}, EveryQuestion, true);

  EXPECT_NE(expected.console.find("Select:c"), std::string::npos);
  EXPECT_NE(expected.console.find("ZOLUM = LAME"), std::string::npos);
  ASSERT_EQ(session.runs.size(), 5u);
  for (size_t run : {1u, 3u}) {
    EXPECT_EQ(session.runs[run].console, expected.console) << "run " << run / 2 + 1;
    EXPECT_EQ(session.runs[run].status, expected.status) << "run " << run / 2 + 1;
  }
  // The BIOS clock kept its 18.2 Hz through both runs and between them:
  // neither stopped (nothing chained) nor thousands of ticks a second (a
  // timer left at the replay rate during the second run's start). The
  // machine's time is at least what the first run's capture holds and at
  // most the time on the clock: a loaded host slows DOSBox.
  std::vector<fs::path> captures = dos.captures(".wav");
  ASSERT_EQ(captures.size(), 1u);
  modsource::WavAudio captured = ReadWav(captures[0]);
  double ticks = double(Ticks(session.runs[4].console)) - double(Ticks(session.runs[0].console));
  EXPECT_GT(ticks, 0.6 * TicksPerSecond * double(captured.frames()) / captured.rateHz);
  EXPECT_LT(ticks, 1.3 * TicksPerSecond * session.seconds);
  RecordProperty("bios_ticks_per_second", std::to_string(ticks / session.seconds));
}

// Each sound device DOSBox has, at 44191 Hz but the speaker (19886 Hz, as the
// dialog advises). DOSBox's LPT1 DAC plays what a stereo Soundplayer's select
// lines latch, but not bytes that only go to the data port, so the plain DAC
// (device 1) is silent there; the stereo one on LPT1 (device 7) stands for it.
// The Sound Blaster Pro's direct DSP output has one channel in DOSBox, as on
// the card itself: its two bytes a frame end up on both sides alike. The
// Sound Blaster plays with no more memory than the reader asks for (LAUNCH
// /F:8000), so the module fits in what the reader leaves of it, and on a
// machine fast enough to poll its DSP far more often than the reset's answer
// takes.
enum class Sides { Differ, Alike };

struct DeviceCase {
  const char* name;
  friend void PrintTo(const DeviceCase& c, std::ostream* out) { *out << c.name; }
  std::string keys;
  std::string dosboxLines;
  Sides sides;
  std::string launchOptions = "/C";
  std::string cycles = Cycles;
};

class DosMixingDevice : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DosMixingDevice, IsHeardInTheCapture) {
  const DeviceCase& c = GetParam();
  dosbox::Session dos({"svga_s3", c.cycles, c.dosboxLines});
  dos.put("TOMBREL.MO5", MagazineModule());
  ReaderRuns session = RunReader(dos, {"LAUNCH " + c.launchOptions + " MAGREADR.EXE"}, c.keys, true);
  ASSERT_EQ(session.runs[0].status, 0);
  EXPECT_EQ(session.runs[0].console.find("LAUNCH"), std::string::npos) << session.runs[0].console;

  std::vector<fs::path> captures = dos.captures(".wav");
  ASSERT_EQ(captures.size(), 1u);
  modsource::WavAudio wav = ReadWav(captures[0]);
  ASSERT_EQ(wav.channels, 2);
  ASSERT_GT(double(wav.frames()), 0.8 * CaptureSeconds * wav.rateHz);
  double mix = Rms(wav.mixedToMono());
  double difference = Rms(Difference(wav));
  EXPECT_GT(mix, AudibleRms);
  EXPECT_LT(StillShare(wav), MostStillShare);
  if (c.sides == Sides::Differ) EXPECT_GT(difference, StereoDifference * mix);
  else EXPECT_LT(difference, MonoDifference * mix);
  RecordProperty("rms", std::to_string(mix));
  RecordProperty("side_difference", std::to_string(difference / mix));
  RecordProperty("still_share", std::to_string(StillShare(wav)));
}

INSTANTIATE_TEST_SUITE_P(
    Devices, DosMixingDevice,
    ::testing::Values(
        DeviceCase{"SoundBlaster", "322c", Blaster, Sides::Alike, "/C /F:8000"},
        DeviceCase{"SoundBlasterOnAFastMachine", "322c", Blaster, Sides::Alike, "/C", "fixed 100000"},
        DeviceCase{"SoundBlasterPro", "622c", BlasterPro, Sides::Alike},
        DeviceCase{"Speaker", "45", Speaker, Sides::Alike},
        DeviceCase{"StereoDacOnLpt1", "7c", LptDac, Sides::Differ}),
    [](const auto& info) { return std::string(info.param.name); });

// The replay rate bounds what the capture holds: at 11931 Hz its power falls
// off steeply at half that rate, at 44191 Hz the music goes on beyond it.
struct RateCase {
  const char* name;
  friend void PrintTo(const RateCase& c, std::ostream* out) { *out << c.name; }
  std::string keys;
  std::string dosboxLines;
  double rateHz;
};

class DosMixingRate : public ::testing::TestWithParam<RateCase> {};

constexpr double LowRateHz = 11931;
constexpr double EdgeHz = LowRateHz / 2;
// DOSBox's own resampling of a low-rate device leaks a little beyond the edge.
constexpr double MinDropAtLowRate = 2.5;
constexpr double MaxDropAtHighRate = 1.6;

// The capture's power just below the low rate's edge over that just above it.
double DropAtEdge(const modsource::WavAudio& wav) {
  constexpr size_t Points = size_t(1) << 16;
  std::vector<double> power = sound::PowerSpectrum(wav.mixedToMono(), 0, Points, Points);
  auto band = [&](double lowHz, double highHz) {
    return std::accumulate(power.begin() + long(lowHz * Points / wav.rateHz),
                           power.begin() + long(highHz * Points / wav.rateHz), 0.0);
  };
  double above = band(1.15 * EdgeHz, 1.5 * EdgeHz);
  return above > 0 ? band(0.6 * EdgeHz, 0.95 * EdgeHz) / above : 1e9;
}

TEST_P(DosMixingRate, ShowsInTheCapturesBandwidth) {
  const RateCase& c = GetParam();
  dosbox::Session dos({"svga_s3", Cycles, c.dosboxLines});
  dos.put("TOMBREL.MO5", MagazineModule());
  ReaderRuns session = RunReader(dos, {"MAGREADR"}, c.keys, true);
  ASSERT_EQ(session.runs[0].status, 0);
  std::vector<fs::path> captures = dos.captures(".wav");
  ASSERT_EQ(captures.size(), 1u);
  modsource::WavAudio wav = ReadWav(captures[0]);
  ASSERT_GT(Rms(wav.mixedToMono()), AudibleRms);
  double drop = DropAtEdge(wav);
  if (c.rateHz <= LowRateHz) EXPECT_GT(drop, MinDropAtLowRate);
  else EXPECT_LT(drop, MaxDropAtHighRate);
  RecordProperty("drop_at_edge", std::to_string(drop));
}

INSTANTIATE_TEST_SUITE_P(
    Rates, DosMixingRate,
    ::testing::Values(
        RateCase{"SoundBlasterAt11931Hz", "3223", Blaster, 11931},
        RateCase{"SoundBlasterAt44191Hz", "322c", Blaster, 44191},
        RateCase{"StereoDacOnLpt1At11931Hz", "73", LptDac, 11931},
        RateCase{"StereoDacOnLpt1At44191Hz", "7c", LptDac, 44191}),
    [](const auto& info) { return std::string(info.param.name); });

// A module in the kit's 31-sample form whose three largest samples (128 KB
// each) need more than DOS has left beside the reader.
dosbox::Bytes ModuleTooBig() {
  constexpr size_t HeaderBytes = 1084, PatternBytes = 1024, SampleBytes = 0xFFFF * 2;
  dosbox::Bytes module(HeaderBytes + PatternBytes + 3 * SampleBytes, 0);
  for (size_t sample = 0; sample < 3; ++sample) {
    size_t header = 20 + 30 * sample;
    module[header + 22] = 0xFF;  // length in words, big-endian
    module[header + 23] = 0xFF;
    module[header + 25] = 64;  // volume
    module[header + 29] = 1;   // loop length 1: no loop
  }
  module[950] = 1;  // one position, pattern 0
  const uint8_t note[] = {0x01, 0xAC, 0x10, 0x00};  // sample 1 at period 428 on row 0, channel 0
  std::copy(note, note + 4, module.begin() + HeaderBytes);
  const char signature[] = "M.K.";
  std::copy(signature, signature + 4, module.begin() + 1080);
  for (size_t i = HeaderBytes + PatternBytes; i < module.size(); ++i) module[i] = uint8_t(i * 7);
  return module;
}

// What the music cannot use, with the Sound Blaster Pro chosen: the magazine
// runs, the capture is silent, DOS comes back clean, twice.
struct BadMusicCase {
  const char* name;
  friend void PrintTo(const BadMusicCase& c, std::ostream* out) { *out << c.name; }
  dosbox::Bytes module;  // empty: no module at all
};

class DosMixingBadMusic : public ::testing::TestWithParam<BadMusicCase> {};

TEST_P(DosMixingBadMusic, LeavesTheMagazineSilentAndDosClean) {
  const BadMusicCase& c = GetParam();
  const std::string keys = "622c";
  dosbox::Session dos({"svga_s3", Cycles, BlasterPro});
  if (!c.module.empty()) dos.put("TOMBREL.MO5", c.module);
  dosbox::CommandRun expected = RunHost(dos, keys, c.module);
  ReaderRuns session = RunReader(dos, {"LAUNCH /C MAGREADR.EXE", "LAUNCH /C MAGREADR.EXE"}, keys, true);

  EXPECT_NE(expected.console.find("ZOLUM = LAME"), std::string::npos);
  ASSERT_EQ(session.runs.size(), 2u);
  for (const dosbox::CommandRun& run : session.runs) {
    EXPECT_EQ(run.console, expected.console);
    EXPECT_EQ(run.status, expected.status);
  }
  std::vector<fs::path> captures = dos.captures(".wav");
  ASSERT_EQ(captures.size(), 1u);
  double rms = Rms(ReadWav(captures[0]).mixedToMono());
  EXPECT_LT(rms, SilentRms);
  RecordProperty("rms", std::to_string(rms));
}

INSTANTIATE_TEST_SUITE_P(
    BadMusic, DosMixingBadMusic,
    ::testing::Values(BadMusicCase{"NoModule", {}}, BadMusicCase{"DamagedModule", dosbox::Bytes(1500, 'M')},
                      BadMusicCase{"ModuleTooBig", ModuleTooBig()}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
