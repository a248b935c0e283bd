#include "program.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "console.h"
#include "output_file.h"

namespace host {

namespace {

// The command tail as COMMAND.COM passes it: a blank, then the arguments
// separated by single blanks.
std::string CommandTail(const std::vector<std::string>& arguments) {
  std::string tail;
  for (const auto& argument : arguments) tail += " " + argument;
  return tail;
}

}  // namespace

int RunProgram(const Program& program, int argc, char** argv) {
  Options options;
  std::string problem = ParseOptions(argc, argv, program.options, options);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program.name.c_str(), problem.c_str(),
                 program.name.c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s\n%s", program.usage.c_str(), OptionsHelp(program.options).c_str());
    return 0;
  }
  if (!options.dumpImage.empty()) {
    std::string_view image(reinterpret_cast<const char*>(program.image.data()), program.image.size());
    if (std::string failure = files::WriteWholeFile(options.dumpImage, image); !failure.empty()) {
      std::fprintf(stderr, "%s: %s\n", program.name.c_str(), failure.c_str());
      return 1;
    }
    return 0;
  }
  std::string tail = CommandTail(options.arguments);
  if (tail.size() > 126) {
    std::fprintf(stderr, "%s: the command line is longer than DOS's 126 characters\n",
                 program.name.c_str());
    return 2;
  }

  auto kind = std::find_if(program.frontEnds.begin(), program.frontEnds.end(),
                           [&](const FrontEndKind& entry) { return entry.accepts(options); });
  if (kind == program.frontEnds.end()) {
    std::fprintf(stderr, "%s: this build has no window; try --headless\n", program.name.c_str());
    return 2;
  }

  Console console;
  emu::Machine machine(options.profile);
  std::vector<std::unique_ptr<emu::SoundSource>> devices;
  if (program.installDevices) program.installDevices(machine, devices);

  // The machine is bound and loaded before the front end starts: its clock
  // (the audio device's thread) may run machine code from then on, under the
  // machine's lock, which the start itself does not hold, as the device's
  // own lock comes first there.
  emu::BindScope bind(machine);
  std::unique_lock lock(machine.lock());
  if (machine.loadProgram(program.image, program.relocations, tail) != 0) {
    std::fprintf(stderr, "%s: Program too big to fit in memory\n", program.name.c_str());
    return 1;
  }
  lock.unlock();
  std::unique_ptr<FrontEnd> frontEnd = kind->make(machine, console, options);
  if (std::string failure = frontEnd->start(); !failure.empty()) {
    std::fprintf(stderr, "%s: %s\n", program.name.c_str(), failure.c_str());
    return 1;
  }
  lock.lock();
  // Input that ends while the program waits for a key gives it no key and
  // asks it to end; it ends through its normal shutdown.
  int status = program.entry();
  if (console.inputEnded()) {
    std::fprintf(stderr, "\n%s: ended while waiting for a key (input closed or interrupted)\n",
                 program.name.c_str());
    status = 1;
  }
  lock.unlock();
  if (std::string failure = frontEnd->finish(); !failure.empty()) {
    std::fprintf(stderr, "%s: %s\n", program.name.c_str(), failure.c_str());
    if (status == 0) status = 1;
  }
  return status;
}

}  // namespace host
