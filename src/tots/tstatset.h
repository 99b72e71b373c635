#pragma once

#include <QDateTime>
#include <functional>

#include "data/tylclientdataset.h"
#include "tots/tstatwhere.h"

class TForwardReader;

// The base of the statistics tables (fee summary, collection analysis): an in-memory table that
// Compute empties and fills again from every charge of the database under the filter.
//
// A charge is a fee bill line, a reading of a room's meter or a room's share of a public meter's
// reading; it is paid while a receipt line points at it. The charges are read one at a time on a
// forward-only cursor and added in whole cents (each charge's amount through MoneyCents), so a
// total row is the exact sum of the rows above it. Rows are matched to charges through a hash
// of their keys; only keys above 0 are listed, the total row (key 0) is never matched, and a
// charge without a listed row is counted nowhere.
//
// The rows are published with one bulk set when the work is done: the table never shows a partly
// summed state, and its display updates are resumed however the compute ends. The table's local
// filter and sort act on what is shown only; the computation never looks at them.
class TStatSet : public TYlClientDataSet {
  Q_OBJECT

 public:
  // Called at the start, after each step and every ProgressEvery charges read; answering false
  // stops the compute.
  using TStatProgress = std::function<bool(int done, int total)>;
  static constexpr int ProgressEvery = 8192;

  // Empties the table and fills it again. Answers false when a query failed or progress answered
  // false: the table is then empty (never partly summed); a failure is written to the error log
  // and ErrorText holds the plain sentence the screen shows.
  virtual bool Compute(const TStatProgress& progress = {});

  TStatWhere* StatWhere() { return m_where; }
  // After a Compute that answered false: whether the user stopped it, or what went wrong.
  bool Stopped() const { return m_stopped; }
  const QString& ErrorText() const { return m_errorText; }
  // Whether the last Compute finished; a table that never computed has no rows.
  bool Computed() const { return m_computed; }

  // The statements Compute runs under the current filter, with their values: the list of rows,
  // then the charges (bill lines, readings, shares); "this month" taken from the business clock
  // now. Each charge statement selects the row's key, then the fee item (fee summary) or the paid
  // mark and the this-month flag (collection analysis), then the amount.
  struct TStatement {
    QString Sql;
    TDBParameters Params;
  };
  virtual TStatement RowStatement() = 0;
  QList<TStatement> ChargeStatements();

 protected:
  TStatSet(TStatWhere* where, QObject* owner);

  // One charge as read: the key of its row, its fee item (0 when it has none), whether it is
  // paid, whether it falls in the current month, and its amount in cents.
  struct TCharge {
    int Key = 0;
    int Item = 0;
    bool Paid = false;
    bool ThisMonth = false;
    qint64 Cents = 0;
  };

  // The key of a table's rows, and what else its compute reads of each charge.
  enum class TKey { Room, House, Item };
  struct TChargeRead {
    TKey Key = TKey::Room;
    bool Item = false;    // reads each charge's fee item
    bool Flags = false;   // reads paid and this-month flags
    bool Payif = false;   // applies the Payif filter (TSumWhere)
    bool ItemId = false;  // applies the ItemId filter (TRecWhere)
    bool Place = false;   // applies CommunityId and HouseId through the charge's room
  };

  // What the table reads of the charges.
  virtual TChargeRead ChargeRead() const = 0;

  // The work of one compute: the steps it reports, then Fill, which lists the rows, reads the
  // charges and publishes. Fill answers false when a step failed or was stopped (Fail / Step).
  virtual int StepCount() const = 0;
  virtual bool Fill() = 0;
  // The table's name in the error log and in ErrorText ("费用汇总表").
  virtual QString Title() const = 0;
  virtual void AddCharge(const TCharge& charge) = 0;

  // One step done; false when the user stopped.
  bool Step();
  // Logs a failure (what was being done, the driver's text and the statement) and answers false.
  bool Fail(const QString& what, const QString& detail, const QString& sql);
  // Runs a statement and hands each row to row; false after a failure (logged) or a stop.
  bool ReadEach(const QString& what, const QString& sql, const TDBParameters& params,
                const std::function<void(const TForwardReader&)>& row);
  // Reads the charges of the three kinds as ChargeRead says, each handed to AddCharge. Three
  // steps.
  bool ReadCharges();
  // The fee items of the database by Id (or by kind, then Id), for columns or rows.
  bool ReadFareItems(QVector<QPair<int, QString>>& items, bool byKind);

  // Declares the columns and opens the empty table (for the constructors).
  void Declare(const QVector<TFieldDef>& columns);
  // Puts columns in place (kept as they are when the same names come again, so that the screen's
  // filter and sort stay) and publishes rows at once.
  void Publish(const QVector<TFieldDef>& columns, QVector<QVector<QVariant>>&& rows);
  static TFieldDef Column(TFieldKind kind, const QString& name, bool visible, const QString& caption,
                          int size = -1);
  // Cents as the amount a cell holds.
  static QVariant Amount(qint64 cents) { return double(cents) / 100.0; }

  // The room list of the per-room tables: RoomId and the six texts, one row per room with its
  // latest resident, under CommunityId and HouseId.
  TStatement RoomStatement();
  bool ReadRooms(QVector<QVector<QVariant>>& rows);
  static QVector<TFieldDef> RoomColumns();

  // The caption of the column or row of a fee item no longer in the list, and of charges
  // without a fee item.
  static QString DeletedItemCaption(int itemId);
  static QString NoItemCaption();

 private:
  // The statement of one kind of charge (0 bill lines, 1 readings, 2 shares); the columns' places
  // of the fee item and the flags, -1 when not selected.
  TStatement ChargeStatement(int kind, int* itemAt, int* flagsAt, int* fundAt);
  void TakeMonth();

  TStatWhere* m_where;
  TStatProgress m_progress;
  int m_done = 0;
  bool m_stopped = false;
  bool m_computed = false;
  QString m_errorText;
  QDateTime m_monthStart;  // the current month, read once per compute
  QDateTime m_nextMonthStart;
};
