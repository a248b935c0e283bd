/*
 * Runs a console program by forwarding its keys and text to the Console and moving the machine's
 * clock directly; it is the machine's host from start to finish.
 */
#include "console_host.h"

#include "program.h"

namespace host {

namespace {

const FrontEndKind Table[] = {
    {"console", [](const Options&) { return true; },
     [](emu::Machine& machine, Console& console, const Options&) -> std::unique_ptr<FrontEnd> {
       return std::make_unique<ConsoleHost>(machine, console);
     }},
};

}  // namespace

FrontEndTable ConsoleFrontEnds() { return Table; }

std::string ConsoleHost::start() {
  machine_.setHost(this);
  return {};
}

std::string ConsoleHost::finish() {
  machine_.setHost(nullptr);
  return {};
}

std::optional<uint8_t> ConsoleHost::readKey() { return console_.readKey(); }

// Jumps the clock to the retrace before reporting it, without sleeping.
void ConsoleHost::waitForRetrace(emu::Machine& machine) {
  machine.advanceTo(machine.nextRetraceTime());
  machine.retraceReached();
}

}  // namespace host
