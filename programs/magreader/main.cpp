/*
 * Runs the mixing reader under the shared host launcher, with the sound devices its dialog offers.
 * The mixer choice is handled first and removed from the arguments, so the launcher sees only what
 * remains.
 */
#include <cstdio>
#include <cstring>
#include <vector>

#include "devices/device_table.h"
#include "kit/pc_kit.h"
#include "mixing_reader.h"
#include "reader_program.h"

namespace {

reader::Reader theReader;

uint8_t Entry() { return reader::MixingReaderMain(theReader); }

void InstallDialogDevices(emu::Machine& machine, emu::SoundDevices& devices) {
  emu::InstallDevices(machine, emu::DialogDeviceKeys(), devices);
}

// Takes --kit-mixer NAME out of the command line (before any "--") and
// gives the kit that mixer; false, with the complaint printed, for a name
// that is none of the mixers.
bool TakeMixerOption(std::vector<char*>& arguments) {
  // Starts behind the program name; whatever follows a double dash is left untouched.
  for (size_t i = 1; i < arguments.size() && std::strcmp(arguments[i], "--") != 0; ++i) {
    if (std::strcmp(arguments[i], "--kit-mixer") != 0) continue;
    // A missing name ends up like an unknown one, as an empty optional.
    auto mixer = i + 1 < arguments.size() ? vmk::MixerNamed(arguments[i + 1]) : std::nullopt;
    if (!mixer) {
      std::fprintf(stderr, "magreader: --kit-mixer needs own or libopenmpt\nTry 'magreader --help'.\n");
      return false;
    }
    vmk::SelectMixer(**mixer);
    arguments.erase(arguments.begin() + long(i), arguments.begin() + long(i) + 2);
    // The erase moved the next argument to index i, and stepping back keeps the loop from skipping
    // it. With a repeated option the last mixer is the one selected.
    --i;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // A copy of the pointers, so that removing the option leaves argv as it was.
  std::vector<char*> arguments(argv, argv + argc);
  if (!TakeMixerOption(arguments)) return 2;
  return host::RunProgram(
      reader_host::ReaderProgram(
          "magreader",
          "Usage: magreader [--kit-mixer own|libopenmpt] [options]\n"
          "The VELMOOR disk magazine, with its music mixed in software by the module kit.\n"
          "Run it in the folder that holds tombrel.mo5; choose the sound device in the dialog.\n"
          "The kit mixes with its own mixer, the one a DOS build of the magazine runs\n"
          "(--kit-mixer own, the default), or with libopenmpt, the reference (--kit-mixer libopenmpt).",
          Entry, InstallDialogDevices),
      int(arguments.size()), arguments.data());
}
