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

// The DOSBox window on a private X server while a run goes on, driven as a
// person would. Pointer positions are the mouse driver's: with autolock off,
// DOSBox maps the pointer's place in the window onto the driver's range.
class Window {
 public:
  Window(std::string display, std::string id, std::filesystem::path captures,
         uint16_t rangeX, uint16_t rangeY);

  void moveTo(uint16_t x, uint16_t y);
  void press();
  void release();
  // A press on (x, y), then off to (awayX, awayY), where a held button does
  // nothing, before the release: a click acts once although a person holds
  // it for several frames.
  void click(uint16_t x, uint16_t y, uint16_t awayX, uint16_t awayY);
  void key(const std::string& name);  // an xdotool key name, such as ctrl+F5
  void wait(double seconds);
  // Ctrl+F5, then the PNG file DOSBox wrote for it (empty when none came).
  std::filesystem::path screenshot();
  // Screenshots until one is `width` x `height` pixels, as once a program has
  // set its graphics mode; false when none is within `seconds`.
  bool awaitScreen(int width, int height, double seconds);

 private:
  void xdotool(const std::string& arguments);

  std::string display_;
  std::string id_;
  std::filesystem::path captures_;
  uint16_t rangeX_;
  uint16_t rangeY_;
  int width_ = 0;
  int height_ = 0;
  int shots_ = 0;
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
  // The same in a window on a private X server, with `drive` acting on it.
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
