/*
 * Checks a database for damage and for money records that disagree, returning each problem as a
 * finding with an area and a text. Run goes through four checks in a fixed order and reports each
 * step through the progress callback: the file, tables, indexes and constraints; charges paid by
 * more than one receipt line; receipt totals against their lines; bill lines with no bill. Every
 * query goes through Read, which logs a failed open and turns it into a finding, so a check that
 * cannot read is reported and skipped while the others go on. TFindingGroup caps repeated faults
 * of one kind.
 */
#include "maint/tintegritycheck.h"

#include <QHash>
#include <QSet>

#include "data/tdatabase.h"
#include "data/terrorlog.h"
#include "data/tforwardreader.h"
#include "data/tmoney.h"
#include "data/tschema.h"

namespace {

// The same fault in many rows is told for the first few rows, then counted.
constexpr int ShownPerKind = 20;

// The three kinds of charge a receipt line can pay: its column and the charge's table and amount.
struct TChargeKind {
  // The receiptdls column holding the charge's key; ChargeKinds lists FaredlId, PosId and
  // PoshareId in the column order CheckReceipts reads, which indexes it by position.
  const char* Column;
  const char* Name;
};
const TChargeKind ChargeKinds[] = {
    {"FaredlId", "收费单明细"},
    {"PosId", "抄表记录"},
    {"PoshareId", "公摊记录"},
};

// Formats cents as money: 10250 gives MoneyText's text for 102.50.
QString Money(qint64 cents) {
  return MoneyText(double(cents) / 100.0);
}

// Counts findings of one kind and keeps the first few.
class TFindingGroup {
 public:
  // more keeps a %1 for the number of findings beyond those shown.
  TFindingGroup(QList<TIntegrityCheck::TFinding>& out, QString area, QString more)
      : m_out(out), m_area(std::move(area)), m_more(std::move(more)) {}
  // The overflow line is added when the group goes out of scope, after its shown lines: 25
  // findings show 20, then one line counting 5.
  ~TFindingGroup() {
    if (m_count > ShownPerKind) m_out.append({m_area, m_more.arg(m_count - ShownPerKind)});
  }
  void Add(const QString& text) {
    // Counts every finding but keeps only the first ShownPerKind.
    if (++m_count <= ShownPerKind) m_out.append({m_area, text});
  }

 private:
  QList<TIntegrityCheck::TFinding>& m_out;
  QString m_area;
  QString m_more;
  int m_count = 0;
};

const QString DatabaseArea = QStringLiteral("数据库");
const QString MoneyArea = QStringLiteral("金额");

}  // namespace

// The unique indexes that keep one charge key from appearing in two receipt lines; CheckDatabase
// reports any that does not exist.
QStringList TIntegrityCheck::GuardIndexes() {
  return {QStringLiteral("ux_receiptdls_faredlid"), QStringLiteral("ux_receiptdls_posid"),
          QStringLiteral("ux_receiptdls_poshareid")};
}

QList<TIntegrityCheck::TFinding> TIntegrityCheck::Run(const TProgress& progress) {
  // Earlier findings are cleared, so each Run returns only its own.
  m_findings.clear();
  auto step = [&progress](const QString& text) {
    if (progress) progress(text);
  };
  step(m_db.Engine() == TSqlEngine::SQLite ? QStringLiteral("检查数据库文件...")
                                           : QStringLiteral("检查数据库的表、索引和约束..."));
  CheckDatabase();
  step(QStringLiteral("检查每笔费用只收款一次..."));
  CheckPaidOnce();
  step(QStringLiteral("检查收据金额与明细..."));
  CheckReceipts();
  step(QStringLiteral("检查收费单明细..."));
  CheckBillLines();
  return m_findings;
}

void TIntegrityCheck::Add(const QString& area, const QString& text) {
  m_findings.append({area, text});
}

// On a failed open logs the reader's error and adds a database finding, returning false so the
// caller just skips its check.
bool TIntegrityCheck::Read(TForwardReader& reader, const QString& sql, const QString& what) {
  if (reader.Open(sql)) return true;
  LogError(what, reader.Error());
  Add(DatabaseArea, QStringLiteral("%1失败, 详细原因已记入错误日志.").arg(what));
  return false;
}

