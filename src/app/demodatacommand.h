#pragma once

// "ylfms --demo-data": fills the database of the home folder (the one the program would open,
// created when it is missing) with the demo estate and exits without showing a window. A
// database that already holds rooms is left unchanged. Answers the process exit code.
int RunDemoData(int argc, char** argv);
// True when the command line asks for it.
bool WantsDemoData(int argc, char** argv);
