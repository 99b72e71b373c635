#pragma once

#include <QString>

// The fee side of the demo estate: fee items of every charging method (a tiered water price, a
// per-area management fee, fixed fees, a price typed per room) and meters: a water and an
// electricity meter for most rooms, and in every building a public stair-lighting meter shared by
// all of its rooms by building area, plus a public garden-water meter per community shared
// equally by its ground-floor rooms.
class TDemoEstateFees {
 public:
  struct TSummary {
    int Items = 0;
    int Tiers = 0;
    int RoomMeters = 0;
    int PublicMeters = 0;
    int Shares = 0;
    int WaterItem = 0;  // keys of the two metered items
    int PowerItem = 0;
  };

  // The fee items and their tiered prices only; Fill writes them first.
  static TSummary FillItems();

  // Runs inside the demo estate's transaction, after the rooms were written; raises EYlError
  // when a row cannot be written.
  static TSummary Fill();
};
