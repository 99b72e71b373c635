#include "app/tstartup.h"

int main(int argc, char* argv[]) {
  return RunYlfms(argc, argv);
}
