/*
 * Keeps the restart request in one file-local flag, initially false.
 */
#include "app/restartrequest.h"

namespace {
bool g_restart = false;
}

void RequestProgramRestart(bool restart) {
  g_restart = restart;
}

bool ProgramRestartRequested() {
  return g_restart;
}
