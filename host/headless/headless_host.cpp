/*
 * Runs the program with no window by moving the machine's clock from inside the program's own
 * waits. start() loads the mouse script and attaches the host to the machine. From then on
 * waitForRetrace() and spend() advance the machine and pass its sound to the recorder, which also
 * saves the frames asked for. finish() takes the last sound, detaches the host and returns what
 * the recorder has to report.
 */
#include "headless_host.h"

#include <sstream>

#include "input_file.h"

namespace host {

namespace {

const FrontEndKind Kind{
    "headless", [](const Options& options) { return options.headless; },
    [](emu::Machine& machine, Console& console, const Options& options) -> std::unique_ptr<FrontEnd> {
      return std::make_unique<HeadlessHost>(machine, console, options);
    }};

}  // namespace

const FrontEndKind& HeadlessFrontEnd() { return Kind; }

std::string ParseMouseScript(const std::string& text,
                             std::map<uint32_t, std::tuple<int, int, uint16_t>>& entries) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // With no '#' the search gives npos, and substr then keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    long frame, x, y, buttons;
    std::string extra;
    if (!(fields >> frame)) {
      // A blank or comment-only line fails to give a number too. It is skipped but still counted,
      // so later messages name the right line.
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      return "line " + std::to_string(number) + ": expected FRAME X Y BUTTONS";
    }
    // A fifth field is refused: in "1 1 1 0 7" the 7 lands in `extra`.
    if (!(fields >> x >> y >> buttons) || (fields >> extra))
      return "line " + std::to_string(number) + ": expected FRAME X Y BUTTONS";
    if (frame < 1 || buttons < 0 || buttons > 7 || x < -10000 || x > 10000 || y < -10000 || y > 10000)
      return "line " + std::to_string(number) + ": frame from 1, buttons 0-7, X and Y within +-10000";
    // A second line for the same frame replaces the first.
    entries[uint32_t(frame)] = {int(x), int(y), uint16_t(buttons)};
  }
  return {};
}

HeadlessHost::HeadlessHost(emu::Machine& machine, Console& console, const Options& options)
    : ConsoleHost(machine, console), options_(options), recorder_(options) {}

std::string HeadlessHost::start() {
  if (!options_.mouseScript.empty()) {
    std::string text;
    if (std::string problem = files::ReadWholeFile(options_.mouseScript, text); !problem.empty())
      return options_.mouseScript + ": " + problem;
    std::map<uint32_t, std::tuple<int, int, uint16_t>> entries;
    if (std::string problem = ParseMouseScript(text, entries); !problem.empty())
      return options_.mouseScript + ":" + problem.substr(5);
    for (auto& [frame, entry] : entries)
      mouseScript_[frame] = {std::get<0>(entry), std::get<1>(entry), std::get<2>(entry)};
  }
  machine_.setHost(this);
  machine_.setSoundRecording(recorder_.recordingSound());
  return {};
}

void HeadlessHost::waitForRetrace(emu::Machine& machine) {
  machine.advanceTo(machine.nextRetraceTime());
  recorder_.takeSound(machine_);
  machine.retraceReached();
  recorder_.retrace(machine);
  // The retrace just counted ends a frame, so the script line due is that of the next one: after
  // retrace 4 it is frame 5's.
  if (machine.videoMode() == 0x13) applyMouse(machine.retraceCount() + 1);
}

void HeadlessHost::spend(emu::Machine& machine, uint64_t ticks) {
  machine.advanceBy(ticks);
  recorder_.takeSound(machine_);
}

void HeadlessHost::videoModeChanged(uint8_t mode) {
  recorder_.modeChanging(machine_);
  // Frame 1 has no retrace before it to apply its line, so entering the mode does.
  if (mode == 0x13) applyMouse(1);
}

// A script line is a move of the host mouse at the start of its frame.
void HeadlessHost::applyMouse(uint32_t frame) {
  auto it = mouseScript_.find(frame);
  if (it == mouseScript_.end()) return;
  machine_.mouse().hostMoved(it->second.x, it->second.y);
  machine_.mouse().hostButtons(it->second.buttons);
}

std::string HeadlessHost::finish() {
  recorder_.takeSound(machine_);
  machine_.setHost(nullptr);
  return recorder_.finish(machine_);
}

}  // namespace host
