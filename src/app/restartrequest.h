#pragma once

// Asks for the program to start again once it has ended (new connection settings); false
// withdraws the request. The start-up reads it after the exit steps, so two copies never share
// the database at once.
void RequestProgramRestart(bool restart = true);
bool ProgramRestartRequested();
