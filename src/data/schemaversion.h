#pragma once

// The version of the database schema this program writes: the number of the last upgrade step
// in tschemaupgrade.cpp, which checks when it is compiled that there is one step for each version
// after 1 up to this one. Raise it with each step appended there. The connection reads it to
// leave a local file of a newer version untouched.
constexpr int SchemaVersion = 6;
