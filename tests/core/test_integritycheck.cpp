// The integrity check on both engines: silent over a generated estate, and each fault written past
// the program with a direct statement is found and named.
#include <gtest/gtest.h>

#include <functional>

#include "data/trecordset.h"
#include "enginefixture.h"
#include "maint/tdemoscale.h"
#include "maint/tintegritycheck.h"

namespace {

// Fills a generated estate before each test, with one house per community over three months, so
// every check starts from data the program wrote itself.
class IntegrityCheckTest : public TEngineTest {
 protected:
  void SetUp() override {
    TEngineTest::SetUp();
    // A skipped engine or a failed base SetUp returns before the fill.
    if (IsSkipped() || HasFatalFailure()) return;
    TDemoScale::TOptions options;
    options.HousesPerCommunity = 1;
    options.Months = 3;
    QString message;
    ASSERT_TRUE(TDemoScale::Fill(message, options)) << message.toStdString();
  }

 public:
  // The seeding steps below reach the database through these.
  using TEngineTest::Db;
  // First cell of the first row, or a null QVariant when the query returns no row.
  QVariant Value(const QString& sql) {
    TRecordSet rs;
    EXPECT_GE(rs.Open(sql), 1) << sql.toStdString();
    return rs.IsEmpty() ? QVariant() : rs.Cell(0, 0);
  }

