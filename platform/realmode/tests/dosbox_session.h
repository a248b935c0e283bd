// Runs DOS programs in Debian's DOSBox, headless: a private folder mounted as
// C:, a batch file that runs each command with its output redirected and
// writes its exit status (the errorlevel) to a file, and DOSBox ending itself.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace dosbox {

using Bytes = std::vector<uint8_t>;

// The [section] key=value lines DOSBox is configured with, beyond the defaults
// of a machine on which everything works (VGA, a GUS at 220h, a mouse driver).
// `more`: further [section] and key=value lines, each ended by a line feed; a
// key given again there overrides the default.
struct Settings {
  Settings(std::string machine = "svga_s3", std::string cycles = "max", std::string more = "")
      : machine(std::move(machine)), cycles(std::move(cycles)), more(std::move(more)) {}
  std::string machine;
  std::string cycles;
  std::string more;
};

class Session;

// The DOSBox window on a private X server while a run goes on, driven as a
// person would. Pointer positions are the mouse driver's: with autolock off,
// DOSBox maps the pointer's place in the window onto the driver's range.
// Under load DOSBox runs the machine slower than real time, so a drive waits
// for what it can see (screens, the status files, the sound capture), each
// wait failing only after a generous time.
class Window {
 public:
  Window(std::string display, std::string id, pid_t dosbox, const Session& session,
         uint16_t rangeX, uint16_t rangeY);

  void moveTo(uint16_t x, uint16_t y);
  // A press on (x, y), then off to (awayX, awayY), where a held button does
  // nothing, before the release: a click acts once although a person holds
  // it for several frames. The program draws the pointer: the screen with it
  // on (x, y) is awaited before the press, and the press is tried again
  // while the screen stays as it was; false when it never changed.
  bool click(uint16_t x, uint16_t y, uint16_t awayX, uint16_t awayY);
  // A press on (x, y) held until the run's command number `command` has
  // ended, let go at once: a next run in the same DOS would take a button
  // still held as a click, and one let go sooner might not have been seen.
  // The pointer, elsewhere before, is awaited on (x, y) first: the program
  // has set up its mouse and will see the press.
  bool signOff(uint16_t x, uint16_t y, size_t command);
  void key(const std::string& name);  // an xdotool key name, such as ctrl+F6
  // Until DOSBox takes keys: it drops those that come just after its window shows.
  bool awaitInput();
  // Ctrl+F5, then the PNG file DOSBox wrote for it: the screen as it was at
  // some frame after the call (empty when none came).
  std::filesystem::path screenshot();
  // Screenshots until `wanted` takes one; false when none did in time.
  bool awaitShot(const std::function<bool(const std::filesystem::path&)>& wanted);
  // Until a screenshot is `width` x `height` pixels, as once a program has set
  // its graphics mode.
  bool awaitScreen(int width, int height);
  // Until the errorlevel of the run's command number `command` is written:
  // that command has ended.
  bool awaitStatus(size_t command);
  // Until the sound capture DOSBox is writing (after Ctrl+F6) holds `seconds`
  // of the machine's time.
  bool awaitCapture(double seconds);
  // Screenshots until two in a row are the same and unlike `unlike`: a change
  // drawn in full, a reveal included; that picture's bytes (DOSBox writes the
  // same bytes for the same screen).
  Bytes awaitSettled(const Bytes& unlike = {});

 private:
  void xdotool(const std::string& arguments);
  void press();
  void release();
  // Runs `actions` with DOSBox stopped, so that what they send reaches the
  // machine at one instant of its time, however long they take on a loaded host.
  void atOnce(const std::function<void()>& actions);
  // A press DOSBox runs with for `seconds` on the clock, then `letGo` at once.
  // The machine's time in the hold is at most `seconds` and the 20 ms DOSBox
  // catches up after a stop, however loaded the host; it may be none.
  void pressFor(double seconds, const std::function<void()>& letGo);

  std::string display_;
  std::string id_;
  pid_t dosbox_;
  const Session& session_;
  uint16_t rangeX_;
  uint16_t rangeY_;
  int width_ = 0;
  int height_ = 0;
};

// What a windowed run needs: the driver's range the program sets, and what to
// do once the window is up.
struct Drive {
  uint16_t rangeX = 0;
  uint16_t rangeY = 0;
  std::function<void(Window&)> actions;
};

struct CommandRun {
  std::string console;  // what the command wrote to standard output
  int status = -1;      // its errorlevel; -1 when none came back
};

class Session {
 public:
  explicit Session(Settings settings = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The folder DOS sees as C:\, its current directory.
  const std::filesystem::path& folder() const { return folder_; }
  void put(const std::string& name, const Bytes& bytes) const;
  void copy(const std::filesystem::path& file) const;
  // A file the programs left in C:\, found whatever the case of its name.
  bool has(const std::string& name) const;
  Bytes read(const std::string& name) const;
  // What DOSBox captured (Ctrl+F5 pictures, Ctrl+F6 sound) with `extension`,
  // in the order it wrote them.
  std::vector<std::filesystem::path> captures(const std::string& extension) const;

  // Runs every command in one start of DOSBox, in order; `input`, if given,
  // is fed to each command as standard input.
  std::vector<CommandRun> run(const std::vector<std::string>& commands,
                              const Bytes& input = {}) const;
  // The same in a window on a private X server, with `drive` acting on it;
  // throws, with the start of DOSBox's log, when the window never comes up
  // to be driven.
  std::vector<CommandRun> runInWindow(const std::vector<std::string>& commands,
                                      const Bytes& input, const Drive& drive) const;

 private:
  std::filesystem::path find(const std::string& name) const;
  void prepare(const std::vector<std::string>& commands, const Bytes& input) const;
  std::vector<CommandRun> results(size_t count) const;

  Settings settings_;
  std::filesystem::path root_;
  std::filesystem::path folder_;
};

}  // namespace dosbox
