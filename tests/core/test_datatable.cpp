#include <gtest/gtest.h>

#include "data/eylerror.h"
#include "data/tcustomwhere.h"
#include "data/tylclientdataset.h"

namespace {

// A filter object as the register's room list declares it.
class TRoomWhere : public TCustomWhere {
 public:
  TRoomWhere() {
    AddFilter(TFieldKind::Integer, "HouseId");
    AddFilter(TFieldKind::WideText, "Name", 20);
    AddFilter(TFieldKind::Boolean, "Empty");
    Start();
  }
  QString Condition() {
    QString s;
    if (!IsNull("HouseId")) s += QStringLiteral(" and r.HouseId=%1").arg(FieldByName("HouseId").AsInteger());
    if (!IsNull("Name")) s += QStringLiteral(" and r.Name='%1'").arg(FieldByName("Name").AsString());
    return s;
  }
};

class TRooms : public TYlClientDataSet {
 public:
  TRooms() {
    AddField(TFieldKind::Integer, "Id", false, QString());
    AddFieldDef(TFieldKind::WideText, "Name", 10, true, QStringLiteral("门牌编号"));
    AddField(TFieldKind::Float, "BuildArea", true, QStringLiteral("建筑面积"));
    AddField(TFieldKind::DateTime, "Indate", true, QStringLiteral("入住日期"));
    CreateDataSet();
    const struct {
      int Id;
      const char* Name;
      double Area;
      const char* Date;
    } rows[] = {{1, "101", 88.5, "2013-03-05 00:00:00"},
                {2, "102", 90, nullptr},
                {3, "201", 70.25, "2012-01-01 08:30:00"},
                {4, "O'B", 88.5, "2013-01-01"}};
    for (const auto& r : rows) {
      Append();
      FieldByName("Id").SetValue(r.Id);
      FieldByName("Name").SetValue(QString::fromUtf8(r.Name));
      FieldByName("BuildArea").SetValue(r.Area);
      FieldByName("Indate").SetValue(r.Date ? QVariant(QString::fromLatin1(r.Date)) : QVariant());
      Post();
    }
  }
  QList<int> Ids() {
    QList<int> out;
    for (First(); !Eof(); Next()) out << FieldByName("Id").AsInteger();
    return out;
  }
};

TEST(DataTable, FieldLookupIsCaseInsensitiveAndUnknownNamesFail) {
  TRooms t;
  EXPECT_EQ(t.FieldByName("buildarea").Index(), 2);
  EXPECT_EQ(t.FieldByName("BUILDAREA").Index(), 2);
  EXPECT_THROW(t.FieldByName("NoSuch"), EYlError);
  EXPECT_EQ(t.headerData(1, Qt::Horizontal).toString(), QStringLiteral("门牌编号"));
}

TEST(DataTable, TextIsCutToTheDeclaredSizeAndClientTextsHoldTwentyToOneHundredForty) {
  TYlClientDataSet t;
  t.AddFieldDef(TFieldKind::WideText, "Short", 5, true, QString());
  t.AddFieldDef(TFieldKind::WideText, "Long", 500, true, QString());
  t.CreateDataSet();
  EXPECT_EQ(t.FieldDef(0).Size, 20);
  EXPECT_EQ(t.FieldDef(1).Size, 140);
  t.Append();
  t.FieldByName("Short").SetValue(QString(30, u'字'));
  EXPECT_EQ(t.FieldByName("Short").AsString().size(), 20);
}

struct TSortCase {
  const char* Name;
  QVector<TDataTable::TSortKey> Keys;
  QList<int> Expected;
};

TEST(DataTable, SortsTheLocalCopy) {
  const TSortCase cases[] = {
      {"area ascending, stable for ties", {{2, false}}, {3, 1, 4, 2}},
      {"area descending then name", {{2, true}, {1, false}}, {2, 1, 4, 3}},
      {"dates with a null first", {{3, false}}, {2, 3, 4, 1}},
      {"no sort: storage order", {}, {1, 2, 3, 4}},
  };
  TRooms t;
  for (const TSortCase& c : cases) {
    SCOPED_TRACE(c.Name);
    t.SetSort(c.Keys);
    EXPECT_EQ(t.Ids(), c.Expected);
  }
}

TEST(DataTable, FilterActsOnMemoryAndAQuoteIsJustACharacter) {
  TRooms t;
  const QString typed = QStringLiteral("'");
  t.SetFilter(
      [typed](const TDataTable& d, int row) { return d.StorageCell(row, 1).toString().contains(typed); });
  EXPECT_EQ(t.Ids(), QList<int>({4}));
  t.SetFilter({});
  EXPECT_EQ(t.RecordCount(), 4);
}

TEST(DataTable, EditCancelAppendDeleteAndLocate) {
  TRooms t;
  ASSERT_TRUE(t.Locate("Name", "201"));
  EXPECT_EQ(t.FieldByName("Id").AsInteger(), 3);
  t.Edit();
  t.FieldByName("Name").SetValue("301");
  t.Cancel();
  EXPECT_EQ(t.FieldByName("Name").AsString(), QStringLiteral("201"));
  EXPECT_THROW(t.FieldByName("Name").SetValue("x"), EYlError) << "writes need edit or insert state";

  t.Append();
  t.FieldByName("Id").SetValue(9);
  t.Cancel();
  EXPECT_EQ(t.RecordCount(), 4);

  ASSERT_TRUE(t.Locate("Id", 2));
  t.Delete();
  EXPECT_EQ(t.Ids(), QList<int>({1, 3, 4}));
  EXPECT_FALSE(t.Locate("Id", 2));
  EXPECT_EQ(t.Ids(), QList<int>({1, 3, 4}));
}

TEST(DataTable, TypedReadsOfDatesAndNulls) {
  TRooms t;
  ASSERT_TRUE(t.Locate("Id", 3));
  EXPECT_EQ(t.FieldByName("Indate").AsDateTime(), QDateTime(QDate(2012, 1, 1), QTime(8, 30)));
  EXPECT_EQ(t.FieldByName("Indate").AsString(), QStringLiteral("2012-01-01 08:30:00"));
  ASSERT_TRUE(t.Locate("Id", 4));
  EXPECT_EQ(t.FieldByName("Indate").AsString(), QStringLiteral("2013-01-01"));
  ASSERT_TRUE(t.Locate("Id", 2));
  EXPECT_TRUE(t.FieldByName("Indate").IsNull());
  EXPECT_EQ(t.FieldByName("Indate").AsString(), QString());
  EXPECT_DOUBLE_EQ(t.FieldByName("Name").AsFloat(), 102) << "numeric text reads as a number";
  ASSERT_TRUE(t.Locate("Id", 4));
  EXPECT_THROW(t.FieldByName("Name").AsFloat(), EYlError) << "other text does not";
}

TEST(DataTable, DisplayUpdatesResumeAfterAnError) {
  TRooms t;
  try {
    TControlsLock lock(t);
    EXPECT_TRUE(t.ControlsDisabled());
    throw EYlError("boom");
  } catch (const EYlError&) {
  }
  EXPECT_FALSE(t.ControlsDisabled());
}

TEST(CustomWhere, ResetMakesEveryFilterNullAndContributesNothing) {
  TRoomWhere w;
  EXPECT_EQ(w.State(), TDataTable::TState::Insert);
  w.SetValue("HouseId", 3);
  w.SetValue("Name", "101");
  EXPECT_EQ(TCustomWhere::ApplyWhere("select * from rooms r %where", w.Condition()),
            QStringLiteral("select * from rooms r  where r.HouseId=3 and r.Name='101'"));
  w.Reset();
  EXPECT_EQ(w.State(), TDataTable::TState::Insert);
  EXPECT_EQ(w.RecordCount(), 1);
  EXPECT_TRUE(w.IsNull("HouseId"));
  EXPECT_TRUE(w.IsNull("Name"));
  EXPECT_EQ(TCustomWhere::ApplyWhere("select * from rooms r %where", w.Condition()),
            QStringLiteral("select * from rooms r "));
}

}  // namespace
