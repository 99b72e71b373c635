/*
 * Sums charges into per-row and total buckets and publishes them as the nine collection columns.
 * Fill takes the rows from the derived table and lets ReadCharges feed every charge to AddCharge,
 * which finds the row and the bucket. Fill then puts added rows after the listed ones and appends
 * the total row. Each bucket keeps four cent sums and a touched mark for each, so untouched cells
 * stay null.
 */
#include "tots/trecset.h"

#include <algorithm>

namespace {

// The parts of TSums.
enum { Received1, Unpaid1, Received0, Unpaid0 };

}  // namespace

TRecSet::TRecSet(QObject* owner) : TStatSet(new TRecWhere, owner) {}

const QStringList& TRecSet::AmountNames() {
  static const QStringList names{"Shlfund1", "Recfund1", "Unfund1",  "Shlfund0", "Recfund0",
                                 "Unfund0",  "Shlfundt", "Recfundt", "Unfundt"};
  return names;
}

void TRecSet::DeclareColumns() {
  Declare(Columns());
}

// Names and titles go in step: i / 3 picks the month group and i % 3 the kind, so i = 4 gives
// Recfund0 titled 往月费用|已收.
QVector<TFieldDef> TRecSet::Columns() const {
  QVector<TFieldDef> columns = RowColumns();
  const char* upper[] = {"本月费用", "往月费用", "合计"};
  const char* lower[] = {"应收", "已收", "未收"};
  for (int i = 0; i < AmountNames().size(); ++i)
    columns.append(Column(TFieldKind::Float, AmountNames().at(i), true,
                          QString::fromUtf8(upper[i / 3]) + u'|' + QString::fromUtf8(lower[i % 3])));
  return columns;
}

int TRecSet::AddRow(const QVector<QVariant>& row) {
  const int index = int(m_rows.size());
  m_rows.append(row);
  m_sums.emplace_back();
  const int key = row.at(0).toInt();
  // Only the first row of a positive key is found again; keys of 0 and below are never looked up,
  // so such rows are reached only through the index UnlistedRow returns.
  if (key > 0 && !m_rowOf.contains(key)) m_rowOf.insert(key, index);
  return index;
}

void TRecSet::Add(TSums& sums, int part, qint64 cents) {
  sums.Cents[part] += cents;
  sums.Touched[part] = 1;
}

void TRecSet::AddCharge(const TCharge& charge) {
  if (!m_haveLast || charge.Key != m_lastKey) {
    // Key 0 is the total row's: never matched, so such a charge is counted once at most.
    int row = charge.Key > 0 ? m_rowOf.value(charge.Key, -1) : -1;
    // The result, even -1, is cached for the run of this key, so a skipped key costs one lookup
    // and then returns early below.
    if (row < 0) row = UnlistedRow(charge.Key);
    m_lastKey = charge.Key;
    m_lastRow = row;
    m_haveLast = true;
  }
  if (m_lastRow < 0) return;
  const int part =
      charge.ThisMonth ? (charge.Paid ? Received1 : Unpaid1) : (charge.Paid ? Received0 : Unpaid0);
  Add(m_sums[m_lastRow], part, charge.Cents);
  Add(m_total, part, charge.Cents);
}

void TRecSet::PutAmounts(const TSums& s, QVector<QVariant>& row) {
  const auto& c = s.Cents;
  const auto& t = s.Touched;
  auto put = [&row](bool touched, qint64 cents) { row.append(touched ? Amount(cents) : QVariant()); };
  // Receivable is received plus outstanding and shows once either part was touched; e.g. 300 cents
  // received and nothing outstanding this month give receivable and received of 300 cents and
  // outstanding null.
  put(t[Received1] || t[Unpaid1], c[Received1] + c[Unpaid1]);
  put(t[Received1], c[Received1]);
  put(t[Unpaid1], c[Unpaid1]);
  put(t[Received0] || t[Unpaid0], c[Received0] + c[Unpaid0]);
  put(t[Received0], c[Received0]);
  put(t[Unpaid0], c[Unpaid0]);
  put(t[Received1] || t[Unpaid1] || t[Received0] || t[Unpaid0],
      c[Received1] + c[Unpaid1] + c[Received0] + c[Unpaid0]);
  put(t[Received1] || t[Received0], c[Received1] + c[Received0]);
  put(t[Unpaid1] || t[Unpaid0], c[Unpaid1] + c[Unpaid0]);
}

bool TRecSet::Fill() {
  m_rows.clear();
  m_sums.clear();
  m_rowOf.clear();
  m_total = {};
  m_haveLast = false;

  QVector<QVector<QVariant>> rows;
  // ReadRows here plus one step per charge kind in ReadCharges make the four steps of StepCount.
  if (!ReadRows(rows) || !Step()) return false;
  for (const QVector<QVariant>& row : rows) AddRow(row);
  const int listed = int(m_rows.size());
  if (!ReadCharges()) return false;

  // Rows a table added for unlisted keys follow the listed ones: ascending keys, then those of
  // keys 0 and below.
  QVector<int> order(m_rows.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin() + listed, order.end(), [this](int a, int b) {
    const int ka = m_rows.at(a).at(0).toInt(), kb = m_rows.at(b).at(0).toInt();
    // Positive keys come first in ascending order, the rest in descending order, so added keys 9,
    // -1 and 5 end up as 5, 9, -1.
    if ((ka > 0) != (kb > 0)) return ka > 0;
    return ka > 0 ? ka < kb : ka > kb;
  });

  const QVector<TFieldDef> columns = Columns();
  const int width = int(RowColumns().size());
  QVector<QVector<QVariant>> out;
  out.reserve(order.size() + 1);
  for (int i : order) {
    QVector<QVariant> row = std::move(m_rows[i]);
    row.reserve(columns.size());
    PutAmounts(m_sums[i], row);
    out.append(std::move(row));
  }
  QVector<QVariant> total(width);
  // Key 0 marks the total row; its other text columns stay null.
  total[0] = 0;
  total[NameColumn()] = QStringLiteral("合计");
  PutAmounts(m_total, total);
  out.append(std::move(total));
  // The moved-out rows are empty now; clearing frees the containers until the next fill.
  m_rows.clear();
  m_sums.clear();
  Publish(columns, std::move(out));
  return true;
}
