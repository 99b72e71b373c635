// The rows of the in-memory tables: held column by column, every value comes back as it went in
// (a column of mixed kinds too), and a record set read on a worker connection opens exactly as
// one read on the screens' connection.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "bizs/tfarequery.h"
#include "data/tbackgroundread.h"
#include "data/tclock.h"
#include "data/trecordset.h"
#include "data/ttablerows.h"
#include "enginefixture.h"

namespace {

// Each case: the values of one column, top to bottom.
struct TColumnCase {
  const char* Name;
  QVector<QVariant> Values;
};

// The values of each case are chosen so that every storage kind of a column is tried: nulls among
// ints, int widened to 64-bit, texts repeated, an empty text, and a mixed column. The byte array
// in the mixed case is built with an explicit length of 2, so its leading zero byte is kept as
// data.
QVector<TColumnCase> ColumnCases() {
  // The 250 milliseconds make a date-time column fail Same unless it keeps time below the second.
  const QDateTime t(QDate(2013, 3, 10), QTime(9, 30, 15, 250));
  return {
      {"integers with nulls", {QVariant(), 5, QVariant(), -7, 0}},
      {"64-bit integers", {qlonglong(1) << 40, qlonglong(-3)}},
      {"int then 64-bit: both kept as 64-bit", {7, qlonglong(1) << 40}},
      {"flags", {true, false, QVariant()}},
      {"doubles", {0.1, QVariant(), -2.5e300, 0.0}},
      {"texts repeated and null",
       {QString("翠湖花园"), QString("翠湖花园"), QVariant(), QString(""), QString("B楼")}},
      {"date-times", {t, QVariant(), QDateTime(QDate(1999, 12, 31), QTime(0, 0))}},
      {"mixed kinds become variants", {1, QString("x"), 2.5, QVariant(), t, QByteArray("\0b", 2)}},
      {"blob first", {QByteArray("ab"), QVariant()}},
  };
}

// Two nulls match whatever their types, and a null never matches a non-null. Int and LongLong
// match by value. Any other pair needs the same type and equal values, so a double 0.0 would not
// match an int 0.
bool Same(const QVariant& a, const QVariant& b) {
  if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
  // 7 going into a 64-bit column comes back as a 64-bit 7.
  if ((a.typeId() == QMetaType::Int || a.typeId() == QMetaType::LongLong) &&
      (b.typeId() == QMetaType::Int || b.typeId() == QMetaType::LongLong))
    return a.toLongLong() == b.toLongLong();
  return a.typeId() == b.typeId() && a == b;
}

TEST(TableRows, EveryColumnGivesBackWhatWentIn) {
  for (const TColumnCase& c : ColumnCases()) {
    SCOPED_TRACE(c.Name);
    // Column 1 holds the same text on every row, so a change in how column 0 is stored can be
    // checked not to disturb its neighbour.
    TTableRows rows(2);
    for (const QVariant& v : c.Values) rows.AppendRow({v, QString("row")});
    ASSERT_EQ(rows.RowCount(), c.Values.size());
    for (int r = 0; r < c.Values.size(); ++r) {
      EXPECT_TRUE(Same(rows.Value(r, 0), c.Values.at(r)))
          << r << " " << rows.Value(r, 0).toString().toStdString();
      EXPECT_EQ(rows.Value(r, 1).toString(), QString("row"));
    }
    // Set, remove and a whole row keep the others in place.
    rows.SetValue(0, 0, c.Values.last());
    EXPECT_TRUE(Same(rows.Value(0, 0), c.Values.last()));
    rows.RemoveRow(0);
    for (int r = 1; r < c.Values.size(); ++r) EXPECT_TRUE(Same(rows.Value(r - 1, 0), c.Values.at(r))) << r;
    const QVector<QVariant> row = rows.Row(0);
    // Copies the new first row over the last row, so SetRow is checked with a row taken from the
    // same table.
    rows.SetRow(rows.RowCount() - 1, row);
    EXPECT_TRUE(Same(rows.Value(rows.RowCount() - 1, 0), row.at(0)));
  }
}

TEST(TableRows, AValueOfAnotherKindTurnsTheColumnIntoVariantsWithoutLosingRows) {
  TTableRows rows(1);
  // Every third row is null and the others hold i*0.5. Row 50 holds 25.0 until the text replaces
  // it, and the loop checks that the 99 other values and their nulls survive the change of
  // storage.
  for (int i = 0; i < 100; ++i) rows.AppendRow({i % 3 == 0 ? QVariant() : QVariant(i * 0.5)});
  rows.SetValue(50, 0, QString("text"));
  EXPECT_EQ(rows.Value(50, 0).toString(), QString("text"));
  for (int i = 0; i < 100; ++i) {
    if (i == 50) continue;
    EXPECT_TRUE(Same(rows.Value(i, 0), i % 3 == 0 ? QVariant() : QVariant(i * 0.5))) << i;
  }
  // A column added after 100 rows reads null on old rows, and a null row appended then sits at
  // index 100.
  rows.AddColumn();
  EXPECT_TRUE(rows.Value(99, 1).isNull());
  rows.AppendNullRow();
  EXPECT_TRUE(rows.Value(100, 0).isNull());
}

TEST(TableRows, ALargeResultHoldsAThirdOfAVariantPerCell) {
  // The dues query's columns over 100,000 rows: names and dates repeating, amounts and keys.
  constexpr int Rows = 100000;
  TTableRows rows(22);
  QVector<QVariant> row(22);
  for (int r = 0; r < Rows; ++r) {
    // The text repeats over 12 rows in a row and cycles through 20000 names, so the rows repeat
    // their names heavily.
    for (int c = 0; c < 9; ++c) row[c] = QStringLiteral("名称%1").arg((r / 12 + c) % 20000);
    for (int c = 9; c < 15; ++c) row[c] = r * 0.25 + c;
    for (int c = 15; c < 19; ++c) row[c] = qlonglong(r + c);
    for (int c = 19; c < 22; ++c)
      row[c] = QStringLiteral("2013-%1-10 00:00:00").arg(1 + r % 12, 2, 10, QChar('0'));
    rows.AppendRow(row);
  }
  const qint64 variantsPerRow = 22 * qint64(sizeof(QVariant));
  // If sizeof(QVariant) were 32, the limit would be 22*32/3 = 234 bytes a row.
  EXPECT_LT(rows.BytesHeld() / Rows, variantsPerRow / 3) << rows.BytesHeld() / Rows << " bytes a row";
  // The last row is r = 99999 with c = 0: 99999/12 = 8333, so the expected text is 名称8333.
  EXPECT_EQ(rows.Value(Rows - 1, 0).toString(), QStringLiteral("名称%1").arg(((Rows - 1) / 12) % 20000));
}

class BackgroundRead : public TEngineTest {
 protected:
  void SetUp() override {
    TEngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Each room joins this one community through c.Id=1, so the CommunityName column is filled on
    // every row.
    Db().Execute("insert into community(Id, Name)values(1, '翠湖花园')");
    for (int i = 1; i <= 600; ++i)
      Db().Execute(
          "insert into rooms(Id, Name, HouseId, BuildArea)values(:Id, :Name, 1, :A)",
          {MakeParam("Id", i), MakeParam("Name", QStringLiteral("%1室").arg(i)), MakeParam("A", i * 0.5)});
  }
  // Lets the worker's Done arrive.
  static void WaitFor(TBackgroundRead& read) {
    bool done = false;
    QObject::connect(&read, &TBackgroundRead::Done, [&done] { done = true; });
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(done);
  }
};

TEST_P(BackgroundRead, RowsReadOnAWorkerConnectionOpenTheSetAsOpenDoes) {
  const QString sql =
      "select r.Id, r.Name, r.BuildArea, c.Name as CommunityName from rooms r left join "
      "community c on c.Id=1 where r.Id>:From order by r.Id";
  const TDBParameters params{MakeParam("From", 10)};
  TRecordSet direct;
  // Ids 11 to 600 pass r.Id>10, which gives 590 rows. Row index 589 compared below is room 600.
  ASSERT_EQ(direct.Open(sql, params), 590);

  TRecordSet set;
  TBackgroundRead read(set, sql, params);
  WaitFor(read);
  ASSERT_EQ(read.Adopt(), 590);
  EXPECT_EQ(read.RowsRead(), 590);
  ASSERT_EQ(set.FieldCount(), direct.FieldCount()) << "the result's own columns";
  for (int r : {0, 1, 589})
    for (int c = 0; c < set.FieldCount(); ++c) EXPECT_EQ(set.Cell(r, c), direct.Cell(r, c)) << r << "," << c;
  EXPECT_TRUE(Msgs().Shown().isEmpty());
}

TEST_P(BackgroundRead, ACancelledReadLeavesTheSetAsItWasAndAFailureIsReported) {
  TRecordSet set;
  ASSERT_EQ(set.Open("select Id from rooms where Id<=3"), 3);
  {
    TBackgroundRead read(set, "select Id from rooms", {});
    // With Cancel called before the wait, Adopt returns -1 and the set keeps its earlier 3 rows
    // with no message shown.
    read.Cancel();
    WaitFor(read);
    EXPECT_EQ(read.Adopt(), -1);
  }
  EXPECT_EQ(set.RecordCount(), 3) << "the rows shown before stay";
  EXPECT_TRUE(Msgs().Shown().isEmpty()) << "a cancel is no failure";

  TBackgroundRead broken(set, "select NoSuchColumn from rooms", {});
  WaitFor(broken);
  EXPECT_EQ(broken.Adopt(), -1);
  // A failed read leaves the set inactive, unlike a cancel, and shows exactly one message.
  EXPECT_FALSE(set.Active());
  ASSERT_EQ(Msgs().Shown().size(), 1);
  EXPECT_TRUE(Msgs().LastText().contains(QStringLiteral("SQL语句错误,原文如下:")));
}

TEST_P(BackgroundRead, TheDuesQueryComputesItsLateFeesOnTheWorker) {
  Db().Execute(
      "insert into fareitems(Id, Name, KindId, Price, Periods, FineRate)values(1, '物业费', 1, 200, 1, "
      "0.003)");
  Db().Execute("insert into farebill(Id, Code, FareId, Billman)values(1, 'FY1', 1, 'sa')");
  Db().Execute("insert into faredls(dlId, MastId, RoomId, Fund, Payline)values(1, 1, 5, 200, :P)",
               {MakeParam("P", QDateTime(QDate(2013, 3, 10), QTime(0, 0)))});
  TFixedClock clock(QDateTime(QDate(2013, 3, 15), QTime(9, 0)));
  TFareQuery q;
  const std::unique_ptr<TBackgroundRead> read = q.StartOpen();
  WaitFor(*read);
  ASSERT_EQ(read->Adopt(), 1);
  // The pay line is 10 March and the fixed clock reads 15 March. That gives 5 days × 200 × 0.003 =
  // 3.0.
  EXPECT_DOUBLE_EQ(q.FieldByName("FinefundCalc").AsFloat(), 3.0) << "5 days x 200 x 0.003";
  // RoomId 5 in the charge line joins the room named 5室.
  EXPECT_EQ(q.FieldByName("RoomNo").AsString(), QStringLiteral("5室"));
}

YL_ENGINE_SUITE(BackgroundRead);

}  // namespace