  // Each finding becomes Area:Text, so a test can search all of them as one joined text.
  QStringList Findings() {
    QStringList out;
    for (const TIntegrityCheck::TFinding& f : TIntegrityCheck(Db()).Run()) out << f.Area + u':' + f.Text;
    return out;
  }
};
YL_ENGINE_SUITE(IntegrityCheckTest);

TEST_P(IntegrityCheckTest, AGeneratedEstateHasNoFindings) {
  ASSERT_GT(Value("select count(*) from receiptdls").toInt(), 0);
  QStringList steps;
  const QList<TIntegrityCheck::TFinding> findings =
      TIntegrityCheck(Db()).Run([&steps](const QString& s) { steps << s; });
  QStringList texts;
  for (const auto& f : findings) texts << f.Text;
  EXPECT_TRUE(findings.isEmpty()) << texts.join('\n').toStdString();
  // Run calls back once per step, four times in all.
  EXPECT_EQ(steps.size(), 4);
}

// Each fault alone, written with direct statements; the check names it.
TEST_P(IntegrityCheckTest, EachSeededFaultIsFound) {
  struct TCase {
    const char* Name;
    std::function<QString(IntegrityCheckTest&)> Seed;  // answers a text the finding must hold
  };
  const TCase cases[] = {
      {"charge paid twice",
       [](IntegrityCheckTest& t) {
         // The unique index is dropped first; otherwise the second payment of the same charge
         // could not be inserted.
         t.Db().Execute("drop index ux_receiptdls_faredlid");
         // A positive FaredlId marks a line paying a bill charge. The insert below sets 0 in PosId
         // and PoshareId, the columns that line does not use.
         const int charge = t.Value("select min(FaredlId) from receiptdls where FaredlId>0").toInt();
         // The copy takes the next dlId and the highest MastId, so it joins an existing receipt.
         t.Db().Execute(
             "insert into receiptdls(dlId, MastId, FaredlId, PosId, PoshareId, Finefund) select "
             "max(dlId)+1, max(MastId), :C, 0, 0, 0 from receiptdls",
             {MakeParam("C", charge)});
         return QStringLiteral("收费单明细 %1 被收款 2 次").arg(charge);
       }},
      {"reading paid twice",
       [](IntegrityCheckTest& t) {
         t.Db().Execute("drop index ux_receiptdls_posid");
         const int charge = t.Value("select min(PosId) from receiptdls where PosId>0").toInt();
         t.Db().Execute(
             "insert into receiptdls(dlId, MastId, FaredlId, PosId, PoshareId, Finefund) select "
             "max(dlId)+1, max(MastId), 0, :C, 0, 0 from receiptdls",
             {MakeParam("C", charge)});
         return QStringLiteral("抄表记录 %1 被收款 2 次").arg(charge);
       }},
      {"guard index missing",
       [](IntegrityCheckTest& t) {
         // Dropping the guard index alone is itself a finding.
         t.Db().Execute("drop index ux_receiptdls_poshareid");
         return QStringLiteral("ux_receiptdls_poshareid 不存在");
       }},
      {"receipt total changed",
       [](IntegrityCheckTest& t) {
         const int id = t.Value("select min(Id) from receipt").toInt();
         // One cent more on the receipt than its lines add up to.
         t.Db().Execute("update receipt set Farefund=Farefund+0.01 where Id=:Id", {MakeParam("Id", id)});
         return t.Value(QStringLiteral("select Code from receipt where Id=%1").arg(id)).toString() +
                QStringLiteral(" 的费用合计");
       }},
      {"late-fee total changed",
       [](IntegrityCheckTest& t) {
         const int id = t.Value("select min(MastId) from receiptdls").toInt();
         t.Db().Execute(
             "update receiptdls set Finefund=coalesce(Finefund,0)+1 where dlId=(select min(dlId) from "
             "receiptdls where MastId=:Id)",
             {MakeParam("Id", id)});
         return t.Value(QStringLiteral("select Code from receipt where Id=%1").arg(id)).toString() +
                QStringLiteral(" 的滞纳金合计");
       }},
      {"paid charge deleted",
       [](IntegrityCheckTest& t) {
         const int charge = t.Value("select min(PoshareId) from receiptdls where PoshareId>0").toInt();
         t.Db().Execute("delete from meterposhare where Id=:Id", {MakeParam("Id", charge)});
         return QStringLiteral("公摊记录 %1 已不存在").arg(charge);
       }},
      {"received short",
       [](IntegrityCheckTest& t) {
         const int id = t.Value("select max(Id) from receipt").toInt();
         // Nothing paid and no discount, so the receipt falls short of what was due.
         t.Db().Execute("update receipt set Payfund=0, Disfund=null where Id=:Id", {MakeParam("Id", id)});
         return QStringLiteral("少于应收");
       }},
      {"receipt line without receipt",
       [](IntegrityCheckTest& t) {
         const int id = t.Value("select max(Id) from receipt").toInt();
         // The receipt's lines stay behind without it.
         t.Db().Execute("delete from receipt where Id=:Id", {MakeParam("Id", id)});
         return QStringLiteral("不属于任何收据");
       }},
      {"bill line without bill",
       [](IntegrityCheckTest& t) {
         // The bill's lines stay behind without it.
         t.Db().Execute("delete from farebill where Id=(select max(Id) from farebill)");
         return QStringLiteral("不属于任何收费单");
       }},
  };
  for (const TCase& c : cases) {
    // The transaction is never committed, so leaving the iteration rolls the seeded fault back.
    TTransaction tx(Db());
    const QString expected = c.Seed(*this);
    const QStringList findings = Findings();
    EXPECT_FALSE(findings.isEmpty()) << c.Name;
    EXPECT_TRUE(findings.join('\n').contains(expected))
        << c.Name << ": expected " << expected.toStdString() << " in\n"
        << findings.join('\n').toStdString();
    // Rolled back: the next case starts from the sound estate.
  }
  // This also needs the dropped indexes back; otherwise the guard-index finding would remain.
  EXPECT_TRUE(Findings().isEmpty()) << Findings().join('\n').toStdString();
}

// Many rows with the same fault are told for the first few and counted.
TEST_P(IntegrityCheckTest, ManyFaultsOfOneKindAreCounted) {
  // One unit off on every receipt, so each receipt is at fault once.
  Db().Execute("update receipt set Farefund=Farefund-1");
  const int receipts = Value("select count(*) from receipt").toInt();
  // More than 20 receipts, so some go beyond the ones named.
  ASSERT_GT(receipts, 25);
  const QStringList findings = Findings();
  // Twenty named findings plus one more that counts the rest, receipts minus 20 further receipts.
  EXPECT_EQ(findings.size(), 21) << findings.join('\n').toStdString();
  EXPECT_TRUE(findings.last().contains(QStringLiteral("另有 %1 张收据").arg(receipts - 20)))
      << findings.last().toStdString();
}

}  // namespace
