#include "data/recordconventions.h"

#include <QHash>
#include <QRandomGenerator>
#include <QThread>
#include <QVector>
#include <algorithm>
#include <functional>

#include "data/eylerror.h"
#include "data/tdatabase.h"
#include "data/terrorlog.h"
#include "data/trecordset.h"

namespace {

int ReadInteger(const QString& sql, const TDBParameters& params = {}) {
  TRecordSet& rs = SharedRecordSet();
  if (rs.Open(sql, params) < 0) throw EYlError(QStringLiteral("无法读取: ") + sql);
  return rs.IsEmpty() ? 0 : rs.Fields(0).AsInteger();
}

// Puts back the keys a failed save handed out, whatever way the save is left.
class TKeyRestore {
 public:
  explicit TKeyRestore(TDocumentBinding& b) : m_binding(b), m_master(*b.MasterKey) {
    for (int i = 0; i < b.LineCount; ++i) m_lines.append(b.LineKey(i));
  }
  ~TKeyRestore() {
    if (m_kept) return;
    *m_binding.MasterKey = m_master;
    for (int i = 0; i < m_lines.size(); ++i) m_binding.LineKey(i) = m_lines.at(i);
  }
  void Keep() { m_kept = true; }

 private:
  TDocumentBinding& m_binding;
  int m_master;
  QVector<int> m_lines;
  bool m_kept = false;
};

bool SaveDocumentOnce(const TDocumentStatements& doc, TDocumentBinding& b, QString* message);

// What the office calls a row of a table, for the message of a save that could not be made.
QString TableCaption(const QString& table) {
  static const QHash<QString, QString> names = {
      {QStringLiteral("community"), QStringLiteral("小区")},
      {QStringLiteral("houses"), QStringLiteral("楼幢")},
      {QStringLiteral("rooms"), QStringLiteral("房间")},
      {QStringLiteral("sales"), QStringLiteral("业主资料")},
      {QStringLiteral("checkins"), QStringLiteral("住户资料")},
      {QStringLiteral("fareitems"), QStringLiteral("收费项目")},
      {QStringLiteral("meters"), QStringLiteral("表计")},
      {QStringLiteral("farebill"), QStringLiteral("收费单")},
      {QStringLiteral("meterpos"), QStringLiteral("抄表记录")},
      {QStringLiteral("receipt"), QStringLiteral("收款单")},
  };
  return names.value(table.toLower(), QStringLiteral("这条记录"));
}

// Runs a save that hands out max+1 keys and document codes. When another workstation took the
// same key or code first (the database refused the row as a duplicate, or the server broke a
// lock conflict), the whole save runs again with fresh keys after a short, growing pause. A local
// file that stayed locked past the busy time-out is not tried again: that wait was long already.
// When the save still fails, the caller gets one plain sentence saying what was not saved and
// that nothing was; the driver's text and the SQL go to the error log. Inside a caller's own
// transaction nothing is retried: that transaction is lost and the caller decides.
void RetryOnConflict(const QString& what, const std::function<void()>& save) {
  // Four workstations saving flat out on one server lose up to a handful of races in a row.
  constexpr int Attempts = 10;
  TDatabase& db = TheDatabase();
  const bool nested = db.InTransaction();
  for (int attempt = 1;; ++attempt) {
    try {
      save();
      return;
    } catch (const EDatabaseError& e) {
      if (nested || !e.IsConflict()) throw;
      const bool lockedFile = e.Failure() == TDbFailure::Busy && db.Engine() == TSqlEngine::SQLite;
      if (!lockedFile && attempt < Attempts) {
        QThread::msleep(static_cast<unsigned long>(QRandomGenerator::global()->bounded(10, 40) * attempt));
        continue;
      }
      LogError(QStringLiteral("%1没有保存(第 %2 次尝试)").arg(what).arg(attempt), e.Message());
      const QString reason = lockedFile ? QStringLiteral("数据库文件一直被其他程序占用, 等待超时")
                                        : QStringLiteral("其他工作站同时在保存, 编号反复冲突");
      throw EDatabaseError(
          QStringLiteral("%1没有保存: %2.\r\n这次的内容都没有保存, 请稍后再保存一次.").arg(what, reason),
          e.NativeCode(), e.Failure());
    }
  }
}

}  // namespace

QString SqlColumnName(const QString& name) {
  return u'[' + name + u']';
}