// On SQLite the file check and the index list apply; on PostgreSQL the catalogs are read for
// broken indexes and unvalidated constraints, and each table is read in full.
void TIntegrityCheck::CheckDatabase() {
  const bool pg = m_db.Engine() == TSqlEngine::PostgreSQL;
  TForwardReader r(m_db);
  if (!pg) {
    // integrity_check returns the single row ok for a sound file, otherwise one row per problem; a
    // read that fails midway adds its error as one more problem.
    if (Read(r, QStringLiteral("PRAGMA integrity_check"), QStringLiteral("数据库文件的完整性检查"))) {
      QStringList problems;
      while (r.Next()) {
        const QString row = r.Value(0).toString();
        if (row != QLatin1String("ok")) problems << row;
      }
      if (r.Failed()) problems << r.Error();
      if (!problems.isEmpty()) {
        LogError(QStringLiteral("数据库文件完整性检查未通过"), problems.join(u'\n'));
        Add(DatabaseArea, QStringLiteral("数据库文件的完整性检查没有通过(%1 处问题), 文件已部分损坏; "
                                         "详细结果已记入错误日志, 请从最近的备份恢复.")
                              .arg(problems.size()));
      }
    }
  }

  const QStringList existing = TSchema::ExistingTables(m_db);
  QStringList present;
  for (const QString& table : TSchema::TableNames()) {
    // Table names are compared in lower case; only tables found go on to the full read.
    if (!existing.contains(table.toLower()))
      Add(DatabaseArea, QStringLiteral("数据表 %1 不存在.").arg(table));
    else
      present << table;
  }

  QSet<QString> indexes;
  if (pg) {
    if (Read(r,
             QStringLiteral(
                 "select c.relname, i.indisvalid, i.indisready from ((pg_index i inner join pg_class c "
                 "on c.oid=i.indexrelid) inner join pg_namespace n on n.oid=c.relnamespace) where "
                 "n.nspname=current_schema()"),
             QStringLiteral("读取索引目录"))) {
      while (r.Next()) {
        const QString name = r.Value(0).toString().toLower();
        indexes.insert(name);
        // Every index name goes into the set, usable or not, for the guard check at the end; an
        // index not valid or not ready also gets its own finding.
        if (!r.Value(1).toBool() || !r.Value(2).toBool())
          Add(DatabaseArea, QStringLiteral("索引 %1 无效(未建完或已损坏), 需要重建.").arg(name));
      }
    }
    if (Read(r,
             QStringLiteral("select t.relname, c.conname from ((pg_constraint c inner join pg_class t on "
                            "t.oid=c.conrelid) inner join pg_namespace n on n.oid=c.connamespace) where "
                            "n.nspname=current_schema() and not c.convalidated"),
             QStringLiteral("读取约束目录"))) {
      while (r.Next())
        Add(DatabaseArea, QStringLiteral("数据表 %1 的约束 %2 没有经过验证.")
                              .arg(r.Value(0).toString(), r.Value(1).toString()));
    }
    // One full read of every table: a damaged page stops the read with an error.
    for (const QString& table : present) {
      if (Read(r, QStringLiteral("select count(*) from [%1]").arg(table),
               QStringLiteral("读取数据表 %1").arg(table))) {
        // The single row is drained so that Failed() reflects any error raised while the table was
        // read.
        while (r.Next()) {
        }
        if (r.Failed()) {
          LogError(QStringLiteral("读取数据表 %1").arg(table), r.Error());
          Add(DatabaseArea, QStringLiteral("读取数据表 %1失败, 详细原因已记入错误日志.").arg(table));
        }
      }
    }
  } else if (Read(r, QStringLiteral("select name from sqlite_master where type='index'"),
                  QStringLiteral("读取索引目录"))) {
    while (r.Next()) indexes.insert(r.Value(0).toString().toLower());
  }
  // A failed index read leaves the set empty, and all three guards are then reported missing.
  for (const QString& guard : GuardIndexes())
    if (!indexes.contains(guard))
      Add(DatabaseArea,
          QStringLiteral("防止重复收款的唯一索引 %1 不存在, 同一笔费用可能被收款两次.").arg(guard));
}

