/*
 * Reads and writes the numbered pick lists kept in table options, one row per key with its items
 * in comma text. The static calls work directly on single rows of the database. The set itself
 * holds the whole table ordered by key. SetCount grows the table by inserting rows into both the
 * database and the local copy, so that RecordCount keeps matching what was inserted.
 */
#include "office/tpicklistset.h"

#include "data/commatext.h"
#include "data/tdatabase.h"

QString TPickListSet::Title(int key) {
  switch (key) {
    case Constructype:
      return QStringLiteral("房屋结构");
    case Roomtype:
      return QStringLiteral("房间户型");
    case Orientation:
      return QStringLiteral("房屋朝向");
    case Inkind:
      return QStringLiteral("入住类型");
    case Paykind:
      return QStringLiteral("付款方式");
    case PayMethod:
      return QStringLiteral("收款方式");
    case Employee:
      return QStringLiteral("员工");
    default:
      return {};
  }
}

QStringList TPickListSet::DefaultPayMethods() {
  return {QStringLiteral("现金"), QStringLiteral("刷卡"),   QStringLiteral("转账"),
          QStringLiteral("微信"), QStringLiteral("支付宝"), QStringLiteral("其他")};
}

TPickListSet::TPickListSet(QObject* owner) : TRecordSet(owner) {
  AddField(TFieldKind::Integer, QStringLiteral("Key"), -1, true, QString());
  AddField(TFieldKind::WideText, QStringLiteral("Label"), -1, true, QString());
  AddField(TFieldKind::Memo, QStringLiteral("List"), -1, true, QString());
}

// Uses a record set of its own with the three fields declared, so the read never moves or reloads
// the rows this object holds. Two rows under one key also answer false, with text left empty.
bool TPickListSet::ReadList(int key, QString& text) {
  text.clear();
  TRecordSet rs;
  rs.AddField(TFieldKind::Integer, QStringLiteral("Key"), -1, true, QString());
  rs.AddField(TFieldKind::WideText, QStringLiteral("Label"), -1, true, QString());
  rs.AddField(TFieldKind::Memo, QStringLiteral("List"), -1, true, QString());
  const int n = rs.Open(QStringLiteral("select [Key], [Label], [List] from options where [Key]=:Key"),
                        {MakeParam(QStringLiteral("Key"), key)});
  if (n != 1) return false;
  text = rs.FieldByName(QStringLiteral("List")).AsString();
  return true;
}

// Tries the update first and inserts only when no row matched, so a list keeps its existing row
// and a missing row is created on its first write. The same three parameters serve both
// statements.
bool TPickListSet::WriteList(int key, const QString& text) {
  const TDBParameters params{MakeParam(QStringLiteral("Label"), QStringLiteral(" ")),
                             MakeParam(QStringLiteral("List"), text), MakeParam(QStringLiteral("Key"), key)};
  TDatabase& db = TheDatabase();
  if (db.ExecuteCount(QStringLiteral("update options set [Label]=:Label, [List]=:List where [Key]=:Key"),
                      params) == 1)
    return true;
  return db.ExecuteCount(
             QStringLiteral("insert into options([Label], [List], [Key])values(:Label, :List, :Key)"),
             params) == 1;
}

QStringList TPickListSet::ReadItems(int key) {
  QString text;
  // The answer of ReadList is ignored: a missing row or a failed read splits the empty text.
  ReadList(key, text);
  return SplitCommaText(text);
}

bool TPickListSet::WriteItems(int key, const QStringList& items) {
  return WriteList(key, JoinCommaText(items));
}

void TPickListSet::Open(bool force) {
  if (force || !Active()) TRecordSet::Open(QStringLiteral("select * from options order by [Key]"));
}

int TPickListSet::Count() {
  Open();
  return RecordCount();
}

// New keys continue from the table's maximum, not from the held count: with six rows keyed 0 to 5
// and n = 9, the loop inserts keys 6, 7 and 8.
void TPickListSet::SetCount(int n) {
  Open();
  if (!Active() || RecordCount() >= n) return;
  TRecordSet& rs = SharedRecordSet();
  rs.Open(QStringLiteral("select max([Key]) from options"));
  // When the maximum query opened no row, the keys start after 0.
  int key = rs.Active() && !rs.IsEmpty() ? rs.Fields(0).AsInteger() : 0;
  while (RecordCount() < n) {
    ++key;
    TheDatabase().Execute(
        QStringLiteral("insert into options([Key], List) values (:Key, :List)"),
        {MakeParam(QStringLiteral("Key"), key), MakeParam(QStringLiteral("List"), QVariant())});
    // The appended record mirrors the inserted row, so RecordCount grows by one per pass and the
    // loop ends at n.
    Append();
    FieldByName(QStringLiteral("Key")).SetValue(key);
    Post();
  }
}
