#include "tots/tfaresum.h"

#include <algorithm>

#include "data/eylerror.h"
#include "data/tdatabase.h"
#include "data/tforwardreader.h"

TFareSum::TFareSum(QObject* owner) : TStatSet(new TSumWhere, owner) {}

void TFareSum::DeclareColumns() {
  QVector<QPair<int, QString>> items;
  // Without a readable database the table starts with its row columns only; the first compute
  // says what went wrong.
  try {
    TForwardReader r(TheDatabase());
    if (r.Open(QStringLiteral("select Id, Name from fareitems order by Id")))
      while (r.Next()) items.append({r.Value(0).toInt(), r.Value(1).toString()});
    if (r.Failed()) items.clear();
  } catch (const EYlError&) {
    items.clear();
  }
  Declare(Columns(items, nullptr));
}

// The columns for the fee items of the database and the sums gathered; sumOf (when given)
// receives, per amount column, the index into m_sums or -1 for a column without charges.
QVector<TFieldDef> TFareSum::Columns(const QVector<QPair<int, QString>>& items, QVector<int>* sumOf) const {
  QVector<TFieldDef> columns = RowColumns();
  QList<int> listed;
  for (const auto& [id, name] : items) {
    columns.append(Column(TFieldKind::Float, QStringLiteral("m%1").arg(id), true, name));
    listed.append(id);
    if (sumOf) sumOf->append(m_slotOf.value(id <= 0 ? 0 : id, -1));
  }
  // Charges of fee items that are gone, then those without one, so that TotalFund stays the sum
  // of the columns.
  QList<int> others;
  for (auto it = m_slotOf.cbegin(); it != m_slotOf.cend(); ++it)
    if (!listed.contains(it.key())) others.append(it.key());
  std::sort(others.begin(), others.end(), [](int a, int b) { return a > 0 && (b == 0 || a < b); });
  for (int id : others) {
    columns.append(Column(TFieldKind::Float, QStringLiteral("m%1").arg(id), true,
                          id > 0 ? DeletedItemCaption(id) : NoItemCaption()));
    if (sumOf) sumOf->append(m_slotOf.value(id));
  }
  columns.append(Column(TFieldKind::Float, QStringLiteral("TotalFund"), true, QStringLiteral("合计")));
  return columns;
}

TFareSum::TItemSums& TFareSum::SumsOf(int item) {
  if (item < 0) item = 0;
  if (item == m_lastItem) return m_sums[m_lastSlot];
  auto it = m_slotOf.constFind(item);
  int slot;
  if (it != m_slotOf.cend()) {
    slot = it.value();
  } else {
    slot = int(m_sums.size());
    m_slotOf.insert(item, slot);
    m_sums.push_back({std::vector<qint64>(m_rowCount + 1, 0), std::vector<char>(m_rowCount + 1, 0)});
  }
  m_lastItem = item;
  m_lastSlot = slot;
  return m_sums[slot];
}

void TFareSum::AddCharge(const TCharge& charge) {
  if (charge.Key <= 0) return;
  const auto it = m_rowOf.constFind(charge.Key);
  if (it == m_rowOf.cend()) return;
  TItemSums& sums = SumsOf(charge.Item);
  const int row = it.value();
  sums.Cents[row] += charge.Cents;
  sums.Touched[row] = 1;
  sums.Cents[m_rowCount] += charge.Cents;
  sums.Touched[m_rowCount] = 1;
}

TStatSet::TChargeRead TFareSum::ChargeRead() const {
  TChargeRead read;
  read.Key = ChargeKey();
  read.Item = true;
  read.Payif = true;
  return read;
}

bool TFareSum::Fill() {
  m_rowOf.clear();
  m_slotOf.clear();
  m_sums.clear();
  m_lastItem = -1;
  m_lastSlot = -1;

  QVector<QPair<int, QString>> items;
  if (!ReadFareItems(items, false) || !Step()) return false;
  QVector<QVector<QVariant>> rows;
  if (!ReadRows(rows) || !Step()) return false;
  m_rowCount = int(rows.size());
  for (int i = 0; i < m_rowCount; ++i) {
    const int key = rows.at(i).at(0).toInt();
    // The first row of a key takes its charges; key 0 is the total row's and never matched.
    if (key > 0 && !m_rowOf.contains(key)) m_rowOf.insert(key, i);
  }

  if (!ReadCharges()) return false;

  QVector<int> sumOf;
  const QVector<TFieldDef> columns = Columns(items, &sumOf);
  const int width = int(RowColumns().size());
  QVector<QVariant> total(width);
  total[0] = 0;
  total[NameColumn()] = QStringLiteral("合计");
  rows.append(total);
  for (int r = 0; r <= m_rowCount; ++r) {
    QVector<QVariant>& row = rows[r];
    row.reserve(columns.size());
    qint64 sum = 0;
    bool any = false;
    for (int slot : sumOf) {
      if (slot < 0 || !m_sums[slot].Touched[r]) {
        row.append(QVariant());
        continue;
      }
      const qint64 cents = m_sums[slot].Cents[r];
      row.append(Amount(cents));
      sum += cents;
      any = true;
    }
    row.append(any ? Amount(sum) : QVariant());
  }
  m_sums.clear();
  Publish(columns, std::move(rows));
  return true;
}
