#pragma once

#include <QString>

#include "data/tdbparameter.h"

// A record chosen on the command line by its key or by its exact name.
struct TCliPick {
  int Id = 0;
  QString Name;
  QString Refusal;  // why none was chosen, as a sentence
};

// Looks typed up in table (fixed by the caller, with columns Id and Name): digits are a key, anything
// else the exact name, which must be unique. extra is a fixed condition (" and ...") with its values
// in extraParams. What was typed is only ever bound. Throws EYlError when the table cannot be read.
TCliPick PickByName(const QString& typed, const QString& table, const QString& what,
                    const QString& extra = {}, const TDBParameters& extraParams = {});
