#include "dosbox_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <utility>

extern char** environ;

namespace dosbox {

namespace {

namespace fs = std::filesystem;

// DOSBox has no way to say how long a program may take; a hung program ends
// the run after this many seconds and shows as a missing status. On a loaded
// machine DOSBox's emulated time runs well behind the clock.
constexpr int TimeoutSeconds = 300;
// How long a drive waits for something it should see before it gives up.
constexpr double PatienceSeconds = 120;
// The mixer's rate, which the sound capture is written at: 16-bit stereo.
// Not 44100 Hz: there DOSBox 0.74's direct DSP output of two bytes a frame at
// 44191 Hz falls silent for milliseconds at a time, at every speed.
constexpr int MixerRateHz = 48000;
constexpr int CaptureBytesPerSecond = MixerRateHz * 4;
constexpr int WavHeaderBytes = 44;
// The magazine takes a held button again once a new page is revealed, eight
// frames (114 ms of the machine's time) after a click, so a click's hold ends
// within them: 40 ms on the clock is under 60 ms of the machine's. A hold the
// program had no frame to see is tried again.
constexpr double HoldSeconds = 0.04;
constexpr int ClickTries = 100;

std::string StatusFile(size_t command) { return "RC" + std::to_string(command) + ".TXT"; }

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// STATUS.BAT FILE writes the current errorlevel to FILE. "if errorlevel N"
// holds for N and above, so the test runs from 255 down; a redirection on an
// "if" line would empty the file even when the test fails, hence the gotos.
std::string StatusBatch() {
  std::string batch = "@echo off\r\n";
  for (int n = 255; n >= 1; --n)
    batch += "if errorlevel " + std::to_string(n) + " goto s" + std::to_string(n) + "\r\n";
  batch += "echo 0 >%1\r\ngoto end\r\n";
  for (int n = 255; n >= 1; --n)
    batch += ":s" + std::to_string(n) + "\r\necho " + std::to_string(n) + " >%1\r\ngoto end\r\n";
  return batch + ":end\r\n";
}

std::string Configuration(const Settings& settings, const fs::path& root, const fs::path& folder) {
  return "[sdl]\noutput=surface\nautolock=false\n"
         "[dosbox]\nmachine=" + settings.machine + "\nmemsize=16\ncaptures=" +
         (root / "captures").string() + "\n"
         "[render]\nscaler=normal2x\naspect=false\nframeskip=0\n"
         "[cpu]\ncore=normal\ncputype=386\ncycles=" + settings.cycles + "\n"
         "[mixer]\nnosound=false\nrate=" + std::to_string(MixerRateHz) + "\n"
         "[gus]\ngus=true\ngusbase=220\ngusirq=5\ngusdma=3\n"
         "[speaker]\npcspeaker=false\n" + settings.more +
         "[autoexec]\nmount c \"" + folder.string() + "\"\nc:\ncall RUN.BAT\nexit\n";
}

void Sleep(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Polls `done` until it holds or `seconds` have passed.
bool Await(const std::function<bool()>& done, double seconds = PatienceSeconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    Sleep(0.005);
  }
}

// A child process with extra environment entries and its output to `log`.
pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const fs::path& log) {
  std::vector<std::string> variables = environment;
  for (char** v = environ; *v; ++v) variables.emplace_back(*v);
  std::vector<char*> argv, envp;
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  for (const auto& e : variables) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits up to `seconds` for `pid` to end, then ends it.
void Reap(pid_t pid, double seconds) {
  if (pid <= 0) return;
  if (Await([&] { return waitpid(pid, nullptr, WNOHANG) == pid; }, seconds)) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// A private X server; its display name comes back through -displayfd. It
// must not reset when its last client goes: a reset under load takes long
// enough for DOSBox's SDL to find no display when it connects.
struct XServer {
  pid_t pid = -1;
  std::string display;

  explicit XServer(const fs::path& log) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                 "-nolisten", "tcp", "-noreset"},
                {}, log);
    close(fds[1]);
    char number[16] = {};
    ssize_t got = ::read(fds[0], number, sizeof number - 1);
    close(fds[0]);
    if (got > 0) display = ":" + std::string(number, size_t(got) - (number[got - 1] == '\n'));
  }
  ~XServer() {
    if (pid > 0) kill(pid, SIGTERM);
    Reap(pid, 5);
  }
};

std::string Output(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return text;
  char buffer[256];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
  pclose(pipe);
  return text;
}

}  // namespace

Window::Window(std::string display, std::string id, pid_t dosbox, const Session& session,
               uint16_t rangeX, uint16_t rangeY)
    : display_(std::move(display)),
      id_(std::move(id)),
      dosbox_(dosbox),
      session_(session),
      rangeX_(rangeX),
      rangeY_(rangeY) {}

void Window::xdotool(const std::string& arguments) {
  std::system(("DISPLAY=" + display_ + " xdotool " + arguments + " >/dev/null 2>&1").c_str());
}

