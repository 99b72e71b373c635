#pragma once

#include "data/tylclientdataset.h"
#include "objs/tfareitemset.h"

// The tiers of one fee item as the tier grid shows them: an in-memory table that nothing loads
// from or writes to the database by itself. The rows' order is the order in which the tiers are
// handed back, saved and matched.
class TFarePriceSet : public TYlClientDataSet {
  Q_OBJECT

 public:
  explicit TFarePriceSet(QObject* owner = nullptr);

  TField IdFld() { return FieldByName(QStringLiteral("Id")); }

  // The current row as a tier; an empty tier when there is none.
  RFarePrice AsData();
  // Writes the tier into the current row (appends one to an empty table).
  void SetAsData(const RFarePrice& p);
  // Appends the tier as a new last row and makes it current.
  void AppendData(const RFarePrice& p);
  // Every row from first to last; the current row stays where it was.
  RFarePrices AsDatas();
  // Replaces every row by the tiers in list order; the first row is current.
  void SetAsDatas(const RFarePrices& prices);

 private:
  void Store(const RFarePrice& p);
  RFarePrice Load(int row) const;
};
