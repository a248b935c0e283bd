// MAGREADR.EXE: the mixing build of the magazine as a real-mode DOS program.
#include "mixing_reader.h"

namespace {

reader::Reader theReader;

}  // namespace

int main() { return reader::MixingReaderMain(theReader); }
