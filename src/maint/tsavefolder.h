#pragma once

#include <QString>

// The folder a file the program writes for people (a chart picture) is offered in first: the
// parent of the backup folder when one is set and its parent exists, else the user's documents
// folder when it exists, else the home directory. Always an existing, absolute folder.
QString DefaultSaveFolder();
