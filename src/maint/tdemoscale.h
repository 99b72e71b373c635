#pragma once

#include <QDate>
#include <QString>
#include <functional>

// A large estate for benchmarks and trials, written fast. The demo estate's three communities with
// their buildings repeated scale times (about 400 rooms per unit of scale), owners and residents
// for most rooms, the demo's fee items, a water meter in most rooms, a stair-lighting meter per
// building shared by its rooms and a garden-water meter per community shared by its ground floors;
// then a year of bills (the management fee for every room, the lift fee in buildings with lifts,
// parking for the rooms with a space, quarterly refuse and the yearly cable fee), monthly readings
// with their shares, and receipts by the demo cashiers that pay about half of the charges (some
// late, with late fees; the recent months mostly open). At scale 50: about 20,000 rooms and
// 1,000,000 charges.
//
// Rows are the ones the program writes (same tables, columns, amounts through the program's own
// rules, document codes "FY"/"FK" + yymm + sequence), written by multi-row inserts in one
// transaction. Keys are max+1 as everywhere, so the program goes on adding records afterwards.
class TDemoScale {
 public:
  struct TOptions {
    int Scale = 1;
    // Above 0: this many buildings in each community instead (small trials and tests).
    int HousesPerCommunity = 0;
    // Billed months, the last one being the month before today's.
    int Months = 12;
    // The business clock's day when invalid.
    QDate Today;
  };

  struct TSummary {
    int Communities = 0;
    int Houses = 0;
    int Rooms = 0;
    int Owners = 0;
    int Residents = 0;
    int FareItems = 0;
    int Meters = 0;  // room and public
    int Bills = 0;
    qint64 BillLines = 0;
    qint64 Readings = 0;  // room and public
    qint64 RoomReadings = 0;
    qint64 Shares = 0;
    qint64 Receipts = 0;
    qint64 ReceiptLines = 0;  // the charges paid
    qint64 LateLines = 0;     // paid with a late fee

    // The charges of the three kinds: bill lines, readings of room meters and shares.
    qint64 Charges() const { return BillLines + RoomReadings + Shares; }
  };

  // One line of progress ("房屋 19800 间 ...") while the work runs.
  using TProgress = std::function<void(const QString& line)>;

  // Refuses, changing nothing, when the database holds rooms already. Everything is written in one
  // transaction: a failure leaves the database as it was. message says what was done or why
  // nothing was.
  static bool Fill(QString& message, const TOptions& options, TSummary* summary = nullptr,
                   const TProgress& progress = {});
};
