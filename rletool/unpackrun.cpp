/*
 * Takes the memory, then reads the packed file into one buffer, decodes it into the other and
 * writes that out. The output file isn't created until decoding has succeeded, so a refusal up to
 * that point leaves an older output untouched. Each step that fails ends the run with one report,
 * and the buffers are released on the way out.
 */
#include "unpackrun.h"

#include "file_names.h"
#include "pc/pc.h"
#include "rle_decoder.h"
#include "tool_console.h"
#include "tool_files.h"

namespace rletool {

namespace {

constexpr const char* Banner =
    "\n\r\xFE\xFE\xFE UNPACKRUN 1.5 \xFE\xFE\xFE\n\r"
    "Coded by Velmoor\n\r"
    "\n\r$";

// The block of 130 000 bytes and the two 64 KB buffers.
constexpr const char* NeedMemory = "Sorry but I need 258 kB of free memory\n\r$";
constexpr const char* Usage = "Usage: UNPACKRUN in.RLE out\n\rTry another !!!\n\r$";
constexpr const char* WouldOverwrite =
    "Sorry but the unpacked file would overwrite the RLE file !!!\n\r$";
constexpr const char* CannotRead = "Sorry but I can't read the RLE file !!!\n\r$";
constexpr const char* CannotWrite = "Sorry but I can't write the unpacked file !!!\n\r$";
constexpr const char* Done = "I really unpacked it !!!\n\r$";

// No '$' here: this is the start of a longer text, and MessageText::finish adds the line end and
// the '$'.
constexpr const char* Damaged = "Sorry but this RLE file is damaged";

// What result.value holds depends on the fault: the length in the header, the length of the run or
// the marker that was expected. The longest text, LengthMismatch with two five-digit numbers, has
// 88 characters and fits the 117 that MessageText keeps.
uint8_t ReportDamage(const UnpackRun& tool, const UnpackResult& result) {
  MessageText text;
  text.add(Damaged);
  switch (result.fault) {
    case UnpackFault::ShorterThanHeader:
      text.add(": it is shorter than its 3-byte header");
      break;
    case UnpackFault::LengthMismatch:
      text.add(": its header gives ")
          .addNumber(result.value)
          .add(" bytes, the file has ")
          .addNumber(tool.fileSize);
      break;
    case UnpackFault::RunCutOff:
      text.add(" at byte ").addNumber(result.offset).add(": the run is cut off");
      break;
    case UnpackFault::RunTooShort:
      text.add(" at byte ")
          .addNumber(result.offset)
          .add(": a run of ")
          .addNumber(result.value)
          .add(", not 4 to 255");
      break;
    case UnpackFault::MarkerRun:
      text.add(" at byte ").addNumber(result.offset).add(": a run of the marker byte");
      break;
    case UnpackFault::TooLong:
      text.add(" at byte ").addNumber(result.offset).add(": it unpacks to over 65535 bytes");
      break;
    case UnpackFault::WrongMarker:
      // The marker found is read back from the input buffer, so the report has to be made before
      // the buffers are released.
      text.add(": its marker ")
          .addHex(pc::ReadByte(tool.buffers.InputBuffer, 0))
          .add(" should be ")
          .addHex(uint8_t(result.value));
      break;
    case UnpackFault::None:
      break;
  }
  return Report(Banner, text.add(" !!!").finish(), ExitFailure);
}

uint8_t UnpackFile(UnpackRun& tool) {
  ReadCommandTail(tool.names);
  if (!SplitTwoWords(tool.names, tool.inputName, tool.outputName))
    return Report(Banner, Usage, ExitFailure);
  // This comes before the output is touched, because creating it would empty the packed file and a
  // failed write would delete it.
  if (WouldReplace(tool.inputName, tool.outputName))
    return Report(Banner, WouldOverwrite, ExitFailure);
  switch (ReadWholeFile(tool.inputName, tool.buffers.InputBuffer, tool.fileSize)) {
    case ReadOutcome::Done:
      break;
    case ReadOutcome::CannotOpen:
      return Report(Banner, Usage, ExitFailure);
    case ReadOutcome::TooBig: {
      MessageText text;
      return Report(Banner, text.add(Damaged).add(": it is over 65535 bytes !!!").finish(),
                    ExitFailure);
    }
    case ReadOutcome::ReadFailed:
      return Report(Banner, CannotRead, ExitFailure);
  }
  UnpackResult result =
      UnpackRuns(tool.buffers.InputBuffer, tool.fileSize, tool.buffers.OutputBuffer);
  if (result.fault != UnpackFault::None) return ReportDamage(tool, result);
  tool.outputLength = result.outputLength;
  // A file that is just a header decodes to length 0 and still creates an empty output.
  if (!WriteWholeFile(tool.outputName, tool.buffers.OutputBuffer, tool.outputLength))
    return Report(Banner, CannotWrite, ExitFailure);
  return Report(Banner, Done, ExitSuccess);
}

}  // namespace

// UnpackFile has many returns; calling it from here lets them all pass through the one release.
// When TakeBuffers fails there is no buffer to give back.
uint8_t UnpackRunMain(UnpackRun& tool) {
  if (TakeBuffers(tool.buffers) != MemoryOutcome::Taken) return Report(Banner, NeedMemory, ExitFailure);
  uint8_t status = UnpackFile(tool);
  ReleaseBuffers(tool.buffers);
  return status;
}

}  // namespace rletool
