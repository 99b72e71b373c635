#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TDatabase;

// The check after a power cut or a crash: is the database whole, and do the money rules hold in
// what is stored? Only reads.
//
// The database: on the local file SQLite's full integrity check; on a server database the
// program's tables, the indexes (present and valid) and the constraints (validated) from the
// catalog, and one full read of every table. On both, the unique indexes that let a charge be paid
// once only must be there.
//
// The money: no charge (bill line, reading, share) paid by more than one receipt line; every
// receipt line pays exactly one charge that exists, and belongs to a receipt that exists; a
// receipt's charge total and late-fee total equal the sums of its lines in cents, and what was
// received covers what was due after the discount; no bill line without its bill.
class TIntegrityCheck {
 public:
  struct TFinding {
    QString Area;  // "数据库" or "金额"
    QString Text;  // one plain sentence
  };

  // One line per step as the work goes on ("检查数据库文件..."); may be empty.
  using TProgress = std::function<void(const QString& step)>;

  explicit TIntegrityCheck(TDatabase& db) : m_db(db) {}

  // Runs every check; answers the findings, none when all is well. A check that cannot run at all
  // (its statement fails) is a finding itself, with the driver's text written to the error log.
  QList<TFinding> Run(const TProgress& progress = {});

  // The names of the unique indexes that guard against paying a charge twice.
  static QStringList GuardIndexes();

 private:
  void CheckDatabase();
  void CheckPaidOnce();
  void CheckReceipts();
  void CheckBillLines();
  void Add(const QString& area, const QString& text);
  // Runs a statement that must work; false after recording it as a finding.
  bool Read(class TForwardReader& reader, const QString& sql, const QString& what);

  TDatabase& m_db;
  QList<TFinding> m_findings;
};
