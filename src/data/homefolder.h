#pragma once

#include <QString>

// The home folder: $YLFMS_HOME when set, else the program's folder when it is writable, else the
// user's data folder. "cfg.ini", the default database file, automatic backups and the error log
// live there.
QString HomeFolder();
