#include "headless_host.h"

#include <fstream>
#include <sstream>

#include "common/image_files.h"
#include "common/program.h"
#include "common/screen.h"

namespace host {

std::string parseMouseScript(const std::string& text,
                             std::map<uint32_t, std::tuple<int, int, uint16_t>>& entries) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    long frame, x, y, buttons;
    std::string extra;
    if (!(fields >> frame)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      return "line " + std::to_string(number) + ": expected FRAME X Y BUTTONS";
    }
    if (!(fields >> x >> y >> buttons) || (fields >> extra))
      return "line " + std::to_string(number) + ": expected FRAME X Y BUTTONS";
    if (frame < 1 || buttons < 0 || buttons > 7 || x < -10000 || x > 10000 || y < -10000 || y > 10000)
      return "line " + std::to_string(number) + ": frame from 1, buttons 0-7, X and Y within +-10000";
    entries[uint32_t(frame)] = {int(x), int(y), uint16_t(buttons)};
  }
  return {};
}

HeadlessHost::HeadlessHost(emu::Machine& machine, Console& console, const Options& options)
    : machine_(machine), console_(console), options_(options) {}

std::string HeadlessHost::start() {
  if (!options_.mouseScript.empty()) {
    std::ifstream file(options_.mouseScript);
    if (!file) return "cannot read the mouse script " + options_.mouseScript;
    std::stringstream text;
    text << file.rdbuf();
    std::map<uint32_t, std::tuple<int, int, uint16_t>> entries;
    if (std::string problem = parseMouseScript(text.str(), entries); !problem.empty())
      return options_.mouseScript + ":" + problem.substr(5);
    for (auto& [frame, entry] : entries)
      mouseScript_[frame] = {std::get<0>(entry), std::get<1>(entry), std::get<2>(entry)};
  }
  for (auto& [frame, path] : options_.saveFrames) pendingFrames_[frame] = path;
  machine_.setHost(this);
  machine_.setSoundRecording(!options_.wavPath.empty());
  return {};
}

std::optional<uint8_t> HeadlessHost::readKey() {
  auto key = console_.readKey();
  if (!key) throw InputEnded{};
  return key;
}

void HeadlessHost::drainSound() {
  size_t frames = machine_.soundFramesAvailable();
  if (frames == 0) return;
  size_t start = wav_.size();
  wav_.resize(start + frames * 2);
  machine_.takeSound(wav_.data() + start, frames);
}

void HeadlessHost::waitForRetrace(emu::Machine& machine) {
  machine.advanceTo(machine.nextRetraceTime());
  drainSound();
  machine.retraceReached();
  uint32_t retrace = machine.retraceCount();
  if (machine.videoMode() != 0x13) return;
  // The display now picks up what the previous frame's pass put on the screen.
  captureShownFrames(retrace - 1);
  if (options_.maxFrames && retrace >= *options_.maxFrames) quit_ = true;
  applyMouse(retrace + 1);
}

void HeadlessHost::spend(emu::Machine& machine, uint64_t ticks) {
  machine.advanceBy(ticks);
  drainSound();
}

void HeadlessHost::videoModeChanged(uint8_t mode) {
  if (mode == 0x13) {
    applyMouse(1);
  } else if (machine_.videoMode() == 0x13) {
    captureShownFrames(machine_.retraceCount());
  }
}

// A script line is a move of the host mouse at the start of its frame.
void HeadlessHost::applyMouse(uint32_t frame) {
  auto it = mouseScript_.find(frame);
  if (it == mouseScript_.end()) return;
  machine_.mouse().hostMoved(it->second.x, it->second.y);
  machine_.mouse().hostButtons(it->second.buttons);
}

void HeadlessHost::captureShownFrames(uint32_t upToFrame) {
  std::vector<uint32_t> pixels(ScreenWidth * ScreenHeight);
  bool rendered = false;
  for (auto it = pendingFrames_.begin(); it != pendingFrames_.end() && it->first <= upToFrame;) {
    if (!rendered) {
      screenArgb(machine_, pixels.data());
      rendered = true;
    }
    if (!writePng(it->second, pixels.data(), ScreenWidth, ScreenHeight) && failure_.empty())
      failure_ = "cannot write " + it->second;
    it = pendingFrames_.erase(it);
  }
}

std::string HeadlessHost::finish() {
  if (machine_.videoMode() == 0x13) captureShownFrames(machine_.retraceCount());
  drainSound();
  if (!options_.wavPath.empty() && !writeWav(options_.wavPath, wav_, emu::OutputRateHz) &&
      failure_.empty())
    failure_ = "cannot write " + options_.wavPath;
  if (!pendingFrames_.empty() && failure_.empty())
    failure_ = "frame " + std::to_string(pendingFrames_.begin()->first) + " was never shown";
  machine_.setHost(nullptr);
  return failure_;
}

}  // namespace host