void GenerateTableStatements(TTableStatements& t, const QStringList& columns, const QStringList& values,
                             const QStringList& sets, const QString& guard) {
  // Only the program's own names go into the text: table and column names from the record
  // descriptions, and the guard, a condition those descriptions write in code with ":Name" markers
  // (never typed text). Every value is a bound parameter.
  const QString table = SqlColumnName(t.Table);
  const QString key = SqlColumnName(t.Key);
  const QString byKey = QStringLiteral(" where %1=:%2").arg(key, t.Key) +
                        (guard.isEmpty() ? QString() : QStringLiteral(" and (%1)").arg(guard));
  t.InsertSql = QStringLiteral("insert into %1(%2)values(%3)")
                    .arg(table, QStringList(columns + QStringList{key}).join(QStringLiteral(", ")),
                         QStringList(values + QStringList{u':' + t.Key}).join(QStringLiteral(", ")));
  // A table whose every column is written by the insert alone still takes an update: the key is
  // set to itself, which locks the row and tells whether it (and the guard) is still there.
  const QString set = sets.isEmpty() ? QStringLiteral("%1=%1").arg(key) : sets.join(QStringLiteral(", "));
  t.UpdateSql = QStringLiteral("update %1 set %2").arg(table, set) + byKey;
  t.DeleteSql = QStringLiteral("delete from %1").arg(table) + byKey;
}

int NextKey(const QString& table, const QString& keyColumn) {
  return ReadInteger(QStringLiteral("select max(%1) from %2").arg(keyColumn, table)) + 1;
}

bool SaveTableRecord(const TTableStatements& table, const TDBParameters& columns, int& key) {
  const bool isNew = key <= 0;
  int n = 0;
  int newKey = key;
  RetryOnConflict(TableCaption(table.Table), [&] {
    TDBParameters params = columns;
    newKey = isNew ? NextKey(table.Table, table.Key) : key;
    params.append(MakeParam(table.Key, newKey));
    n = TheDatabase().ExecuteCount(isNew ? table.InsertSql : table.UpdateSql, params);
  });
  if (n != 1) return false;
  key = newKey;
  return true;
}

bool DeleteTableRecord(const TTableStatements& table, int key, const TDBParameters& guard) {
  TDBParameters params{MakeParam(table.Key, key)};
  params += guard;
  return TheDatabase().ExecuteCount(table.DeleteSql, params) == 1;
}

bool SaveDocument(const TDocumentStatements& doc, TDocumentBinding& b, QString* message) {
  bool saved = false;
  RetryOnConflict(TableCaption(doc.MasterTable), [&] { saved = SaveDocumentOnce(doc, b, message); });
  return saved;
}

namespace {

bool SaveDocumentOnce(const TDocumentStatements& doc, TDocumentBinding& b, QString* message) {
  QString dummy;
  QString& msg = message ? *message : dummy;
  msg.clear();
  TDatabase& db = TheDatabase();
  TKeyRestore restore(b);
  TTransaction tx(db);
  if (db.Engine() == TSqlEngine::PostgreSQL) {
    // Saves of one kind of document take turns on the server, as they do on the local file (whose
    // write lock each transaction takes at its start): keys and codes read as max+1 inside the
    // turn stay free until the commit, so workstations of this program do not keep losing races
    // to each other. The lock ends with the transaction.
    db.Execute(QStringLiteral("select pg_advisory_xact_lock(hashtext(:Kind))"),
               {MakeParam("Kind", doc.MasterTable.toLower())});
  }
  if (b.Guard) b.Guard();

  // Master step
  const bool isNew = *b.MasterKey == 0;
  TDBParameters master = b.MasterParams(isNew);
  const int masterKey = isNew ? NextKey(doc.MasterTable) : *b.MasterKey;
  master.append(MakeParam(QStringLiteral("Id"), masterKey));
  if (db.ExecuteCount(isNew ? doc.MasterInsert : doc.MasterUpdate, master) != 1) {
    if (isNew)
      msg = doc.InsertFailText;
    else
      msg = b.UpdateFailMessage ? b.UpdateFailMessage() : doc.UpdateFailText;
    return false;
  }
  *b.MasterKey = masterKey;

  // Detail step: first remove stored lines that are no longer in the document. Keys of new lines
  // (below 1) match nothing; with no lines the list -1, -2 removes every stored line. The keys are
  // bound, each once, so that saves of documents of similar size share one prepared statement.
  QVector<int> keys;
  if (b.LineCount == 0) {
    keys = {-1, -2};
  } else {
    for (int i = 0; i < b.LineCount; ++i) keys.append(b.LineKey(i));
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  }
  TDBParameters kept{MakeParam(QStringLiteral("MastKey"), masterKey)};
  const QString list = BindList(QStringLiteral("Kept"), keys, &kept);
  db.Execute(QStringLiteral("delete from %1 where %2=:MastKey and %3 not in %4")
                 .arg(doc.DetailTable, doc.LinkColumn, doc.DetailKey, list),
             kept);

  // New lines take consecutive keys after the largest one, read once: another workstation's rows
  // are no more visible to a second read inside this transaction than to the first, and a key it
  // takes meanwhile makes the insert fail and the whole save run again.
  int nextLineKey = 0;
  for (int i = 0; i < b.LineCount; ++i) {
    int& lineKey = b.LineKey(i);
    const bool newLine = lineKey < 1;
    if (newLine && nextLineKey == 0) nextLineKey = NextKey(doc.DetailTable, doc.DetailKey);
    const int key = newLine ? nextLineKey++ : lineKey;
    TDBParameters line = b.LineParams(i);
    line.append(MakeParam(doc.LinkColumn, masterKey));
    line.append(MakeParam(doc.DetailKey, key));
    if (db.ExecuteCount(newLine ? doc.DetailInsert : doc.DetailUpdate, line) != 1) {
      msg = doc.InsertFailText;
      return false;
    }
    lineKey = key;
  }

  tx.Commit();
  restore.Keep();
  return true;
}

}  // namespace

