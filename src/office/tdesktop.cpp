/*
 * Reads and writes an operator's icon positions as "name=X,Y" lines in operator.Menus. FromText
 * parses the text into one item per requested name, and Load adds the Arranged place for names the
 * text does not list. ToText and Save write the items back in their order. DefaultText runs the
 * same parse and arrangement over the business icons alone.
 */
#include "office/tdesktop.h"

#include <QHash>
#include <QSet>

#include "data/tdatabase.h"
#include "data/trecordset.h"

void TDesktop::ReadPosition(const QString& value, int* x, int* y) {
  *x = DefaultX;
  *y = DefaultY;
  const QString v = value.trimmed();
  if (v.isEmpty() || v == QLatin1String("0,0")) return;
  const qsizetype comma = v.indexOf(u',');
  if (comma < 0) return;
  bool okX = false;
  bool okY = false;
  // Each half is trimmed before parsing, so " 120 , 40 " reads as 120,40.
  const int px = v.left(comma).trimmed().toInt(&okX);
  const int py = v.mid(comma + 1).trimmed().toInt(&okY);
  if (!okX || !okY) return;
  *x = px;
  *y = py;
}

RListItems TDesktop::FromText(const QStringList& names, const QString& text) {
  QHash<QString, QString> stored;
  for (const QString& line : text.split(QStringLiteral("\r\n"))) {
    const qsizetype eq = line.indexOf(u'=');
    // The first line of a name wins and a later duplicate is ignored; a line with no "=", or one
    // starting with "=", is skipped.
    if (eq > 0 && !stored.contains(line.left(eq))) stored.insert(line.left(eq), line.mid(eq + 1));
  }
  RListItems items;
  for (const QString& name : names) {
    RListItem item;
    item.Name = name;
    ReadPosition(stored.value(name), &item.X, &item.Y);
    items.append(item);
  }
  return items;
}

QString TDesktop::ToText(const RListItems& items) {
  QStringList lines;
  for (const RListItem& item : items)
    lines.append(QStringLiteral("%1=%2,%3").arg(item.Name).arg(item.X).arg(item.Y));
  return lines.join(QStringLiteral("\r\n"));
}

RListItems TDesktop::Load(const QStringList& names, const QString& loginId) {
  TRecordSet rs;
  rs.Open(QStringLiteral("select Menus from operator where LoginId=:LoginId"),
          {MakeParam("LoginId", loginId)});
  const QString text = rs.IsEmpty() ? QString() : rs.Fields(0).AsString();
  RListItems items = FromText(names, text);
  // An icon the stored text does not mention (every icon of a new operator) takes its place in the
  // tidy arrangement instead of the common corner, so that no two icons start on one spot.
  QSet<QString> stored;
  for (const QString& line : text.split(QStringLiteral("\r\n"))) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq > 0) stored.insert(line.left(eq));
  }
  // Arranged works on the whole list so that positions match by index; only the items missing from
  // the stored text take theirs.
  const RListItems arranged = Arranged(items);
  for (int i = 0; i < items.size(); ++i)
    if (!stored.contains(items.at(i).Name)) items[i] = arranged.at(i);
  return items;
}

void TDesktop::Save(const RListItems& items, const QString& loginId) {
  TheDatabase().Execute(QStringLiteral("update operator set Menus=:Menus where LoginId=:LoginId"),
                        {MakeParam("Menus", ToText(items)), MakeParam("LoginId", loginId)});
}

namespace {

// Bills and collection first, then readings and shares, then the statements.
const QList<QStringList>& ArrangedRows() {
  static const QList<QStringList> rows = {
      {QStringLiteral("FareBillAction1"), QStringLiteral("FareQueryAction1"),
       QStringLiteral("ReceiptAction1"), QStringLiteral("ReceiptListAction1")},
      {QStringLiteral("MeterposEditAction1"), QStringLiteral("MeterposQueryAction1"),
       QStringLiteral("MeterpoShareEditAction1"), QStringLiteral("MeterpoShareListAction1")},
      {QStringLiteral("FareNoticeAction1"), QStringLiteral("FareTotalAction1"),
       QStringLiteral("RecTotalAction1")},
  };
  return rows;
}

}  // namespace

QString TDesktop::DefaultText() {
  QStringList names;
  for (const QStringList& row : ArrangedRows()) names += row;
  // Parsing an empty text puts every name at 10,10, which Arranged then replaces, so the text
  // holds the rows' layout.
  return ToText(Arranged(FromText(names, QString())));
}

// Icons that belong to no row (the master data) follow in a row of their own.
RListItems TDesktop::Arranged(const RListItems& items, int step) {
  const QList<QStringList>& rows = ArrangedRows();
  RListItems out = items;
  int other = 0;
  for (RListItem& item : out) {
    int row = -1;
    int col = -1;
    for (int r = 0; r < rows.size() && row < 0; ++r) {
      col = rows.at(r).indexOf(item.Name);
      // The search stops at the first row that lists the name.
      if (col >= 0) row = r;
    }
    if (row < 0) {
      row = rows.size();
      // Example with step 112: the first icon in no row goes to row 3, column 0, which is 10,346;
      // the next one goes to 122,346.
      col = other++;
    }
    item.X = DefaultX + col * step;
    item.Y = DefaultY + row * step;
  }
  return out;
}
