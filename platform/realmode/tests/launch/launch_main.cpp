// LAUNCH [/M] [/F:hhhh] [/C] PROGRAM.EXE [arguments]: runs a DOS program on a
// machine DOSBox cannot be set up as, or watches what it leaves behind. /M
// hides the mouse driver (INT 33h answers AX = 0 while the program runs);
// /F:hhhh leaves the program's own block able to grow to exactly hhhh
// paragraphs (hexadecimal); /C compares the interrupt vectors, the interrupt
// mask, the video mode and the largest free block before and after the
// program and names each that differs. The exit status is the program's;
// LAUNCH prints only its refusals and, with /C, the differences.
#include <cstdint>

#include "pc/pc.h"

extern "C" uint16_t ExecProgram(const char* name, void* parameters);
extern "C" void NoMouseDriver();
extern "C" uint8_t __stack_top[];

namespace {

constexpr uint8_t MouseVector = 0x33;
// Where DOS puts the copy of the environment: a hole below the block for the
// program, far smaller than it, so that DOS gives the program the block above.
constexpr uint16_t EnvironmentHole = 256;

struct Options {
  bool noMouse = false;
  bool compare = false;
  uint16_t freeParagraphs = 0;  // 0: as DOS leaves it
  char program[128] = {};
  uint8_t tail[128] = {};       // length byte, text, carriage return
};

struct [[gnu::packed]] ExecParameters {
  uint16_t environment;  // 0: a copy of LAUNCH's own
  uint16_t tailOffset, tailSegment;
  uint16_t fcb1Offset, fcb1Segment;
  uint16_t fcb2Offset, fcb2Segment;
};

uint16_t DataSegment() {
  uint16_t segment;
  asm("movw %%ds, %0" : "=r"(segment));
  return segment;
}

uint16_t Near(const void* pointer) { return uint16_t(reinterpret_cast<uint32_t>(pointer)); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool ParseOptions(Options& options) {
  uint16_t psp = pc::dos::ProgramSegment();
  uint8_t length = pc::ReadByte(psp, 0x80);
  char text[128] = {};
  for (uint8_t i = 0; i < length && i < 127; ++i) text[i] = char(pc::ReadByte(psp, uint16_t(0x81 + i)));
  uint16_t at = 0;
  for (;;) {
    while (text[at] == ' ') ++at;
    if (text[at] != '/') break;
    char option = text[at + 1];
    if (option == 'M' || option == 'm') {
      options.noMouse = true;
      at = uint16_t(at + 2);
    } else if (option == 'C' || option == 'c') {
      options.compare = true;
      at = uint16_t(at + 2);
    } else if ((option == 'F' || option == 'f') && text[at + 2] == ':') {
      at = uint16_t(at + 3);
      uint32_t value = 0;
      int digits = 0;
      for (int d; (d = HexDigit(text[at])) >= 0 && digits < 4; ++at, ++digits) value = value * 16 + uint32_t(d);
      if (digits == 0 || value == 0) return false;
      options.freeParagraphs = uint16_t(value);
    } else {
      return false;
    }
  }
  uint16_t name = 0;
  while (text[at] != 0 && text[at] != ' ' && name < 127) options.program[name++] = text[at++];
  if (name == 0) return false;
  uint8_t count = 0;
  while (text[at] != 0 && count < 125) options.tail[1 + count++] = uint8_t(text[at++]);
  options.tail[0] = count;
  options.tail[1 + count] = '\r';
  return true;
}

// LAUNCH keeps only its own image and stack, so the rest is free for the program.
bool ShrinkToImage() {
  uint16_t psp = pc::dos::ProgramSegment();
  uint32_t end = uint32_t(DataSegment()) * 16 + reinterpret_cast<uint32_t>(__stack_top);
  uint16_t paragraphs = uint16_t((end - uint32_t(psp) * 16 + 15) / 16);
  uint16_t largest = 0;
  return pc::dos::Resize(psp, paragraphs, largest) == 0;
}

// Free memory becomes [hole][filler][exactly `paragraphs`]; the filler's
// segment comes back in `filler`.
bool LeaveExactly(uint16_t paragraphs, uint16_t& filler) {
  uint16_t hole = 0, ignored = 0, largest = 0;
  pc::dos::Allocate(0xFFFF, ignored, largest);
  uint32_t rest = uint32_t(largest) - EnvironmentHole - 1;
  if (largest <= EnvironmentHole + 1 || rest < uint32_t(paragraphs) + 2) return false;
  if (pc::dos::Allocate(EnvironmentHole, hole, largest) != 0) return false;
  uint16_t fillerParagraphs = uint16_t(rest - 1 - paragraphs);
  bool made = pc::dos::Allocate(fillerParagraphs, filler, largest) == 0;
  pc::dos::Free(hole);
  return made;
}

// What a program must give back as it found it.
struct MachineState {
  uint16_t vectors[512];
  uint8_t interruptMask;
  uint8_t videoMode;
  uint16_t largestBlock;
};

void Record(MachineState& state) {
  for (uint16_t i = 0; i < 512; ++i) state.vectors[i] = pc::ReadWord(0, uint16_t(i * 2));
  state.interruptMask = pc::In8(0x21);
  state.videoMode = pc::ReadByte(0x40, 0x49);
  uint16_t ignored = 0;
  pc::dos::Allocate(0xFFFF, ignored, state.largestBlock);
}

// DOS itself points INT 22h at the return into LAUNCH when it runs a program.
constexpr uint16_t TerminateVector = 0x22;

void Report(const MachineState& before, const MachineState& after) {
  for (uint16_t n = 0; n < 256; ++n) {
    if (n == TerminateVector) continue;
    if (before.vectors[2 * n] == after.vectors[2 * n] && before.vectors[2 * n + 1] == after.vectors[2 * n + 1])
      continue;
    const char digits[] = "0123456789ABCDEF";
    static char text[] = "LAUNCH: vector ??h changed\r\n$";
    text[15] = digits[n >> 4];
    text[16] = digits[n & 15];
    pc::dos::PrintString(text);
  }
  if (before.interruptMask != after.interruptMask) pc::dos::PrintString("LAUNCH: interrupt mask changed\r\n$");
  if (before.videoMode != after.videoMode) pc::dos::PrintString("LAUNCH: video mode changed\r\n$");
  if (before.largestBlock != after.largestBlock) pc::dos::PrintString("LAUNCH: largest free block changed\r\n$");
}

}  // namespace

int main() {
  static Options options;
  if (!ParseOptions(options)) {
    pc::dos::PrintString("LAUNCH [/M] [/F:hhhh] [/C] PROGRAM.EXE [arguments]\r\n$");
    return 255;
  }
  if (!ShrinkToImage()) {
    pc::dos::PrintString("LAUNCH: cannot shrink its own block\r\n$");
    return 255;
  }
  uint16_t filler = 0;
  if (options.freeParagraphs != 0 && !LeaveExactly(options.freeParagraphs, filler)) {
    pc::dos::PrintString("LAUNCH: not that much memory is free\r\n$");
    return 255;
  }
  static MachineState before, after;
  if (options.compare) Record(before);
  pc::FarPointer mouse = pc::GetVector(MouseVector);
  if (options.noMouse) {
    pc::DisableInterrupts();
    pc::SetVector(MouseVector, {Near(reinterpret_cast<const void*>(&NoMouseDriver)), DataSegment()});
    pc::EnableInterrupts();
  }
  static ExecParameters parameters;
  uint16_t fcbOffset = 0x5C;
  parameters = {0, Near(options.tail), DataSegment(), fcbOffset, pc::dos::ProgramSegment(),
                uint16_t(fcbOffset + 0x10), pc::dos::ProgramSegment()};
  uint16_t error = ExecProgram(options.program, &parameters);
  pc::DisableInterrupts();
  pc::SetVector(MouseVector, mouse);
  pc::EnableInterrupts();
  if (error != 0) {
    pc::dos::PrintString("LAUNCH: cannot run the program\r\n$");
    if (filler != 0) pc::dos::Free(filler);
    return 255;
  }
  if (options.compare) {
    Record(after);
    Report(before, after);
  }
  if (filler != 0) pc::dos::Free(filler);
  uint16_t ax = 0x4D00;
  asm volatile("int $0x21" : "+a"(ax));
  return uint8_t(ax);
}
