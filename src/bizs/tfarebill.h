#pragma once

#include <QObject>
#include <QSet>

#include "bizs/rfare.h"
#include "bizs/tfaredlset.h"
#include "objs/troomset.h"

// One fee bill in memory: its header (Master), its lines (Details) and the fee item it charges.
// Generates a new bill for a community, a building or every room, saves and deletes it under the
// ownership rules, audits it and steps through the stored bills.
class TFareBill : public QObject {
  Q_OBJECT

 public:
  explicit TFareBill(QObject* owner = nullptr);

  const RFareItem& Item() const { return m_item; }
  const RFare& Master() const { return m_master; }
  TFaredlSet* Details() { return m_details; }

  // An empty bill of fee item 1 without lines.
  void NewBill();
  // A new unsaved bill from the header the generation dialog made: one line per room selected
  // (each room once), starting the day after the room's latest period billed for the item.
  // With header.Period set every line starts on that month's first day instead, and a month that
  // any of the rooms is already billed for with the item is refused, naming the month and the bill.
  // Refused, with message, when the fee item does not exist or its cycle is below one month.
  bool Generate(const RFare& header, QString* message = nullptr);
  // The refusal of billing the month that starts on periodStart for the rooms (empty: every room)
  // with the fee item: "" when none of them has a line whose period overlaps the item's cycle from
  // that day, else a sentence naming the month and the bills that cover it.
  static QString BilledPeriodRefusal(const RFareItem& item, const QDate& periodStart, const QSet<int>& rooms);
  // "2027年01月" of the month that starts on periodStart.
  static QString PeriodText(const QDate& periodStart);
  // The month the generation offers for the fee item and the rooms of the community and building
  // (null: all): the first month after the latest period billed for any of them, this month when
  // none was billed. A latest period that ends inside a month makes the offer the month after.
  static QDate NextUnbilledPeriod(int fareId, const QVariant& communityId, const QVariant& houseId);
  // The title a bill made in the program gets: "2026年12月物业管理费".
  static QString DefaultTitle(const QDate& periodStart, const QString& itemName);
  // The bill's title as typed; stored with the next save.
  void SetTitle(const QString& title) { m_master.Title = title; }
  // Appends a line for the room, starting after its latest period: stored, or on screen.
  void AddRoomLine(const RRoom& room);

  // Stores header and lines in one transaction and loads the stored bill again. False with
  // message when the ownership rules, a paid line or a duplicate charge refuse it.
  bool Save(QString* message = nullptr);
  // Loads stored bill id; false (nothing changes) when there is none.
  bool Load(int id);
  // Deletes the bill and its lines; false with message when refused.
  bool Delete(QString* message = nullptr);
  // Audits the bill, or withdraws its audit (auditor only). Needs the audit right.
  bool ToggleAudit();

  static int PriorId(int id);
  static int NextId(int id);
  static bool LatestId(int& id);

 private:
  // Locks the bill's stored lines and answers the rooms of paid lines that lines (the bill as it
  // is to be stored; null: deleted) would change or remove.
  QStringList PaidLinesTouched(int billId, const RFaredls* lines);
  // Rooms of new lines that start on the same day as a stored line of the same item and room,
  // not counting stored lines of bill billId that the save removes.
  QStringList DuplicateStarts(int fareId, int billId, const RFaredls& lines);
  void SerialiseFareItem(int fareId);

  RFareItem m_item;
  RFare m_master;
  TFaredlSet* m_details;
};
