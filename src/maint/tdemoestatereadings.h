#pragma once

// The readings of the demo estate: a year of monthly readings of every meter, read on the 5th of
// each of the twelve months before the current one, with the fee item's tiered price; public
// readings shared out among their rooms by the meter's allocation method. Readings of the
// last two months are still open, the older ones stay as they are until receipts pay them.
class TDemoEstateReadings {
 public:
  struct TSummary {
    int Readings = 0;  // room and public
    int Shares = 0;
  };

  // Runs inside the demo estate's transaction, after the meters were written; raises EYlError
  // when a row cannot be written.
  static TSummary Fill();
};
