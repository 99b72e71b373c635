#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include "data/tqueryset.h"
#include "data/trecorddesc.h"
#include "data/ttableset.h"

// One tier of a fee item's price (区间价格): usage from PosA to PosB, both inclusive, costs Price
// per unit. An empty bound is open.
struct RFarePrice {
  int Id = 0;  // 0 or less: not stored yet
  int ItemId = 0;
  QVariant PosA;
  QVariant PosB;
  QVariant Price;

  bool operator==(const RFarePrice&) const = default;
};
using RFarePrices = QVector<RFarePrice>;

// One fee item (费用项目). KindId is the charging method: 2 metered, 3 price times building area,
// 4 price times usable area, 5 price typed per bill line, any other a fixed price per room.
struct RFareItem {
  int Id = 0;  // 0: not stored yet
  QString Name;
  int KindId = 0;
  QString KindName;  // read only: the method's name
  QVariant Price;
  int Periods = 0;    // charging cycle in months
  QVariant FineRate;  // daily late-fee rate, a fraction from 0 to 1; null or 0 charges none
  QString Notes;
  RFarePrices Prices;  // the tiers, in stored (key) order

  bool operator==(const RFareItem&) const = default;
};

// Charging methods (fareitems.KindId). Metered items take their charges from meter readings.
namespace FareKinds {
constexpr int Fixed = 1;
constexpr int Metered = 2;
constexpr int BuildArea = 3;
constexpr int UseArea = 4;
constexpr int TypedPrice = 5;
}  // namespace FareKinds

// The unit price of a usage: the price of the first tier, in the item's order, whose bounds
// hold the usage (an empty bound is open); the item's own price when no tier does. The whole
// usage is charged at that one price. Null prices count as 0.
double TierPrice(const RFareItem& item, double usage);

// Why the item cannot be stored, or an empty text: a charging cycle below one month (bill periods
// would end before they start) or a late-fee rate outside 0 to 1 (the rate is a daily fraction,
// shown to people as a percentage from 0 to 100).
QString FareItemRefusal(const RFareItem& item);
// The daily late-fee rate as people read it, a percentage (0.05 for a stored 0.0005), and back.
// Both are taken to 12 significant digits, so that what is typed comes back as typed.
double FineRatePercent(double fraction);
double FineRateFraction(double percent);

// Table fareitems joined to the charging method's name, as a list's local copy in key order.
// The item is a document with its tiers: reading the current row reads the item afresh with its
// tiers, saving stores both in one transaction.
class TFareItemSet : public TTableSet<TFareItemSet, RFareItem, TQuerySet> {
  Q_OBJECT

 public:
  static constexpr const char* SqlTemplate =
      "select m.*, k.Name as KindName from (fareitems m left join farekinds k on k.Id=m.KindId)  %where  "
      "order by m.Id";

  using TTableSet::TTableSet;
  static const TRecordDesc<RFareItem>& Desc();
  static const TRecordDesc<RFarePrice>& TierDesc();

  // The statement of Open: a filter above 0 keeps only metered items, below 0 every other item,
  // 0 keeps all.
  static QString SqlForFilter(int filter);
  // Answers the row count, or -1 after the SQL error box.
  int Open(int filter = 0);

  TField IdFld() { return FieldByName(QStringLiteral("Id")); }
  TField NameFld() { return FieldByName(QStringLiteral("Name")); }
  TField KindNameFld() { return FieldByName(QStringLiteral("KindName")); }
  TField NotesFld() { return FieldByName(QStringLiteral("Notes")); }

  // The current row's item read afresh with its tiers (LoadDocument of the row's key); an empty
  // item when there is no row. LoadRecord reads the row's own fields only; SetAsData and
  // StoreRecord write the item's own fields (not its tiers) into the current row.
  RFareItem AsData();

  // Fills r with the item of that key and its tiers in key order. False (r empty) when there is
  // no such item.
  static bool LoadDocument(int id, RFareItem& r);
  // Stores the item and its tiers in one transaction; new item and tiers get max+1 keys. Tiers no
  // longer listed are deleted. A refused item (FareItemRefusal) raises EYlError before anything is
  // written; statement errors roll back and raise. False with message when a row went missing;
  // the keys handed out are then taken back.
  static bool SaveDocument(RFareItem& r, QString* message = nullptr);
  // The save of the list's save handler: SaveDocument.
  static bool SaveRecord(RFareItem& r) { return SaveDocument(r); }
  // Deletes the item and its tiers in one transaction; true when the item row went. Meters, bills
  // and readings of the item keep its key.
  static bool DeleteRecord(int id);
  // Fee items and their tiers are changed only by an operator with the right to edit fee items;
  // otherwise the refusal is raised as EYlError.
  static void RequireEditRight();
};