// DOSBox puts the driver at place / size * range, cut to a whole number; the
// middle of the span of window pixels that give `x` keeps clear of its edges.
void Window::moveTo(uint16_t x, uint16_t y) {
  long px = std::lround((x + 0.5) * width_ / rangeX_);
  long py = std::lround((y + 0.5) * height_ / rangeY_);
  xdotool("mousemove --window " + id_ + " " + std::to_string(px) + " " + std::to_string(py));
}

// Buttons go through XTEST at the pointer's place: DOSBox ignores button
// events sent to its window directly.
void Window::press() { xdotool("mousedown 1"); }
void Window::release() { xdotool("mouseup 1"); }

void Window::key(const std::string& name) { xdotool("key --window " + id_ + " " + name); }

// Each xdotool ends with a round trip to the X server, so its events are with
// DOSBox before it goes on.
void Window::atOnce(const std::function<void()>& actions) {
  kill(dosbox_, SIGSTOP);
  actions();
  kill(dosbox_, SIGCONT);
}

void Window::pressFor(double seconds, const std::function<void()>& letGo) {
  atOnce([&] { press(); });
  Sleep(seconds);
  atOnce(letGo);
}

namespace {

// DOSBox numbers its captures after the program running, so the order they
// were written in is their files' times (names for files of the same tick).
std::vector<fs::path> Captures(const fs::path& folder, const std::string& extension) {
  std::vector<std::pair<fs::file_time_type, fs::path>> files;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored))
    if (entry.path().extension() == extension)
      files.emplace_back(fs::last_write_time(entry.path(), ignored), entry.path());
  std::sort(files.begin(), files.end());
  std::vector<fs::path> paths;
  for (auto& file : files) paths.push_back(std::move(file.second));
  return paths;
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

// Width and height from a PNG file's header chunk, once the file is whole
// (its last chunk, IEND, written); 0 x 0 before.
std::pair<int, int> PngSize(const fs::path& png) {
  static const Bytes End = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  Bytes file = ReadFile(png);
  if (file.size() < 24 + End.size() || !std::equal(End.begin(), End.end(), file.end() - 12) ||
      std::string(file.begin() + 12, file.begin() + 16) != "IHDR")
    return {0, 0};
  auto word = [&](int at) {
    return int(file[at]) << 24 | int(file[at + 1]) << 16 | int(file[at + 2]) << 8 | int(file[at + 3]);
  };
  return {word(16), word(20)};
}

}  // namespace

// The newest picture not there before the key: one of an earlier call that
// came late is older.
fs::path Window::screenshot() {
  std::vector<fs::path> before = session_.captures(".png");
  key("ctrl+F5");
  fs::path shot;
  Await([&] {
    std::vector<fs::path> shots = session_.captures(".png");
    for (auto at = shots.rbegin(); at != shots.rend() && shot.empty(); ++at)
      if (std::find(before.begin(), before.end(), *at) == before.end() && PngSize(*at).first > 0)
        shot = *at;
    return !shot.empty();
  });
  return shot;
}

// A key DOSBox took late still gives its picture, so once one has come the
// wait goes on until no more do. The window has its size by then.
bool Window::awaitInput() {
  auto count = [&] { return session_.captures(".png").size(); };
  auto morePictures = [&](size_t seen, double seconds) {
    return Await([&] { return count() > seen; }, seconds);
  };
  bool taken = Await([&] {
    size_t before = count();
    key("ctrl+F5");
    return morePictures(before, 2);
  });
  while (taken && morePictures(count(), 1)) {
  }
  std::string geometry =
      Output("DISPLAY=" + display_ + " xdotool getwindowgeometry " + id_ + " 2>/dev/null");
  size_t at = geometry.find("Geometry: ");
  if (at != std::string::npos) std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &width_, &height_);
  return taken && width_ > 0 && height_ > 0;
}

bool Window::awaitShot(const std::function<bool(const fs::path&)>& wanted) {
  return Await([&] {
    fs::path shot = screenshot();
    return !shot.empty() && wanted(shot);
  });
}

bool Window::awaitScreen(int width, int height) {
  return awaitShot([&](const fs::path& png) { return PngSize(png) == std::pair<int, int>{width, height}; });
}

Bytes Window::awaitSettled(const Bytes& unlike) {
  Bytes last, shot;
  awaitShot([&](const fs::path& png) {
    last = std::exchange(shot, ReadFile(png));
    return shot != unlike && shot == last;
  });
  return shot;
}

bool Window::click(uint16_t x, uint16_t y, uint16_t awayX, uint16_t awayY) {
  Bytes settled = awaitSettled();
  for (int tries = 0; tries < ClickTries; ++tries) {
    moveTo(x, y);
    awaitSettled(settled);
    pressFor(HoldSeconds, [&] {
      moveTo(awayX, awayY);
      release();
    });
    if (awaitSettled() != settled) return true;
  }
  return false;
}

bool Window::signOff(uint16_t x, uint16_t y, size_t command) {
  Bytes before = awaitSettled();
  moveTo(x, y);
  awaitSettled(before);
  press();
  bool ended = awaitStatus(command);
  atOnce([&] { release(); });
  return ended;
}