void TIntegrityCheck::CheckPaidOnce() {
  TForwardReader r(m_db);
  for (const TChargeKind& kind : ChargeKinds) {
    const QString col = QString::fromLatin1(kind.Column);
    const QString name = QString::fromUtf8(kind.Name);
    // Selects each receipt line whose key in this column is above 0 and occurs more than once,
    // with its receipt code, sorted so that the lines of one charge come together.
    if (!Read(
            r,
            QStringLiteral("select d.%1, r.Code from receiptdls d left join receipt r on r.Id=d.MastId where "
                           "d.%1 in (select %1 from receiptdls where %1>0 group by %1 having count(*)>1) "
                           "order by d.%1, r.Code")
                .arg(col),
            QStringLiteral("检查%1的收款").arg(name)))
      continue;
    // arg with two arguments replaces %1 and %2 in one pass, so the %1 it puts back stays for
    // TFindingGroup to fill with the count.
    TFindingGroup group(m_findings, MoneyArea,
                        QStringLiteral("另有 %1 笔%2被重复收款.").arg(QStringLiteral("%1"), name));
    int current = 0;
    QStringList codes;
    auto flush = [&] {
      if (current > 0)
        group.Add(QStringLiteral("%1 %2 被收款 %3 次(收据 %4).")
                      .arg(name)
                      .arg(current)
                      .arg(codes.size())
                      .arg(codes.join(QStringLiteral("、"))));
    };
    while (r.Next()) {
      const int key = r.Value(0).toInt();
      if (key != current) {
        flush();
        current = key;
        codes.clear();
      }
      const QString code = r.Value(1).toString();
      // A line whose receipt row is gone gets a null code from the left join and is shown with a
      // placeholder.
      codes << (code.isEmpty() ? QStringLiteral("(无收据)") : code);
    }
    flush();
  }
}

