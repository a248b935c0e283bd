/*
 * Collects port accesses as text in one flat list and remembers where each call's heading stands,
 * so a single call can be cut out later. Accesses count only while a call is open.
 */
#include "port_log.h"

#include <cstdio>

namespace gusplay {

std::string FormatAccess(bool write, bool word, uint16_t port, uint16_t value) {
  char line[32];
  std::snprintf(line, sizeof line, word ? "%c16 %03X %04X" : "%c8 %03X %02X", write ? 'W' : 'R',
                unsigned(port), unsigned(value));
  return line;
}

void PortLog::beginCall() {
  // Taken before the heading is added, so it is the heading's own index.
  callStarts_.push_back(lines_.size());
  lines_.push_back("CALL " + std::to_string(callStarts_.size()));
  recording_ = true;
}

void PortLog::onAccess(bool write, bool word, uint16_t port, uint16_t value) {
  if (recording_) lines_.push_back(FormatAccess(write, word, port, value));
}

std::vector<std::string> PortLog::callLines(uint32_t number) const {
  if (number == 0 || number > callStarts_.size()) return {};
  size_t first = callStarts_[number - 1] + 1;
  // A call ends at the next heading, the last one at the end of the list.
  size_t end = number < callStarts_.size() ? callStarts_[number] : lines_.size();
  return {lines_.begin() + long(first), lines_.begin() + long(end)};
}

std::string PortLog::text() const {
  std::string text;
  for (const auto& line : lines_) text += line + "\n";
  return text;
}

}  // namespace gusplay