bool Window::awaitStatus(size_t command) {
  return Await([&] { return !session_.read(StatusFile(command)).empty(); });
}

bool Window::awaitCapture(double seconds) {
  auto enough = uintmax_t(WavHeaderBytes + seconds * CaptureBytesPerSecond);
  return Await([&] {
    std::vector<fs::path> captures = session_.captures(".wav");
    std::error_code ignored;
    return !captures.empty() && fs::file_size(captures.back(), ignored) >= enough;
  });
}

Session::Session(Settings settings) : settings_(std::move(settings)) {
  std::string pattern = (fs::temp_directory_path() / "dosbox-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  root_ = pattern;
  folder_ = root_ / "c";
  fs::create_directory(folder_);
  fs::create_directory(root_ / "home");
  WriteText(folder_ / "STATUS.BAT", StatusBatch());
}

Session::~Session() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void Session::put(const std::string& name, const Bytes& bytes) const {
  std::ofstream(folder_ / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void Session::copy(const fs::path& file) const {
  fs::copy_file(file, folder_ / file.filename(), fs::copy_options::overwrite_existing);
}

fs::path Session::find(const std::string& name) const {
  for (const auto& entry : fs::directory_iterator(folder_))
    if (Lower(entry.path().filename().string()) == Lower(name)) return entry.path();
  return {};
}

std::vector<fs::path> Session::captures(const std::string& extension) const {
  return Captures(root_ / "captures", extension);
}

bool Session::has(const std::string& name) const { return !find(name).empty(); }

Bytes Session::read(const std::string& name) const {
  fs::path path = find(name);
  return path.empty() ? Bytes{} : ReadFile(path);
}

void Session::prepare(const std::vector<std::string>& commands, const Bytes& input) const {
  if (!input.empty()) put("INPUT.TXT", input);
  std::string batch = "@echo off\r\n";
  for (size_t i = 0; i < commands.size(); ++i) {
    std::string n = std::to_string(i);
    batch += commands[i] + (input.empty() ? "" : " <INPUT.TXT") + " >OUT" + n + ".TXT\r\n";
    batch += "call STATUS.BAT " + StatusFile(i) + "\r\n";
  }
  WriteText(folder_ / "RUN.BAT", batch);
  WriteText(root_ / "dosbox.conf", Configuration(settings_, root_, folder_));
  fs::create_directories(root_ / "captures");
}

std::vector<CommandRun> Session::results(size_t count) const {
  std::vector<CommandRun> runs(count);
  for (size_t i = 0; i < count; ++i) {
    std::string n = std::to_string(i);
    Bytes console = read("OUT" + n + ".TXT");
    runs[i].console.assign(console.begin(), console.end());
    Bytes status = read(StatusFile(i));
    if (!status.empty()) runs[i].status = std::atoi(std::string(status.begin(), status.end()).c_str());
  }
  return runs;
}

std::vector<CommandRun> Session::run(const std::vector<std::string>& commands,
                                     const Bytes& input) const {
  prepare(commands, input);
  pid_t dosbox = Spawn({"dosbox", "-conf", (root_ / "dosbox.conf").string(), "-exit"},
                       {"HOME=" + (root_ / "home").string(), "SDL_VIDEODRIVER=dummy",
                        "SDL_AUDIODRIVER=dummy"},
                       root_ / "dosbox.log");
  Reap(dosbox, TimeoutSeconds);
  return results(commands.size());
}

std::vector<CommandRun> Session::runInWindow(const std::vector<std::string>& commands,
                                             const Bytes& input, const Drive& drive) const {
  prepare(commands, input);
  XServer server(root_ / "xvfb.log");
  if (server.display.empty()) throw std::runtime_error("Xvfb did not start");
  // The X pointer starts in the middle of the screen, which the window would
  // cover: DOSBox would take it as a move of the mouse before the program asks.
  std::system(("DISPLAY=" + server.display + " xdotool mousemove 1000 700 >/dev/null 2>&1").c_str());
  pid_t dosbox = Spawn({"dosbox", "-conf", (root_ / "dosbox.conf").string(), "-exit"},
                       {"HOME=" + (root_ / "home").string(), "DISPLAY=" + server.display,
                        "SDL_AUDIODRIVER=dummy"},
                       root_ / "dosbox.log");
  std::string id = Output("DISPLAY=" + server.display + " timeout " +
                          std::to_string(int(PatienceSeconds)) +
                          " xdotool search --sync --class dosbox 2>/dev/null | head -1");
  while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
  Window window(server.display, id, dosbox, *this, drive.rangeX, drive.rangeY);
  if (id.empty() || !window.awaitInput()) {
    Reap(dosbox, 0);
    Bytes log = ReadFile(root_ / "dosbox.log");
    log.resize(std::min<size_t>(log.size(), 1000));
    std::string what = id.empty() ? "DOSBox's window never showed" : "DOSBox's window took no keys";
    throw std::runtime_error(what + "; the start of its log:\n" + std::string(log.begin(), log.end()));
  }
  drive.actions(window);
  Reap(dosbox, TimeoutSeconds);
  return results(commands.size());
}

}  // namespace dosbox
