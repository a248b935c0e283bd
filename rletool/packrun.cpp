/*
 * Carries out one packing run, from taking memory to the closing message and exit status.
 * PackRunMain takes the buffers and hands over to PackFile, which reads the name and the file,
 * derives the output name, picks a marker, packs and writes. The steps pass their results on
 * through the PackRun structure, and the first one that fails ends the run with its own message.
 */
#include "packrun.h"

#include "rle_encoder.h"
#include "rle_format.h"
#include "rle_marker.h"
#include "tool_console.h"
#include "tool_files.h"

namespace rletool {

namespace {

// The messages end in '$', the end mark of DOS's print-string service; a new one needs it too.
constexpr const char* Banner =
    "\n\r\xFE\xFE\xFE PACKRUN 1.5 \xFE\xFE\xFE\n\r"
    "Coded by Velmoor\n\r"
    "\n\r$";

// The block of 130 000 bytes, then the two 64 KB buffers: whoever has room
// for the block but not the buffers is told the whole need.
constexpr const char* NeedMemory = "Sorry but I need 130 kB of free memory\n\r$";
constexpr const char* NeedAllMemory = "Sorry but I need 258 kB of free memory\n\r$";
constexpr const char* Usage = "Usez: PACKRUN fname.ext\n\rTry another !!!\n\r$";
constexpr const char* SourceTooBig = "Sorry but your source file is too big !!!\n\r$";
constexpr const char* CannotRead = "Sorry but I can't read your source file !!!\n\r$";
constexpr const char* WouldOverwrite =
    "Sorry but the RLE file would overwrite your source file !!!\n\r$";
constexpr const char* NoSign = "Sorry but in this file I can't find any sign !!!\n\r$";
constexpr const char* PackedTooBig = "Sorry but the packed file would be over 65535 bytes !!!\n\r$";
constexpr const char* CannotWrite = "Sorry but I can't write the RLE file !!!\n\r$";
constexpr const char* Done = "I realy did it !!!\n\r$";

// Everything between taking the buffers and giving them back.
uint8_t PackFile(PackRun& tool) {
  if (ReadCommandTail(tool.NameField) == 0) return Report(Banner, Usage, ExitFailure);
  switch (ReadWholeFile(tool.NameField, tool.buffers.InputBuffer, tool.inputSize)) {
    case ReadOutcome::Done:
      break;
    case ReadOutcome::CannotOpen:
      return Report(Banner, Usage, ExitFailure);
    case ReadOutcome::TooBig:
      return Report(Banner, SourceTooBig, ExitFailure);
    case ReadOutcome::ReadFailed:
      return Report(Banner, CannotRead, ExitFailure);
  }
  MakeOutputName(tool.NameField, tool.OutputName);
  // Tested before anything is written: for the input x.RLE the derived name is x.RLE again, and
  // writing it would destroy the source.
  if (WouldReplace(tool.NameField, tool.OutputName))
    return Report(Banner, WouldOverwrite, ExitFailure);

  uint16_t marker = FindMarker(tool.buffers.InputBuffer, tool.inputSize);
  // Compared while still 16 bits wide: NoMarker is 256, which narrowed to a byte would pass for
  // marker 0.
  if (marker == NoMarker) return Report(Banner, NoSign, ExitFailure);
  tool.Marker = uint8_t(marker);
  // Packing can fail even on an input that was accepted: 65 533 bytes without a run of four need
  // 65 536 with the header. The output buffer is then unfinished and must not be written.
  if (!PackRuns(tool.buffers.InputBuffer, tool.inputSize, tool.Marker, tool.buffers.OutputBuffer,
                tool.OutputLength))
    return Report(Banner, PackedTooBig, ExitFailure);

  if (!WriteWholeFile(tool.OutputName, tool.buffers.OutputBuffer, tool.OutputLength))
    return Report(Banner, CannotWrite, ExitFailure);
  return Report(Banner, Done, ExitSuccess);
}

}  // namespace

uint8_t PackRunMain(PackRun& tool) {
  switch (TakeBuffers(tool.buffers)) {
    case MemoryOutcome::Taken:
      break;
    case MemoryOutcome::ProgramBlockRefused:
      return Report(Banner, NeedMemory, ExitFailure);
    case MemoryOutcome::BuffersRefused:
      return Report(Banner, NeedAllMemory, ExitFailure);
  }
  // PackFile returns from many places, so the buffers are given back here, once for all of them.
  uint8_t status = PackFile(tool);
  ReleaseBuffers(tool.buffers);
  return status;
}

}  // namespace rletool
