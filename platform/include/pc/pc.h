// The PC as the system's own code sees it: DOS, the video BIOS, the mouse driver,
// the processor, I/O ports, far memory and interrupt vectors. The emulated PC in
// platform/emu implements it on a modern host; a real-mode build implements the
// same functions with INT calls and port instructions. Everything here is
// freestanding: no heap, no exceptions, no floating point.
#pragma once

#include <cstdint>

// Far memory and I/O ports are what the system's inner loops touch, so each
// target gives them in a header of its own, found by include path: inline on
// the emulated PC (platform/emu/include) and in real mode, through segment
// registers and the port instructions (platform/realmode/include).
//
// Far memory: the first megabyte, addressed as segment:offset. Offsets never
// cross 64 KB inside one call: a caller that needs more moves on to the next
// segment itself.
//   uint8_t ReadByte(segment, offset); uint16_t ReadWord(segment, offset);
//   void WriteByte(segment, offset, value); void WriteWord(segment, offset, value);
//   void Fill(segment, offset, value, count): sets `count` bytes (up to 65536);
//   void Copy32(destSegment, destOffset, sourceSegment, sourceOffset, dwordCount):
//     copies `dwordCount` 32-bit units (up to 16384) between far addresses.
#include "pc_target/far_memory.h"
// I/O ports: uint8_t In8(port); uint16_t In16(port); void Out8(port, value);
// void Out16(port, value).
#include "pc_target/ports.h"

