// 60 seconds of a module at 48000 Hz by the GUS player on the emulated card,
// beside libopenmpt (its default 8-tap and its 1-tap interpolation) and libxmp,
// all in this process and nothing written; then the same as whole processes:
// gusplay --wav, openmpt123 --render and xmp -o. Every module runs the
// renderers one after another in each iteration, so the ratios compare like
// with like. The modules: the magazine's, and the public corpus when fetched.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xmp.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <libopenmpt/libopenmpt.hpp>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "player_machine.h"

// The program has to declare this itself under POSIX; posix_spawn below hands it on, so the
// children run with this process's environment.
extern char** environ;

namespace {

constexpr uint32_t Seconds = 60;
constexpr int32_t RateHz = 48000;
namespace fs = std::filesystem;

// Processor time of all this process's threads, so waiting is not counted. Child processes are not
// in it either, which is why ChildCpuSeconds measures them another way.
double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

template <typename Render>
double CpuSecondsOf(Render render) {
  double before = ProcessCpuSeconds();
  render();
  return ProcessCpuSeconds() - before;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<char> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void RenderCard(const fs::path& path) {
  gusplay::PlayerMachine machine;
  machine.load(path.string());
  machine.start();
  machine.runFor(emu::Ticks(Seconds) * emu::PitClockHz);
  machine.stop();
}

// Taps of 0 leave libopenmpt's default filter in place; any other number is set as the filter
// length.
void RenderOpenmpt(const std::vector<char>& file, int interpolationTaps) {
  std::ostringstream log;
  openmpt::module module(file, log);
  // Repeats without end, so a module shorter than the 60 seconds still fills every block.
  module.set_repeat_count(-1);
  module.ctl_set_integer("dither", 0);
  if (interpolationTaps) module.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, interpolationTaps);
  std::vector<int16_t> block(2 * 1024);
  // Whole blocks only: 60 x 48000 = 2880000 frames take 2813 blocks of 1024, which is 512 frames
  // over.
  for (size_t frames = 0; frames < size_t(Seconds) * RateHz; frames += 1024)
    module.read_interleaved_stereo(RateHz, 1024, block.data());
  benchmark::DoNotOptimize(block.data());
}

void RenderXmp(const fs::path& path) {
  xmp_context context = xmp_create_context();
  if (xmp_load_module(context, path.c_str()) == 0) {
    xmp_start_player(context, RateHz, 0);
    std::vector<int16_t> block(2 * 1024);
    // The buffer size is in bytes: 2048 values of 2 bytes are 1024 stereo frames. The last
    // argument, 0, turns off libxmp's loop check, so a short module plays on.
    for (size_t frames = 0; frames < size_t(Seconds) * RateHz; frames += 1024)
      xmp_play_buffer(context, block.data(), int(block.size() * sizeof(int16_t)), 0);
    benchmark::DoNotOptimize(block.data());
    xmp_end_player(context);
    xmp_release_module(context);
  }
  // Outside the branch, because the context exists even when the module did not load.
  xmp_free_context(context);
}

// The map holds totals over all iterations, and `card` must be one of its keys, or at() throws.
// With 3 iterations, 1.5 s for the card and 0.6 s for xmp give card_ms 500, xmp_ms 200 and
// xmp_to_card 0.4.
void Report(benchmark::State& state, const std::map<std::string, double>& seconds, const std::string& card) {
  double runs = double(state.iterations());
  for (const auto& [name, total] : seconds) {
    state.counters[name + "_ms"] = total / runs * 1000;
    if (name != card) state.counters[name + "_to_" + card] = total / seconds.at(card);
  }
}

// From the signature at 1080; a file without one is a 15-sample module of 4.
int Channels(const std::vector<char>& file) {
  // 1084 is 1080 plus the four letters; in a shorter file, reading them would run past the end.
  if (file.size() < 1084) return 4;
  std::string signature(file.begin() + 1080, file.begin() + 1084);
  if (signature == "OCTA" || signature == "8CHN") return 8;
  if (signature == "6CHN") return 6;
  return 4;
}

void InProcess(benchmark::State& state, fs::path path) {
  // Read once and untimed, for libopenmpt and the channel count; the other two renderers get the
  // path and load it inside their timed call.
  std::vector<char> file = ReadFile(path);
  state.counters["channels"] = Channels(file);
  std::map<std::string, double> seconds;
  // The benchmark's own time covers all four renderers together; the counters tell them apart.
  for (auto _ : state) {
    seconds["card"] += CpuSecondsOf([&] { RenderCard(path); });
    seconds["openmpt"] += CpuSecondsOf([&] { RenderOpenmpt(file, 0); });
    seconds["openmpt_1tap"] += CpuSecondsOf([&] { RenderOpenmpt(file, 1); });
    seconds["xmp"] += CpuSecondsOf([&] { RenderXmp(path); });
  }
  Report(state, seconds, "card");
}

// A child's processor time (user and system), or -1 when it failed.
double ChildCpuSeconds(std::vector<std::string> arguments) {
  // These pointers lead into `arguments`, which must stay unchanged until the spawn; the null
  // pointer ends the list.
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // No search through PATH: the first argument must be the program's path.
  int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  // Gives the usage of this one child, where getrusage would add up all children waited for so
  // far.
  wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void WholeProcess(benchmark::State& state, fs::path path) {
  // openmpt123 renders next to its input, so it gets a copy in a folder of its own.
  fs::path folder = fs::temp_directory_path() / ("module_renderers_bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  fs::path copy = folder / "module.mod";
  fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
  const std::string seconds = std::to_string(Seconds), rate = std::to_string(RateHz);
  // Each output has a fixed name and is written again in every iteration, hence --force for
  // openmpt123.
  const std::map<std::string, std::vector<std::string>> commands = {
      {"gusplay", {GUSPLAY_PATH, "--wav", (folder / "gusplay.wav").string(), "--seconds", seconds, path.string()}},
      {"openmpt123", {OPENMPT123_PATH, "--quiet", "--render", "--force", "--no-float", "--samplerate", rate,
                      "--end-time", seconds, copy.string()}},
      {"xmp", {XMP_PATH, "--quiet", "-f", rate, "-t", seconds, "-o", (folder / "xmp.wav").string(), path.string()}}};
  std::map<std::string, double> totals;
  for (auto _ : state) {
    for (const auto& [name, command] : commands) {
      double spent = ChildCpuSeconds(command);
      // One failure drops the whole benchmark, before Report could work out ratios from incomplete
      // totals.
      if (spent < 0) {
        state.SkipWithError((name + " did not render").c_str());
        fs::remove_all(folder);
        return;
      }
      totals[name] += spent;
    }
  }
  fs::remove_all(folder);
  Report(state, totals, "gusplay");
}

std::vector<fs::path> Modules() {
  std::vector<fs::path> modules = {MAG_MODULE_PATH};
  if (fs::is_directory(MAG_CORPUS_DIR)) {
    std::vector<fs::path> corpus;
    for (const auto& entry : fs::directory_iterator(MAG_CORPUS_DIR))
      if (entry.path().extension() == ".mod") corpus.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the benchmarks in the same order from run to
    // run, after the magazine's module.
    std::sort(corpus.begin(), corpus.end());
    modules.insert(modules.end(), corpus.begin(), corpus.end());
  }
  return modules;
}

}  // namespace

int main(int argc, char** argv) {
  // Registered at run time, since the modules are known only once the corpus folder has been read,
  // and before RunSpecifiedBenchmarks, which runs what is registered by then.
  for (const fs::path& module : Modules()) {
    std::string name = module.stem().string();
    benchmark::RegisterBenchmark(("InProcess/" + name).c_str(), InProcess, module)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark(("WholeProcess/" + name).c_str(), WholeProcess, module)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
