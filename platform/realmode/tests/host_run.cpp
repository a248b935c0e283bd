/*
 * Runs a command through the shell, gathers its standard output until the pipe ends, then takes
 * its exit status, and returns both.
 */
#include "host_run.h"

#include <sys/wait.h>

#include <cstdio>

namespace dosbox {

CommandRun RunHost(const std::string& program, const std::string& arguments,
                   const std::filesystem::path& folder) {
  CommandRun run;
  std::string command = "'" + program + "' " + arguments + " 2>/dev/null";
  if (!folder.empty()) command = "cd '" + folder.string() + "' && " + command;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[256];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.console.append(buffer, got);
  int status = pclose(pipe);
  // A shell ended by a signal leaves the status at -1.
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

}  // namespace dosbox
