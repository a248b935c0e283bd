#include "startup_check.h"

#include "pc/pc.h"

namespace reader {

namespace {

// A countdown of 65535 steps at about ten cycles each (DEC CX, JNZ) on a 386.
constexpr uint32_t CheckDelayCycles = 65535u * 10u;

constexpr uint16_t FlagsHighNibble = 0xF000;

bool MouseDriverPresent() { return pc::mouse::Reset() & 0x00FF; }

bool VgaPresent() { return pc::bios::ReadDisplayCombination(0) & 0x00FF; }

// Bits 12-15 of FLAGS stay set on an 8086 and clear on a 286 in real mode;
// a 386 lets them be written. IF and TF are clear until the restore.
bool Is386OrLater() {
  uint16_t saved = pc::ReadFlags();
  pc::WriteFlags(0x0000);
  bool is8086 = (pc::ReadFlags() & FlagsHighNibble) == FlagsHighNibble;
  bool is286 = false;
  if (!is8086) {
    pc::WriteFlags(FlagsHighNibble);
    is286 = (pc::ReadFlags() & FlagsHighNibble) == 0;
  }
  pc::WriteFlags(saved);
  return !is8086 && !is286;
}

// An 8086-class processor has no machine status word and always runs in real
// mode, so the question only goes to processors that can answer it.
bool InRealMode() {
  uint16_t saved = pc::ReadFlags();
  pc::WriteFlags(0x0000);
  bool is8086 = (pc::ReadFlags() & FlagsHighNibble) == FlagsHighNibble;
  pc::WriteFlags(saved);
  return is8086 || !(pc::StoreMachineStatusWord() & 0x0001);
}

bool EnoughMemory(uint16_t required) {
  uint16_t largest = 0;
  uint16_t own = pc::dos::ProgramSegment();
  if (pc::dos::Resize(own, 0xFFFF, largest) == 0) return true;
  return largest >= required;
}

struct Check {
  uint8_t mask;
  const char* message;
};

constexpr Check Checks[] = {
    {CheckMouseDriver, "ERR001: No mouse driver detected !\n\r$"},
    {CheckVga, "ERR002: No VGA card detected !\n\r$"},
    {Check386, "ERR003: No 386 processor or higher detected !\n\r$"},
    {CheckRealMode, "ERR004: Your system is already in V86 mode !\n\r$"},
    {CheckMemory, "ERR005: Not enough memory to run this program !\n\r$"},
};

bool Passes(uint8_t mask, uint16_t requiredMemory) {
  switch (mask) {
    case CheckMouseDriver:
      return MouseDriverPresent();
    case CheckVga:
      return VgaPresent();
    case Check386:
      return Is386OrLater();
    case CheckRealMode:
      return InRealMode();
    default:
      return EnoughMemory(requiredMemory);
  }
}

}  // namespace

void CheckDelay() { pc::SpendProcessorCycles(CheckDelayCycles); }

void StartupCheck(Reader& reader) {
  reader.CheckErrors = 0;
  pc::dos::PrintString("\n\n\rVelmoor startup ...\n\n\r$");
  for (const Check& check : Checks) {
    if (!(reader.CheckFlags & check.mask)) continue;
    CheckDelay();
    if (!Passes(check.mask, reader.RequiredMemory)) {
      pc::dos::PrintString(check.message);
      reader.CheckErrors = uint16_t(reader.CheckErrors | check.mask);
    }
  }
  if (reader.CheckErrors == 0) {
    pc::dos::PrintString("Everything is OK !\n\r$");
    for (int i = 0; i < 4; ++i) CheckDelay();
  }
}

}  // namespace reader
