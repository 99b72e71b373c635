#include "app/tstartup.h"
#include "cli/clicommands.h"

// Arguments recognised as a command line run the console commands; otherwise RunYlfms runs. Either
// result is the exit code.
int main(int argc, char* argv[]) {
  if (IsCommandLine(argc, argv)) return RunCommandLine(argc, argv);
  return RunYlfms(argc, argv);
}