void TIntegrityCheck::CheckReceipts() {
  struct TReceipt {
    QString Code;
    qint64 Fare = 0, Fine = 0, Discount = 0, Paid = 0;
    qint64 LinesFare = 0, LinesFine = 0;
  };
  // Receipt totals in cents by key, with their lines' sums added below.
  QHash<int, TReceipt> receipts;
  TForwardReader r(m_db);
  if (!Read(r, QStringLiteral("select Id, Code, Farefund, Finefund, Disfund, Payfund from receipt"),
            QStringLiteral("读取收据")))
    return;
  while (r.Next()) {
    TReceipt& t = receipts[r.Value(0).toInt()];
    t.Code = r.Value(1).toString();
    t.Fare = MoneyCents(r.Value(2).toDouble());
    t.Fine = MoneyCents(r.Value(3).toDouble());
    t.Discount = MoneyCents(r.Value(4).toDouble());
    t.Paid = MoneyCents(r.Value(5).toDouble());
  }

  TFindingGroup orphans(m_findings, MoneyArea, QStringLiteral("另有 %1 条收款明细不属于任何收据."));
  TFindingGroup pointless(m_findings, MoneyArea, QStringLiteral("另有 %1 条收款明细没有指向恰好一笔费用."));
  TFindingGroup missing(m_findings, MoneyArea, QStringLiteral("另有 %1 条收款明细收取的费用已不存在."));
  if (!Read(r,
            QStringLiteral(
                "select d.MastId, d.dlId, d.FaredlId, d.PosId, d.PoshareId, d.Finefund, w.Fund, p.Fund, "
                "s.FundShare from (((receiptdls d left join faredls w on w.dlId=d.FaredlId) left join "
                "meterpos p on p.Id=d.PosId) left join meterposhare s on s.Id=d.PoshareId)"),
            QStringLiteral("读取收款明细")))
    return;
  // A line counts only if it belongs to a receipt, points at exactly one charge and that charge
  // still exists.
  while (r.Next()) {
    const int mastId = r.Value(0).toInt();
    const int dlId = r.Value(1).toInt();
    auto it = receipts.find(mastId);
    if (it == receipts.end()) {
      orphans.Add(QStringLiteral("收款明细 %1 不属于任何收据(收据 %2 不存在).").arg(dlId).arg(mastId));
      continue;
    }
    int kinds = 0, kind = -1;
    // A key above 0 marks the charge kind; kind is the column's index 0 to 2, matching
    // ChargeKinds.
    for (int k = 0; k < 3; ++k) {
      if (r.Value(2 + k).toInt() > 0) {
        ++kinds;
        kind = k;
      }
    }
    // The line's late fee counts toward the receipt's fine even when the line fails the checks
    // below.
    it->LinesFine += MoneyCents(r.Value(5).toDouble());
    if (kinds != 1) {
      pointless.Add(QStringLiteral("收据 %1 的收款明细 %2 没有指向恰好一笔费用.").arg(it->Code).arg(dlId));
      continue;
    }
    // Columns 6 to 8 are the amounts from faredls, meterpos and meterposhare; the left join leaves
    // null when the charge row does not exist.
    const QVariant amount = r.Value(6 + kind);
    if (amount.isNull()) {
      missing.Add(QStringLiteral("收据 %1 收取的%2 %3 已不存在.")
                      .arg(it->Code, QString::fromUtf8(ChargeKinds[kind].Name))
                      .arg(r.Value(2 + kind).toInt()));
      continue;
    }
    // The charge's full amount is added, so a receipt's fare must equal the whole of each charge
    // it pays.
    it->LinesFare += MoneyCents(amount.toDouble());
  }
  if (r.Failed()) {
    LogError(QStringLiteral("读取收款明细"), r.Error());
    Add(DatabaseArea, QStringLiteral("读取收款明细失败, 详细原因已记入错误日志."));
    return;
  }

  // These groups, like the three above, add their overflow lines when the function returns, in
  // reverse order of declaration.
  TFindingGroup totals(m_findings, MoneyArea, QStringLiteral("另有 %1 张收据的合计与明细不符."));
  TFindingGroup short_(m_findings, MoneyArea, QStringLiteral("另有 %1 张收据的实收少于应收."));
  QList<int> ids = receipts.keys();
  std::sort(ids.begin(), ids.end());
  // Receipts are checked in key order so their findings come out in a stable order.
  for (int id : ids) {
    const TReceipt& t = receipts.value(id);
    if (t.Fare != t.LinesFare)
      totals.Add(QStringLiteral("收据 %1 的费用合计 %2 与所收费用之和 %3 不符.")
                     .arg(t.Code, Money(t.Fare), Money(t.LinesFare)));
    if (t.Fine != t.LinesFine)
      totals.Add(QStringLiteral("收据 %1 的滞纳金合计 %2 与明细之和 %3 不符.")
                     .arg(t.Code, Money(t.Fine), Money(t.LinesFine)));
    // The payment must cover fare plus fine less discount: fare 100.00, fine 2.50 and discount
    // 0.50 need 102.00, so 100.00 paid is reported.
    if (t.Paid < t.Fare + t.Fine - t.Discount)
      short_.Add(QStringLiteral("收据 %1 的实收 %2 少于应收 %3.")
                     .arg(t.Code, Money(t.Paid), Money(t.Fare + t.Fine - t.Discount)));
  }
}

void TIntegrityCheck::CheckBillLines() {
  TForwardReader r(m_db);
  if (!Read(
          r,
          QStringLiteral("select count(*) from faredls d left join farebill b on b.Id=d.MastId where b.Id is "
                         "null"),
          QStringLiteral("检查收费单明细")))
    return;
  // Counts bill lines whose MastId matches no bill; a count of 0 adds nothing.
  if (r.Next() && r.Value(0).toLongLong() > 0)
    Add(MoneyArea, QStringLiteral("有 %1 条收费单明细不属于任何收费单.").arg(r.Value(0).toLongLong()));
}
