/*
 * Models the timer without ticking it: a channel holds the start and count of its current period,
 * and counter reads and output levels are worked out from the ticks elapsed since then. A control
 * word stops a channel and clears its byte order, and the count written next sets it running. For
 * channel 0, interruptTaken is called at the time nextInterrupt gives and moves the period on.
 */
#include "pit.h"

namespace emu {

void Pit::reset() {
  for (auto& channel : channels_) channel = Channel{};
  // The BIOS leaves channel 0 at the standard 18.2 Hz and channel 2 idle.
  channels_[0].start = now_;
  channels_[2].running = false;
}

void Pit::loadCount(Channel& channel, uint32_t count) {
  if (count == 0) count = 65536;
  if (channel.running && (channel.mode == 2 || channel.mode == 3)) {
    channel.nextCount = count;  // periodic modes take a new count at the period's end
    return;
  }
  channel.count = count;
  channel.nextCount.reset();
  channel.start = now_;
  channel.running = true;
}

void Pit::out8(uint16_t offset, uint8_t value) {
  write(offset, value);
  if (onWrite_) onWrite_();
}

void Pit::write(uint16_t offset, uint8_t value) {
  if (offset == 3) {
    int index = value >> 6;
    if (index == 3) return;  // read-back command: not used by anything here
    Channel& channel = channels_[index];
    uint8_t access = (value >> 4) & 3;
    if (access == 0) {
      // The latch freezes the count, so that the two bytes read later belong to one moment even if
      // time passes between the reads.
      channel.latch = currentCount(channel);
      return;
    }
    channel.access = access;
    channel.mode = (value >> 1) & 7;
    if (channel.mode > 5) channel.mode -= 4;  // modes 6 and 7 are 2 and 3
    channel.running = false;  // a control word stops the channel until its count comes
    channel.nextCount.reset();
    channel.writeHigh = false;
    channel.readHigh = false;
    channel.latch.reset();
    return;
  }
  Channel& channel = channels_[offset];
  switch (channel.access) {
    case 1:
      loadCount(channel, value);
      break;
    case 2:
      loadCount(channel, uint32_t(value) << 8);
      break;
    default:
      if (!channel.writeHigh) {
        channel.written = value;
        channel.writeHigh = true;
      } else {
        channel.writeHigh = false;
        loadCount(channel, channel.written | (uint32_t(value) << 8));
      }
  }
}

uint16_t Pit::currentCount(const Channel& channel) const {
  if (!channel.running) return uint16_t(channel.count);
  Ticks elapsed = now_ - channel.start;
  if (channel.mode == 0 || channel.mode == 1 || channel.mode == 4 || channel.mode == 5)
    return elapsed >= channel.count ? 0 : uint16_t(channel.count - elapsed);
  // Count 1000 with 2300 ticks elapsed gives 1000 - 300 = 700. A full count of 65536 reads as 0.
  return uint16_t(channel.count - elapsed % channel.count);
}

uint8_t Pit::in8(uint16_t offset) {
  if (offset == 3) return 0xFF;
  Channel& channel = channels_[offset];
  uint16_t value = channel.latch.value_or(currentCount(channel));
  uint8_t result;
  if (channel.access == 1) {
    result = uint8_t(value);
  } else if (channel.access == 2) {
    result = uint8_t(value >> 8);
  } else {
    result = channel.readHigh ? uint8_t(value >> 8) : uint8_t(value);
    channel.readHigh = !channel.readHigh;
    // After the low byte the latch stays for the high byte; the second read releases it.
    if (channel.readHigh) return result;
  }
  channel.latch.reset();
  return result;
}

void Pit::interruptTaken() {
  Channel& channel = channels_[0];
  if (channel.mode != 2 && channel.mode != 3) {
    channel.running = false;
    return;
  }
  // Counting on from the old start keeps a late interrupt from shifting the later ones: start 1000
  // and count 500 give 1500 even when taken at 1520. This must come before a waiting count
  // replaces the old one.
  channel.start += channel.count;
  if (channel.nextCount) {
    channel.count = *channel.nextCount;
    channel.nextCount.reset();
  }
}

bool Pit::outputAt(const Channel& channel, Ticks time, bool gate) {
  if (!channel.running || !gate) return true;
  Ticks elapsed = time > channel.start ? time - channel.start : 0;
  switch (channel.mode) {
    case 0:
      return elapsed >= channel.count;
    case 3:
      // An odd count is high for the longer half: 5 gives 3 high ticks, then 2 low.
      return elapsed % channel.count < (channel.count + 1) / 2;
    default:
      return elapsed % channel.count != channel.count - 1;
  }
}

}  // namespace emu
