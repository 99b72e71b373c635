/*
 * Stores and restores a grid's column layout per key in syscols. ReadLines splits a layout text
 * into name and value pairs. Apply uses them to set the visibility, width and order of existing
 * columns, and Text writes the columns back in the same format. Load and Save move that text
 * through the shared record set.
 */
#include "office/tgridlayout.h"

#include <QRegularExpression>
#include <QStringList>

#include "data/tdatabase.h"
#include "data/trecordset.h"

namespace {

struct TLine {
  QString Name;  // empty for a line without "="
  QString Value;
};

// Lines as a string list reads a text: separated by CR LF, LF or CR; a final line break adds no
// empty line.
QVector<TLine> ReadLines(const QString& text) {
  static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
  QStringList raw = text.split(breaks);
  if (!raw.isEmpty() && raw.last().isEmpty()) raw.removeLast();
  QVector<TLine> lines;
  lines.reserve(raw.size());
  for (const QString& l : raw) {
    const int eq = l.indexOf(u'=');
    // A line without "=" gets an empty name, so it matches no column but still takes up a position
    // that Apply moves columns to.
    lines.append(eq < 0 ? TLine{QString(), QString()} : TLine{l.left(eq), l.mid(eq + 1)});
  }
  return lines;
}

// A decimal number with optional leading blanks and sign, nothing after it; false otherwise.
bool ReadWidth(const QString& s, int* width) {
  // No trailing blanks and no empty text are allowed: " 75" passes and "75 " fails.
  static const QRegularExpression number(QStringLiteral("^\\s*[+-]?[0-9]+$"));
  if (!number.match(s).hasMatch()) return false;
  bool ok = false;
  const int n = s.trimmed().toInt(&ok);
  // toInt rejects numbers beyond int range, and a negative width fails too.
  if (!ok || n < 0) return false;
  *width = n;
  return true;
}

}  // namespace

void TGridLayout::Apply(QVector<TLayoutColumn>& columns, const QString& text) {
  if (text.isEmpty()) return;
  const QVector<TLine> lines = ReadLines(text);
  static const QRegularExpression marks(QStringLiteral("true|false"),
                                        QRegularExpression::CaseInsensitiveOption);

  for (TLayoutColumn& column : columns) {
    const TLine* found = nullptr;
    for (const TLine& l : lines)
      if (!l.Name.isEmpty() && l.Name.compare(column.FieldName, Qt::CaseInsensitive) == 0) {
        found = &l;
        break;
      }
    if (!found) continue;
    column.Visible = found->Value.contains(QLatin1String("True"));
    QString rest = found->Value;
    // Example: "True75" becomes "75", giving width 75; "TRUE75" also gives 75 but hides the
    // column, because the visibility test is case-sensitive.
    rest.remove(marks);
    if (!ReadWidth(rest, &column.Width)) return;
  }

  // Example: columns A,B with lines "B=…","A=…": at i=1, A moves from 0 to 1, giving B,A; at i=0,
  // B is already at 0.
  for (int i = lines.size() - 1; i >= 0; --i) {
    const QString& name = lines.at(i).Name;
    if (name.isEmpty()) continue;
    int from = -1;
    for (int c = 0; c < columns.size(); ++c)
      if (columns.at(c).FieldName == name) {
        from = c;
        break;
      }
    if (from < 0) continue;
    if (i >= columns.size()) return;
    columns.move(from, i);
  }
}

QString TGridLayout::Text(const QVector<TLayoutColumn>& columns) {
  QString text;
  for (const TLayoutColumn& c : columns)
    text += c.FieldName + u'=' + (c.Visible ? QStringLiteral("True") : QStringLiteral("False")) +
            QString::number(c.Width) + QStringLiteral("\r\n");
  return text;
}

QString TGridLayout::Load(int key, bool* found) {
  TRecordSet& rs = SharedRecordSet();
  const int n =
      rs.Open(QStringLiteral("select F06 from syscols where F02=:KeyId"), {MakeParam("KeyId", key)});
  if (found) *found = n > 0;
  if (n <= 0) return {};
  return rs.Fields(0).AsString();
}

bool TGridLayout::Save(int key, const QString& text) {
  TRecordSet& rs = SharedRecordSet();
  TDatabase& db = TheDatabase();
  // Only exactly one existing row is updated; no row, or several, leads to an insert.
  if (rs.Open(QStringLiteral("select 1 from syscols where F02=:Id"), {MakeParam("Id", key)}) == 1)
    return db.ExecuteCount(QStringLiteral("update syscols set F06=:Value where F02=:KeyId"),
                           {MakeParam("Value", text), MakeParam("KeyId", key)}) == 1;
  return db.ExecuteCount(QStringLiteral("insert into syscols (F02,F06) values (:Id, :S)"),
                         {MakeParam("Id", key), MakeParam("S", text)}) == 1;
}
