#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>

#include "data/tdbparameter.h"

// How every table-bound record is saved, deleted, numbered and navigated. Record sets describe
// their statements once and call these; no set writes its own save loop.

// The statements of a single table whose integer key is chosen as max+1 before the insert.
struct TTableStatements {
  QString Table;
  QString Key = QStringLiteral("Id");
  QString InsertSql;  // names every column and the key last
  QString UpdateSql;  // by key
  QString DeleteSql;  // by key
};

// A column or table name as generated statements write it: bracketed, so that names the engines
// reserve (Note, Password) need no list; the dialect quotes it in the engine's way (PostgreSQL's
// folded lower case).
QString SqlColumnName(const QString& name);

// Fills the insert, update and delete of table.Table by table.Key from the stored columns: their
// names as SqlColumnName writes them, their ":Param" markers, and the "name=:Param" pairs the
// update sets. A guard condition, when given, is added to the update's and the delete's key.
void GenerateTableStatements(TTableStatements& table, const QStringList& columns, const QStringList& values,
                             const QStringList& sets, const QString& guard);

// Statements made once on first use (by the first caller, whatever the thread); a copy starts
// afresh, so a description copied while it is being built generates from its own columns.
class TMadeStatements {
 public:
  TMadeStatements() = default;
  TMadeStatements(const TMadeStatements&) {}
  TMadeStatements& operator=(const TMadeStatements&) { return *this; }
  template <class F>
  const TTableStatements& Get(F make) const {
    std::call_once(m_once, [&] { m_made = make(); });
    return m_made;
  }

 private:
  mutable std::once_flag m_once;
  mutable TTableStatements m_made;
};

// The next key of a table: its maximum plus one (1 for an empty table).
int NextKey(const QString& table, const QString& keyColumn = QStringLiteral("Id"));

// Key above 0: update; otherwise insert with max+1. True when exactly one row was affected; then
// key carries the row's key. Statement errors raise EDatabaseError ("message\r\nSQL"). A key
// taken by another workstation meanwhile is retried with a fresh key; when that keeps failing the
// error's text is one plain sentence and the details are in the error log.
bool SaveTableRecord(const TTableStatements& table, const TDBParameters& columns, int& key);
// True when exactly one row was deleted; guard binds the parameters of a guarded delete.
bool DeleteTableRecord(const TTableStatements& table, int key, const TDBParameters& guard = {});

// A master table with detail lines, saved in one transaction.
struct TDocumentStatements {
  QString MasterTable;
  QString MasterInsert;
  QString MasterUpdate;
  QString DetailTable;
  QString DetailKey = QStringLiteral("Id");
  QString LinkColumn;
  QString DetailInsert;
  QString DetailUpdate;
  // The master's delete by ":Id"; empty deletes by key alone. A guarded delete binds the guard's
  // parameters given to DeleteDocument.
  QString MasterDelete;
  // Master-step failure texts; empty texts leave the message empty.
  QString InsertFailText = QStringLiteral("主表insert未返回正确标识,原因未知.");
  QString UpdateFailText = QStringLiteral("主表update未返回正确标识,未知原因.");
};

// The record being saved, seen through callbacks so that every document type uses one save.
struct TDocumentBinding {
  int* MasterKey = nullptr;
  // The master's columns without its key; isNew tells the first save (code and making time).
  std::function<TDBParameters(bool isNew)> MasterParams;
  int LineCount = 0;
  std::function<int&(int line)> LineKey;
  // A line's columns without its key and link column.
  std::function<TDBParameters(int line)> LineParams;
  // Optional: the text for an update that affected no row (ownership and audit rules).
  std::function<QString()> UpdateFailMessage;
  // Optional: runs first inside the save's transaction, to lock and check what the save depends
  // on; it refuses by raising, and everything is rolled back.
  std::function<void()> Guard;
};

// Saves master and lines: new master gets max+1; stored lines missing from the document are
// deleted; new lines get consecutive keys after the detail table's max; kept lines are updated.
// On failure everything is rolled back, message says why, and the keys the call handed out are
// taken back (a later save cannot update a row another workstation inserted under them).
// Statement errors roll back and raise again. A save that loses a key or code to another
// workstation (the database refuses a duplicate) runs again from the start with fresh keys, and
// MasterParams(true) is asked again, so a new document takes the next code; when that keeps
// failing the error's text is one plain sentence that nothing was saved (details in the log).
bool SaveDocument(const TDocumentStatements& doc, TDocumentBinding& binding, QString* message = nullptr);

// Deletes detail lines by link column, then the master by key, in one transaction that is
// committed only when exactly one master row went; true then. Otherwise nothing is deleted.
// Statement errors roll back and raise EDatabaseError. guard, when given, runs first inside the
// transaction to lock and check what the delete depends on; it refuses by raising.
// guardParams are bound to doc.MasterDelete (the ownership condition of a document).
bool DeleteDocument(const TDocumentStatements& doc, int key, const std::function<void()>& guard = {},
                    const TDBParameters& guardParams = {});

// The next document code: prefix, yymm of the database server's clock, the month's sequence text
// ("FK13030003"). Raises EYlError when the highest code of the month has no sequence text.
QString NextCode(const QString& table, const QString& prefix);

// The sequence text of a month's n-th document (n >= 1): four digits up to 9999; beyond, "9999",
// one digit telling how many digits follow beyond five, and the number ("9999010000" for 10000,
// "99991123456" for 123456). Compared as text, the codes of a month keep their numeric order on
// every engine and collation, and the four-digit codes stay as they are. Empty beyond the
// longest form (fourteen digits).
QString DocumentSequenceText(qint64 n);
// The number of a sequence text in that form; 0 when the text is not one.
qint64 DocumentSequenceNumber(const QString& text);

// Neighbouring and latest keys of a document table; 0 when there is none.
int PriorId(const QString& table, int id);
int NextId(const QString& table, int id);
int LatestId(const QString& table);
