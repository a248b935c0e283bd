#include "program_flow.h"

#include "content_image.h"
#include "navigation.h"
#include "page_display.h"
#include "pc/pc.h"
#include "startup_check.h"

namespace reader {

namespace {

constexpr uint16_t ProgramParagraphs = 0x4000;
constexpr uint16_t BufferParagraphs = 0x1000;

void LocateContent(Reader& reader) {
  uint16_t image = uint16_t(pc::dos::ProgramSegment() + 0x10);
  reader.content.zoneTable = uint16_t(image + content::ContentLayout.zoneTableParagraph);
  reader.content.picture = uint16_t(image + content::ContentLayout.pictureParagraph);
  reader.content.font = uint16_t(image + content::ContentLayout.fontParagraph);
}

}  // namespace

bool StartUp(Reader& reader, uint8_t& status) {
  status = 0;
  StartupCheck(reader);
  // A batch file tells by the status that the magazine never ran.
  if (reader.CheckErrors != 0) {
    status = 1;
    return false;
  }
  LocateContent(reader);
  // The check has made sure that there is room for all of this; a machine
  // that passes it with too little (a check left out) gets a message, not a crash.
  uint16_t largest = 0;
  bool ok = pc::dos::Resize(pc::dos::ProgramSegment(), ProgramParagraphs, largest) == 0 &&
            pc::dos::Allocate(BufferParagraphs, reader.PageBuffer, largest) == 0;
  if (ok && pc::dos::Allocate(BufferParagraphs, reader.BackBuffer, largest) != 0) {
    pc::dos::Free(reader.PageBuffer);
    ok = false;
  }
  if (!ok) {
    pc::dos::PrintString("ERR006: Not enough memory for the screen buffers !\n\r$");
    status = 1;
  }
  return ok;
}

void ViewingLoop(Reader& reader) {
  for (;;) {
    PointerState pointer = ComposeFrame(reader);
    if (pc::QuitRequested()) return;
    if (pointer.buttons == 0 || reader.state.RevealCounter < RevealComplete) continue;
    OnNextPage(reader, pointer.x, pointer.y);
    OnPreviousPage(reader, pointer.x, pointer.y);
    uint16_t exit = OnBack(reader, pointer.x, pointer.y);
    OnOpen(reader, pointer.x, pointer.y);
    if (exit) return;
  }
}

void ShutDown(Reader& reader) {
  pc::bios::SetVideoMode(0x03);
  pc::dos::Free(reader.PageBuffer);
  pc::dos::Free(reader.BackBuffer);
  pc::dos::PrintString("\n\rZOLUM = LAME\n\r01-06-1995 Dunholt\n\r$");
}

}  // namespace reader