bool DeleteDocument(const TDocumentStatements& doc, int key, const std::function<void()>& guard,
                    const TDBParameters& guardParams) {
  // Lines and master go together or not at all: a master left without its lines (a receipt whose
  // charges then look unpaid while its amount still counts) is worse than a refused delete.
  TDatabase& db = TheDatabase();
  TTransaction tx(db);
  if (guard) guard();
  db.Execute(QStringLiteral("delete from %1 where %2=:%2").arg(doc.DetailTable, doc.LinkColumn),
             {MakeParam(doc.LinkColumn, key)});
  TDBParameters master{MakeParam("Id", key)};
  master += guardParams;
  const QString sql = doc.MasterDelete.isEmpty()
                          ? QStringLiteral("delete from %1 where Id=:Id").arg(doc.MasterTable)
                          : doc.MasterDelete;
  if (db.ExecuteCount(sql, master) != 1) return false;
  tx.Commit();
  return true;
}

namespace {

// The extended form: "9999", a digit d, then d + 5 digits of the number itself.
constexpr int ShortDigits = 4;
constexpr qint64 ShortLast = 9999;
constexpr int LongestDigits = 14;
const QString LongMark = QStringLiteral("9999");

}  // namespace

QString DocumentSequenceText(qint64 n) {
  if (n < 1) return {};
  if (n <= ShortLast) return QStringLiteral("%1").arg(n, ShortDigits, 10, QLatin1Char('0'));
  const QString digits = QString::number(n);
  if (digits.size() > LongestDigits) return {};
  return LongMark + QString::number(digits.size() - (ShortDigits + 1)) + digits;
}

qint64 DocumentSequenceNumber(const QString& text) {
  auto allDigits = [](QStringView s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  };
  if (!allDigits(text)) return 0;
  if (text.size() == ShortDigits) return text.toLongLong();
  // Only the form DocumentSequenceText writes counts: a number of exactly the announced length
  // with no leading zero, above 9999. Anything else would not sort where its number belongs.
  if (text.size() < ShortDigits + 1 + ShortDigits + 1 || !text.startsWith(LongMark)) return 0;
  const QStringView digits = QStringView(text).mid(ShortDigits + 1);
  if (digits.size() != text.at(ShortDigits).digitValue() + ShortDigits + 1 || digits.front() == u'0')
    return 0;
  return digits.toLongLong();
}

QString NextCode(const QString& table, const QString& prefix) {
  // The month comes from the server's clock for both the search and the code, so workstations
  // whose clocks differ from the server's continue one sequence.
  const QString month = TheDatabase().ServerNow().toString(QStringLiteral("yyMM"));
  TRecordSet& rs = SharedRecordSet();
  // The month's codes lie between the bare prefix and its last possible code in every collation,
  // a range the unique index on the code answers at once; the pattern alone (case-insensitive,
  // as the office's database compared texts) would read every document of the table.
  const QString stem = prefix + month;
  const QString sql =
      QStringLiteral("select max(Code) from %1 where Code>=:Low and Code<=:High and Code like :Stem")
          .arg(table);
  const QString highest = LongMark + QString::number(9) + QString(LongestDigits, u'9');
  if (rs.Open(sql, {MakeParam(QStringLiteral("Low"), stem), MakeParam(QStringLiteral("High"), stem + highest),
                    MakeParam(QStringLiteral("Stem"), stem + u'%')}) < 0)
    throw EYlError(QStringLiteral("无法读取单据编号"));
  const QString last = rs.IsEmpty() ? QString() : rs.Fields(0).AsString();
  qint64 sequence = 1;
  if (!last.isEmpty()) {
    const QString text = last.mid(stem.size());
    const qint64 number = DocumentSequenceNumber(text);
    if (number < 1) throw EYlError(QStringLiteral("'%1' 不是有效的整数值").arg(text));
    sequence = number + 1;
  }
  const QString text = DocumentSequenceText(sequence);
  if (text.isEmpty()) throw EYlError(QStringLiteral("本月的单据编号已用完(%1%2)").arg(prefix, month));
  return stem + text;
}

int PriorId(const QString& table, int id) {
  return ReadInteger(QStringLiteral("select max(Id) from %1 where Id<:Id").arg(table), {MakeParam("Id", id)});
}

int NextId(const QString& table, int id) {
  return ReadInteger(QStringLiteral("select min(Id) from %1 where Id>:Id").arg(table), {MakeParam("Id", id)});
}

int LatestId(const QString& table) {
  return ReadInteger(QStringLiteral("select max(Id) from %1").arg(table));
}
