// The dues query on both engines: the three kinds of charge in one result, the late fee, the
// paid filters, one row per charge and filters that typed text cannot change.
#include <gtest/gtest.h>

#include "bizs/tfarequery.h"
#include "bizs/treceiptbill.h"
#include "data/tclock.h"
#include "duesfixture.h"

namespace {

QDateTime At(int y, int m, int d, int h = 0, int min = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Whole days from the deadline, truncated on local date and time, times amount times rate.
TEST(LateFee, DayCountingAndRounding) {
  const struct {
    const char* Name;
    QVariant Payline;
    QDateTime Now;
    double Fund;
    double Rate;
    QVariant Expected;  // null: no late fee
  } cases[] = {
      {"deadline day, no whole day yet", At(2013, 3, 10), At(2013, 3, 10, 15), 200, 0.003, 0.0},
      {"two days later", At(2013, 3, 10), At(2013, 3, 12, 9), 200, 0.003, 1.2},
      {"five days", At(2013, 3, 10), At(2013, 3, 15), 200, 0.003, 3.0},
      {"one minute short of two days", At(2013, 3, 10, 10), At(2013, 3, 12, 9, 59), 200, 0.003, 0.6},
      {"rounded to cents", At(2013, 3, 10), At(2013, 3, 13), 33.33, 0.0015, 0.15},
      {"half a cent the binary product misses", At(2013, 3, 10), At(2013, 4, 4), 8.7, 0.002, 0.44},
      {"no deadline", QVariant(), At(2013, 3, 12), 200, 0.003, QVariant()},
      {"before the deadline", At(2013, 3, 10), At(2013, 3, 9, 23), 200, 0.003, QVariant()},
      {"rate 0", At(2013, 3, 10), At(2013, 3, 20), 200, 0, 0.0},
      {"amount 0", At(2013, 3, 10), At(2013, 3, 20), 0, 0.003, 0.0},
      // The local file hands deadlines back as text.
      {"stored text, one minute short", QStringLiteral("2013-03-10 10:00:00"), At(2013, 3, 12, 9, 59), 200,
       0.003, 0.6},
      {"stored text, to the minute", QStringLiteral("2013-03-10 10:00:00"), At(2013, 3, 12, 10), 200, 0.003,
       1.2},
      {"stored text, that very second", QStringLiteral("2013-03-10 10:00:00"), At(2013, 3, 10, 10), 200,
       0.003, QVariant()},
      {"stored day", QStringLiteral("2013-03-10"), At(2013, 3, 15), 200, 0.003, 3.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QVariant fee = TFareQuery::LateFee(c.Payline, c.Fund, c.Rate, c.Now);
    ASSERT_EQ(fee.isNull(), c.Expected.isNull());
    if (!c.Expected.isNull()) {
      EXPECT_DOUBLE_EQ(fee.toDouble(), c.Expected.toDouble());
    }
  }
}

class DuesTest : public DuesFixture {
 protected:
  // Rows of an opened query keyed by charge: "F<id>", "P<id>" or "S<id>".
  static QMap<QString, QVariantMap> Rows(TFareQuery& q) {
    QMap<QString, QVariantMap> out;
    for (q.First(); !q.Eof(); q.Next()) {
      QVariantMap row;
      for (int c = 0; c < q.FieldCount(); ++c) row.insert(q.FieldDef(c).Name, q.Fields(c).Value());
      const QString key = q.FieldByName("FaredlId").AsInteger() > 0
                              ? QStringLiteral("F%1").arg(q.FieldByName("FaredlId").AsInteger())
                          : q.FieldByName("PosId").AsInteger() > 0
                              ? QStringLiteral("P%1").arg(q.FieldByName("PosId").AsInteger())
                              : QStringLiteral("S%1").arg(q.FieldByName("PoshareId").AsInteger());
      EXPECT_FALSE(out.contains(key)) << "charge listed twice: " << key.toStdString();
      out.insert(key, row);
    }
    return out;
  }
};

TEST_P(DuesTest, ThreeKindsOfChargeInOneRoom) {
  AddBillLine(1, 10, 200, At(2013, 3, 10));
  AddReading(5, 24, At(2013, 3, 10), 12);
  AddShare(7, 10, 2.5, At(2013, 3, 10), 5);
  AddShare(8, 20, 2.5, At(2013, 3, 10), 5);  // another room's share
  AddBillLine(2, 11, 99, At(2013, 3, 10));   // another room's bill line
  TFixedClock clock(At(2013, 3, 15, 8));
  TFareQuery q;
  q.Where()->SetValue("RoomId", 10);
  ASSERT_EQ(q.Open(), 3);
  const auto rows = Rows(q);
  ASSERT_TRUE(rows.contains("F1") && rows.contains("P5") && rows.contains("S7"));
  const QVariantMap& f = rows["F1"];
  EXPECT_EQ(f["FareName"].toString(), QStringLiteral("物业费"));
  EXPECT_EQ(f["Dwellman"].toString(), QStringLiteral("张三"));
  EXPECT_EQ(f["CommunityName"].toString(), QStringLiteral("翠湖花园"));
  EXPECT_EQ(f["Billman"].toString(), "li");
  EXPECT_DOUBLE_EQ(f["FinefundCalc"].toDouble(), 3.0);  // 5 days x 200 x 0.003
  EXPECT_TRUE(f["Paydate"].isNull());
  const QVariantMap& p = rows["P5"];
  EXPECT_EQ(p["FareName"].toString(), QStringLiteral("水费"));
  EXPECT_DOUBLE_EQ(p["UsePos"].toDouble(), 12);
  EXPECT_TRUE(p["Posdate1"].isNull());
  EXPECT_EQ(p["Posdate2"].toDateTime(), At(2013, 3, 2, 9));
  EXPECT_EQ(p["Billman"].toString(), "wang");
  EXPECT_NEAR(p["FinefundCalc"].toDouble(), 0.12, 1e-9);  // 5 x 24 x 0.001
  const QVariantMap& s = rows["S7"];
  EXPECT_EQ(s["FareName"].toString(), QStringLiteral("电费分摊"));
  EXPECT_DOUBLE_EQ(s["UsePos"].toDouble(), 5);
  EXPECT_DOUBLE_EQ(s["Farefund"].toDouble(), 2.5);
  EXPECT_DOUBLE_EQ(s["FinefundCalc"].toDouble(), 0.0);  // rate 0

  // Filters reach every part: the community of room 20, the fee item of the share.
  q.Where()->Reset();
  q.Where()->SetValue("CommunityId", 1);
  q.Where()->SetValue("FareItemId", 3);
  ASSERT_EQ(q.Open(), 2);
  EXPECT_EQ(Rows(q).keys(), QStringList({"S7", "S8"}));
}

TEST_P(DuesTest, PaidAndUnpaidFiltersAndTheStoredLateFee) {
  AddBillLine(1, 10, 200, At(2013, 3, 10));
  AddBillLine(2, 10, 100, At(2013, 3, 10));
  AddReading(5, 24, At(2013, 3, 10));
  AddShare(7, 10, 2.5, At(2013, 3, 10));
  // A receipt paid the bill line 1, the reading and the share with 1.5 late fee each.
  StoreReceipt(1, 10, {{0, 1}, {1, 5}, {2, 7}}, 1.5);

  TFixedClock clock(At(2013, 6, 1));
  TFareQuery q;
  const struct {
    QVariant IsPaid;
    QStringList Charges;
  } cases[] = {{true, {"F1", "P5", "S7"}}, {false, {"F2"}}, {QVariant(), {"F1", "F2", "P5", "S7"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.IsPaid.toString().toStdString());
    q.Where()->Reset();
    q.Where()->SetValue("IsPaid", c.IsPaid);
    ASSERT_GE(q.Open(), 0);
    const auto rows = Rows(q);
    EXPECT_EQ(rows.keys(), c.Charges);
    for (const QString& key : rows.keys()) {
      const bool paid = key != "F2";
      EXPECT_EQ(rows[key]["Paydate"].isNull(), !paid) << key.toStdString();
      // A paid charge keeps the fee stored on its receipt line however late it is now; the unpaid
      // one runs on: 83 days x 100 x 0.003.
      EXPECT_DOUBLE_EQ(rows[key]["FinefundCalc"].toDouble(), paid ? 1.5 : 24.9) << key.toStdString();
    }
  }

  // Payment-date bounds count from the day's start.
  q.Where()->Reset();
  q.Where()->SetValue("Paydate1", At(2013, 3, 20, 17));
  q.Where()->SetValue("Paydate2", At(2013, 3, 20, 9));
  EXPECT_EQ(q.Open(), 3);
}

// A charge paid before its deadline stores no late fee; long after the deadline it still shows
// none (0), whichever kind of charge it is, in the dues query and on the receipt. A charge paid
// late keeps the fee it was charged; only the open one runs on.
TEST_P(DuesTest, AChargePaidInTimeShowsNoLateFeeLater) {
  AddBillLine(3, 10, 186.4, At(2013, 4, 30));
  AddBillLine(4, 10, 41.5, At(2013, 3, 10));
  AddBillLine(9, 10, 73.0, At(2013, 4, 30));
  AddReading(6, 57.2, At(2013, 4, 30));
  AddShare(8, 10, 13.9, At(2013, 4, 30));
  RReceiptdls due;
  {
    TFixedClock clock(At(2013, 4, 12));
    for (const RReceiptdl& l : DuesOf(10))
      if (l.FaredlId.toInt() != 9) due.append(l);
  }
  ASSERT_EQ(due.size(), 4);
  RReceipt receipt = Receipt(10, due, 500);
  QString msg;
  {
    TFixedClock clock(At(2013, 4, 12, 9));
    ASSERT_TRUE(TReceiptBill::Save(receipt, &msg)) << msg.toStdString();
  }
  EXPECT_EQ(Value("select count(0) from receiptdls where Finefund is null").toInt(), 3) << "paid in time";

  TFixedClock clock(At(2014, 1, 20));
  TFareQuery q;
  for (const QVariant& paid : {QVariant(), QVariant(true)}) {
    SCOPED_TRACE(paid.toString().toStdString());
    q.Where()->Reset();
    q.Where()->SetValue("IsPaid", paid);
    ASSERT_GE(q.Open(), 0);
    const auto rows = Rows(q);
    for (const char* key : {"F3", "P6", "S8"}) {
      ASSERT_TRUE(rows.contains(key)) << key;
      EXPECT_FALSE(rows[key]["FinefundCalc"].isNull()) << key;
      EXPECT_EQ(rows[key]["FinefundCalc"].toDouble(), 0.0) << key;
    }
    EXPECT_DOUBLE_EQ(rows["F4"]["FinefundCalc"].toDouble(), 4.11);  // 33 days x 41.5 x 0.003
    EXPECT_EQ(rows.contains("F9"), paid.isNull());
    if (paid.isNull()) {
      EXPECT_DOUBLE_EQ(rows["F9"]["FinefundCalc"].toDouble(), 58.04);  // 265 days x 73 x 0.003 = 58.035
    }
  }

  RReceipt back;
  ASSERT_TRUE(TReceiptBill::Load(receipt.Id, back));
  ASSERT_EQ(back.Lines.size(), 4);
  for (const RReceiptdl& l : back.Lines) {
    EXPECT_FALSE(l.Finefund.isNull()) << "a line without a stored fee reads 0";
    EXPECT_DOUBLE_EQ(l.Finefund.toDouble(), l.FaredlId.toInt() == 4 ? 4.11 : 0.0);
  }
  EXPECT_DOUBLE_EQ(back.Finefund.toDouble(), 4.11);
}

// Bill lines have no usage: a usage bound lists readings and shares only. A building date bound
// is the day's start, so a bill made later that day is outside "up to" that day.
TEST_P(DuesTest, UsageAndDateBounds) {
  AddBillLine(1, 10, 200, At(2013, 3, 10), At(2013, 3, 5, 10));
  AddReading(5, 24, At(2013, 3, 10), 12, At(2013, 3, 5, 0));
  AddShare(7, 10, 2.5, At(2013, 3, 10), 5);
  TFareQuery q;
  q.Where()->SetValue("IsPaid", false);
  q.Where()->SetValue("Usepos1", 4.999);
  ASSERT_EQ(q.Open(), 2);
  EXPECT_EQ(Rows(q).keys(), QStringList({"P5", "S7"}));
  q.Where()->SetValue("Usepos2", 6);
  ASSERT_EQ(q.Open(), 1);
  EXPECT_EQ(Rows(q).keys(), QStringList({"S7"}));

  q.Where()->Reset();
  q.Where()->SetValue("Bizdate2", At(2013, 3, 5, 23));
  ASSERT_EQ(q.Open(), 2);
  EXPECT_EQ(Rows(q).keys(), QStringList({"P5", "S7"}));
  q.Where()->Reset();
  q.Where()->SetValue("Fund1", 24);
  q.Where()->SetValue("Fund2", 200);
  q.Where()->SetValue("Payline2", At(2013, 3, 10));
  ASSERT_EQ(q.Open(), 2);
  EXPECT_EQ(Rows(q).keys(), QStringList({"F1", "P5"}));
}

// A room with two resident rows lists each charge once (its latest resident); searching by the
// other resident still finds the room.
TEST_P(DuesTest, OneRowPerChargeWhenARoomHasTwoResidents) {
  AddResident(103, 10, QStringLiteral("张小三"));
  AddBillLine(1, 10, 200, At(2013, 3, 10));
  AddReading(5, 24, At(2013, 3, 10));
  AddShare(7, 10, 2.5, At(2013, 3, 10));
  TFareQuery q;
  q.Where()->SetValue("RoomId", 10);
  ASSERT_EQ(q.Open(), 3);
  const auto rows = Rows(q);
  for (const QVariantMap& row : rows) EXPECT_EQ(row["Dwellman"].toString(), QStringLiteral("张小三"));
  EXPECT_EQ(q.DueLines().size(), 3);

  const struct {
    const char* Key;
    int Expected;
  } keys[] = {{"张三", 3}, {"小三", 3}, {"9", 3}, {"李四", 0}, {"%", 0}, {"_", 0}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.Key);
    q.Where()->Reset();
    q.Where()->SetValue("RoomId", 10);
    q.Where()->SetValue("Roomkey", QString::fromUtf8(k.Key));
    EXPECT_EQ(q.Open(), k.Expected);
  }
}

// Typed text is bound, never spliced: text that looks like a placeholder or like SQL matches
// literally and changes nothing of the statement.
TEST_P(DuesTest, TypedTextCannotChangeTheStatement) {
  AddBillLine(1, 10, 200, At(2013, 3, 10));
  AddReading(5, 24, At(2013, 3, 10));
  Db().Execute("update checkins set Name=:Name where Id=100",
               {MakeParam("Name", QStringLiteral("x%where2y"))});
  TFareQuery q;
  for (const char* typed : {"%where2", "%where3 or 1=1", "' or 1=1 --", "9' or 'a'='a"}) {
    SCOPED_TRACE(typed);
    q.Where()->Reset();
    q.Where()->SetValue("Roomkey", QString::fromLatin1(typed));
    TDBParameters params;
    const QString sql = q.Statement(&params);
    EXPECT_FALSE(sql.contains(QString::fromLatin1(typed)));
    EXPECT_EQ(sql.count("union all"), 2);
    const int expected = QString::fromLatin1(typed) == "%where2" ? 2 : 0;
    EXPECT_EQ(q.Open(), expected);
  }
  EXPECT_TRUE(Msgs().Shown().isEmpty()) << Msgs().LastText().toStdString();
}

YL_ENGINE_SUITE(DuesTest);

}  // namespace
