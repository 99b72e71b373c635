#include "app/demodatacommand.h"
#include "app/tstartup.h"

int main(int argc, char* argv[]) {
  if (WantsDemoData(argc, argv)) return RunDemoData(argc, argv);
  return RunYlfms(argc, argv);
}