namespace pc {

// ---- Interrupts.
void DisableInterrupts();
void EnableInterrupts();

struct FarPointer {
  uint16_t offset;
  uint16_t segment;
};

// Entries of the interrupt vector table at 0000:0000, read and written directly.
inline FarPointer GetVector(uint8_t number) {
  return {ReadWord(0, uint16_t(number * 4)), ReadWord(0, uint16_t(number * 4 + 2))};
}
inline void SetVector(uint8_t number, FarPointer entry) {
  WriteWord(0, uint16_t(number * 4), entry.offset);
  WriteWord(0, uint16_t(number * 4 + 2), entry.segment);
}

// An interrupt handler is a plain function. It returns true when this call goes
// on to the handler it chains to, false when the call ends here.
using InterruptHandler = bool (*)();

// Makes an entry point that a vector can hold: it runs `handler` with
// interrupts disabled and, when the handler returns true, continues at `chainTo`.
FarPointer MakeInterruptEntry(InterruptHandler handler, FarPointer chainTo);

// ---- Sound output from the timer interrupt, one frame a call. The entry
// does only that on most calls, so a 386 can take it tens of thousands of
// times a second; in real mode it is a few instructions that save little.
// The ring it plays lies in the PC layer, where those instructions find it.
constexpr uint16_t FeedFrameBytes = 4;
constexpr uint16_t FeedRingFrames = 512;
// The ring is made anew a piece at a time: the shorter the pieces, the
// shorter each burst of mixing that the foreground waits through.
constexpr uint16_t FeedLongestPiece = 64;
constexpr uint16_t FeedMostPiecesACall = 4;
constexpr uint16_t FeedPorts = 4;
constexpr int FeedWaitReads = 64;
struct SampleFeed {
  // Byte k of each frame goes to ports[k], for the first portCount (0, 1, 2
  // or 4) ports.
  uint16_t ports[FeedPorts];
  uint8_t portCount;
  // The ports are one Sound Blaster DSP's write port, read before each byte
  // until its bit 7 (busy) falls, at most FeedWaitReads times.
  bool toDsp;
  // Timer clocks between two calls; the call that completes each 65536
  // continues at the chained entry, so the BIOS clock keeps its rate.
  uint16_t timerCount;
  // Frames of a piece: 8, 16, 32 or FeedLongestPiece.
  uint16_t pieceFrames;
};
// The ring: FeedRingFrames frames of FeedFrameBytes bytes.
uint8_t* FeedRing();
// The piece from `firstFrame` on is to be made anew.
using FeedRefill = void (*)(uint16_t firstFrame);
// Makes the timer entry that plays the ring from frame 0 on. Each time a
// piece of the ring has been played, `refill` runs for it with interrupts
// enabled while the calls in between go on playing the rest of the ring; the
// pieces whose end comes while a refill runs are refilled after it, in
// order, up to FeedMostPiecesACall in all before the entry lets go (the
// next piece's end takes up the rest), so that a processor too slow for the
// rate still leaves the foreground some time.
FarPointer MakeSampleFeedEntry(const SampleFeed& feed, FeedRefill refill, FarPointer chainTo);

// ---- Processor.
uint16_t ReadFlags();
void WriteFlags(uint16_t flags);
uint16_t StoreMachineStatusWord();
constexpr uint16_t InterruptFlag = 0x0200;
// The foreground spends this many cycles of a 33 MHz 386 doing nothing useful.
void SpendProcessorCycles(uint32_t cycles);

// ---- DOS (INT 21h). Functions returning uint16_t give 0 on success, else the
// DOS error code (the carry flag set on a real machine).
namespace dos {
constexpr uint16_t FileNotFound = 2;
constexpr uint16_t PathNotFound = 3;
constexpr uint16_t TooManyOpenFiles = 4;
constexpr uint16_t AccessDenied = 5;
constexpr uint16_t InvalidHandle = 6;
constexpr uint16_t ArenaTrashed = 7;
constexpr uint16_t InsufficientMemory = 8;
constexpr uint16_t InvalidBlock = 9;

enum class Seek : uint8_t { FromStart = 0, FromCurrent = 1, FromEnd = 2 };
enum class Access : uint8_t { ReadOnly = 0, WriteOnly = 1, ReadWrite = 2 };

// 09h: prints a '$'-terminated text.
void PrintString(const char* text);
// 08h: waits for a key and returns it without echo.
uint8_t ReadKey();
// 4Ah, 48h, 49h. `largest` is set when the request is refused for lack of memory.
uint16_t Resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest);
uint16_t Allocate(uint16_t paragraphs, uint16_t& segment, uint16_t& largest);
uint16_t Free(uint16_t segment);
// 3Dh, 3Ch, 3Fh, 40h, 42h, 3Eh, 41h. Names are zero-terminated; buffers are far.
uint16_t Open(const char* name, Access access, uint16_t& handle);
uint16_t Create(const char* name, uint16_t attributes, uint16_t& handle);
uint16_t Read(uint16_t handle, uint16_t segment, uint16_t offset, uint16_t count,
              uint16_t& bytesRead);
uint16_t Write(uint16_t handle, uint16_t segment, uint16_t offset, uint16_t count,
               uint16_t& bytesWritten);
uint16_t MoveFilePointer(uint16_t handle, Seek origin, uint32_t distance,
                         uint32_t& position);
uint16_t Close(uint16_t handle);
uint16_t Delete(const char* name);
// True when both names are names of one file. On DOS that is when their fully
// qualified forms (60h) are equal; where a file can have several names (links
// on the host), the existing files themselves are compared.
bool SameFile(const char* first, const char* second);
// 62h: the program segment prefix of the running program; its command tail is
// at offset 80h (length byte, text, carriage return), and the program image
// follows the prefix at segment + 10h.
uint16_t ProgramSegment();
}  // namespace dos

// ---- Video BIOS (INT 10h).
namespace bios {
void SetVideoMode(uint8_t mode);
// AX = 1A00h with BX as given; returns BX as the call leaves it.
uint16_t ReadDisplayCombination(uint16_t bx);
}  // namespace bios

// ---- Mouse driver (INT 33h).
namespace mouse {
struct State {
  uint16_t buttons;
  uint16_t x;
  uint16_t y;
};
uint16_t Reset();  // function 0: AX, 0 when no driver is installed
State Read();      // function 3
void SetPosition(uint16_t x, uint16_t y);                  // function 4
void SetHorizontalRange(uint16_t minimum, uint16_t maximum);  // function 7
void SetVerticalRange(uint16_t minimum, uint16_t maximum);    // function 8
}  // namespace mouse

// ---- The host: true once the user asked the program to end (the window closed,
// Ctrl-C). A program ends through its normal shutdown when it sees it.
bool QuitRequested();

}  // namespace pc
