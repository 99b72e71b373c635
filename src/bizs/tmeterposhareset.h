#pragma once

#include "bizs/rmeterpos.h"
#include "data/trecorddesc.h"
#include "data/tylclientdataset.h"
#include "objs/tmeterset.h"

// How a public reading's usage and amount are shared out (the meter's allocation method).
enum class TShareStyle { Equal = 1, BuildArea = 2, UseArea = 3 };

// Sets each share's QtyShare and FundShare from the reading's usage and amount, in proportion to
// the method's weight of each room: 1 for equal parts, the building area or the usable area (an
// empty area counts 0). The parts add up exactly: the amount in cents, the usage in units of its
// last decimal place (hundredths at least, millionths at most). Each part is first rounded down
// and the units left over go one each to the largest remainders, ties to the earlier room
// (SplitUnits). With no area at all, and for a method other than the three, every part is 0. No
// shares: nothing to do.
void AllocateShares(int style, double usage, double amount, RMeterposhares& shares);

// The shares of the reading shown on the public panel, in memory only: filled from a stored
// reading or from the meter's share rooms, allocated, and handed back for the save.
class TMeterposhareSet : public TYlClientDataSet {
  Q_OBJECT

 public:
  explicit TMeterposhareSet(QObject* owner = nullptr);
  static const TRecordDesc<RMeterposhare>& Desc();

  // Replaces every row by the shares in order; the first row becomes current.
  void SetRecords(const RMeterposhares& shares);
  // Every row in row order; the current row stays current.
  RMeterposhares GetRecords();
  // Shares the usage and amount among the rows (AllocateShares); the current row stays current.
  void Allocate(int style, double usage, double amount);
  // One row per share room of the meter, in the meter's order: a row of the same room is
  // overwritten, otherwise one is appended; names and areas are the room's current ones, the
  // parts 0 and the key 0 (a new share). The first row becomes current; the meter is remembered.
  void FillFromMeter(const RMeter& meter);
  // The meter last filled from (0 before any).
  int MeterId() const { return m_meterId; }

 protected:
  // Writes the shares into the rows from the first; rows beyond them are kept.
  void WriteRows(const RMeterposhares& shares);

 private:
  int m_meterId = 0;
};
