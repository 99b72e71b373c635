#pragma once

#include <QString>

// A realistic sample register for trying the program out, for screenshots and for benchmarks:
// three communities with their buildings, rooms with units, floors, layouts and areas, owners
// for most rooms, residents for most of those, the pick lists the dialogs offer, fee items of every
// charging method and the meters of the rooms and buildings.
class TDemoEstate {
 public:
  struct TSummary {
    int Communities = 0;
    int Houses = 0;
    int Rooms = 0;
    int Owners = 0;
    int Residents = 0;
    int FareItems = 0;
    int Meters = 0;  // room and public meters
    int MeterShares = 0;
  };

  // Fills the register of the connected database in one transaction. Refuses, changing nothing,
  // when the database already holds rooms. scale multiplies the number of buildings: 1 gives
  // about 400 rooms, 50 about 20,000. Pick-list items already stored are kept; the sample items
  // missing from a list are added. message says what was done or why nothing was.
  static bool Fill(QString& message, int scale = 1, TSummary* summary = nullptr);
};
