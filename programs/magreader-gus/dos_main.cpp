// MAGREADG.EXE: the GUS build of the magazine as a real-mode DOS program.
#include "gus_reader.h"

namespace {

reader::Reader theReader;
gus::GusPlayer thePlayer;

}  // namespace

int main() { return reader::GusReaderMain(theReader, thePlayer); }
