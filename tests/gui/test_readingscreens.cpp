#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "bizs/tmeterpospubset.h"
#include "bizs/tmeterposset.h"
#include "data/tclock.h"
#include "data/tdatabase.h"
#include "forms/tmeterposqueryfrm.h"
#include "forms/tposeditfrm.h"
#include "framework/tyldatetimepicker.h"
#include "framework/tyledit.h"
#include "guitools.h"
#include "maint/tdemoestate.h"
#include "registergui.h"
#include "uis/tcombobox.h"
#include "uis/tdbgrid.h"
#include "uis/tmeterposlist.h"

namespace {

// The small estate plus item 2 "水费" (metered, 3.0; tier [0,10] at 2.5), room meters 60 "W-01"
// (room 10), 61 "W-02" (room 11) and 62 "W-03" (room 20), and the public meter 64 "G1" shared by
// area among rooms 10, 11 and 12 (80, 100 and 120 m²). Meter 60 was read last at 100.
class ReadingScreens : public RegisterGuiTest {
 protected:
  void SetUp() override {
    RegisterGuiTest::SetUp();
    TDatabase& db = TheDatabase();
    db.Execute("insert into fareitems(Id, Name, KindId, Price, Periods)values(2, '水费', 2, 3.0, 1)");
    db.Execute("insert into fareprices(Id, ItemId, PosA, PosB, Price)values(1, 2, 0, 10, 2.5)");
    db.Execute("update rooms set BuildArea=80 where Id=10");
    db.Execute("update rooms set BuildArea=100 where Id=11");
    db.Execute("update rooms set BuildArea=120 where Id=12");
    const char* meters[] = {"(60, 'W-01', 2, 10, null, 3, '1单元')", "(61, 'W-02', 2, 11, null, 3, '1单元')",
                            "(62, 'W-03', 2, 20, null, 4, '1单元')", "(64, 'G1', 2, null, 2, 3, null)"};
    for (const char* m : meters)
      db.Execute(QStringLiteral("insert into meters(Id, Code, ItemId, RoomId, ShareStyleId, HouseId, UnitNo, "
                                "CommunityId)values") +
                 QString::fromUtf8(m).replace(u')', QStringLiteral(", 1)")));
    for (int r : {10, 11, 12})
      db.Execute(QStringLiteral("insert into metershares(Id, MeterId, RoomId)values(%1, 64, %1)").arg(r));
    db.Execute(
        "insert into meterpos(Id, MeterId, PrePos, ThePos, UsePos, Price, Fund, ReadTime)values(1, 60, 0, "
        "100, 100, "
        "3, 300, '2013-02-05 00:00:00')");
    SetBusinessNow(QDateTime(QDate(2013, 3, 5), QTime(9, 30)));
  }
  void TearDown() override {
    SetBusinessNow(QDateTime());
    RegisterGuiTest::TearDown();
  }
  static RMeter Meter(int id) {
    RMeter m;
    TMeterSet::LoadDocument(id, m);
    return m;
  }
};

TEST_F(ReadingScreens, RoomPanelRecalculatesOnEitherPositionAndSkipsToTheNextMeter) {
  TPosEditFrm frm(TPosEditFrm::TMode::NewRoom, {});
  frm.StartReading(Meter(60));
  EXPECT_EQ(frm.edtMeter1->text(), "W-01");
  EXPECT_EQ(frm.edtRoom1->text(), "翠湖花园B楼1单元-101");
  EXPECT_EQ(frm.edtPrePos1->text(), "100");
  EXPECT_EQ(frm.edtReadman1->currentText(), "sa");
  EXPECT_EQ(frm.edtPayline1->AsDate(), QDate(2013, 4, 5));

  frm.edtThePos1->setText("108");  // 8 inside the tier: 2.5
  EXPECT_EQ(frm.edtUsePos1->text(), "8");
  EXPECT_EQ(frm.edtPrice1->text(), "2.5");
  EXPECT_EQ(frm.edtFund1->text(), "20.00");
  // The previous position alone changes: usage and amount follow (12 at the item's 3.0).
  frm.edtPrePos1->setText("96");
  EXPECT_EQ(frm.edtUsePos1->text(), "12");
  EXPECT_EQ(frm.edtFund1->text(), "36.00");

  frm.edtSkip1->setChecked(true);
  frm.Button1->click();
  EXPECT_EQ(Value("select Fund from meterpos where MeterId=60 and ThePos=108").toDouble(), 36);
  EXPECT_EQ(Value("select Readman from meterpos where MeterId=60 and ThePos=108").toString(), "sa");
  // The next meter by number is started, without a message.
  EXPECT_EQ(frm.edtMeter1->text(), "W-02");
  EXPECT_EQ(frm.edtPrePos1->text(), "0");  // no reading yet
  EXPECT_TRUE(Msgs().Shown().isEmpty());

  // On the last meter the form says so and clears.
  frm.StartReading(Meter(62));
  frm.edtThePos1->setText("5");
  frm.Button1->click();
  EXPECT_EQ(Msgs().LastText(), "\r\n抄表记录成功!\t");
  EXPECT_EQ(frm.edtMeter1->text(), "");
  EXPECT_EQ(Count("meterpos"), 3);

  // Without a meter nothing is stored; the refusal is shown.
  Msgs().Clear();
  frm.edtThePos1->setText("5");
  frm.Button1->click();
  EXPECT_EQ(Count("meterpos"), 3);
  EXPECT_FALSE(Msgs().Shown().isEmpty());
}

TEST_F(ReadingScreens, PublicPanelSharesFollowTheReadingAndTypedOverAmounts) {
  TPosEditFrm frm(TPosEditFrm::TMode::NewPublic, {});
  frm.StartReading(Meter(64));
  EXPECT_EQ(frm.edtShareStyle2->text(), "按建筑面积分摊");
  ASSERT_EQ(frm.Shares->RecordCount(), 3);
  frm.edtThePos2->setText("30");
  EXPECT_EQ(frm.edtFund2->text(), "90.00");
  auto parts = [&frm] {
    QStringList out;
    for (const RMeterposhare& s : frm.Shares->GetRecords())
      out << QStringLiteral("%1/%2").arg(s.QtyShare, 0, 'f', 2).arg(s.FundShare, 0, 'f', 2);
    return out;
  };
  EXPECT_EQ(parts(), QStringList({"8.00/24.00", "10.00/30.00", "12.00/36.00"}));
  // The amount typed over: the shares follow it.
  frm.edtFund2->setText("15");
  emit frm.edtFund2->textEdited("15");
  EXPECT_EQ(parts(), QStringList({"8.00/4.00", "10.00/5.00", "12.00/6.00"}));

  frm.btnOk21->click();
  EXPECT_EQ(Msgs().LastText(), "\r\n抄表记录成功!\t");
  EXPECT_EQ(Count("meterposhare"), 3);
  EXPECT_EQ(Value("select sum(FundShare) from meterposhare").toDouble(), 15);
  EXPECT_EQ(Value("select Fund from meterpos where MeterId=64").toDouble(), 15);
  EXPECT_EQ(frm.Shares->RecordCount(), 0);
}

// A reading below the previous one is refused on the screen with a sentence, before the save:
// nothing is stored, the form keeps what was typed, and a corrected reading goes through.
TEST_F(ReadingScreens, AReadingBelowThePreviousOneIsRefusedOnBothPanels) {
  TPosEditFrm room(TPosEditFrm::TMode::NewRoom, {});
  room.StartReading(Meter(60));  // last read at 100
  room.edtThePos1->setText("93.6");
  EXPECT_EQ(room.edtFund1->text(), "-19.20");
  room.Button1->click();
  ASSERT_EQ(Msgs().Shown().size(), 1);
  EXPECT_EQ(Msgs().LastText(), "本次读数93.6小于上次读数100, 不能保存. 请核对读数.");
  EXPECT_EQ(Msgs().Shown().last().Icon, IMessageService::TIcon::Warning);
  EXPECT_EQ(Count("meterpos"), 1);
  EXPECT_EQ(room.edtThePos1->text(), "93.6");
  EXPECT_EQ(room.edtMeter1->text(), "W-01");
  room.edtThePos1->setText("104.5");
  room.Button1->click();
  EXPECT_EQ(Msgs().LastText(), "\r\n抄表记录成功!\t");
  EXPECT_EQ(Value("select UsePos from meterpos where MeterId=60 and ThePos=104.5").toDouble(), 4.5);

  Msgs().Clear();
  TPosEditFrm pub(TPosEditFrm::TMode::NewPublic, {});
  pub.StartReading(Meter(64));
  pub.edtPrePos2->setText("41");
  pub.edtThePos2->setText("52");
  // A negative usage pasted over the computed one.
  pub.edtUsePos2->setText("-11");
  pub.btnOk21->click();
  EXPECT_EQ(Msgs().LastText(), "本期用量-11小于0, 不能保存. 请核对用量.");
  pub.edtThePos2->setText("39");
  pub.btnOk21->click();
  EXPECT_EQ(Msgs().LastText(), "本次读数39小于上次读数41, 不能保存. 请核对读数.");
  EXPECT_EQ(Count("meterpos"), 2);
  EXPECT_EQ(Count("meterposhare"), 0);
}

// The share grid's total row shows what the shares add up to: the reading's usage and amount,
// also when the amount does not divide evenly among the rooms.
TEST_F(ReadingScreens, ShareGridTotalsAddUpToTheReading) {
  TPosEditFrm frm(TPosEditFrm::TMode::NewPublic, {});
  frm.StartReading(Meter(64));
  frm.edtThePos2->setText("31.9");  // 80, 100 and 120 m²: 8.507, 10.633, 12.76
  EXPECT_EQ(frm.edtFund2->text(), "95.70");
  frm.edtFund2->setText("95.71");
  emit frm.edtFund2->textEdited("95.71");
  QStringList parts;
  for (const RMeterposhare& s : frm.Shares->GetRecords())
    parts << QStringLiteral("%1/%2").arg(s.QtyShare, 0, 'f', 2).arg(s.FundShare, 0, 'f', 2);
  EXPECT_EQ(parts, QStringList({"8.51/25.52", "10.63/31.90", "12.76/38.29"}));
  EXPECT_EQ(frm.ShareGrid1->FooterText("QtyShare"), "31.9");
  EXPECT_EQ(frm.ShareGrid1->FooterText("FundShare"), "95.71");
  frm.btnOk21->click();
  EXPECT_EQ(Value("select count(0) from meterposhare where PosId=2").toInt(), 3);
  EXPECT_EQ(qRound64(Value("select sum(FundShare) from meterposhare").toDouble() * 100), 9571);
}

// A stored public reading is shown with its shares as they were stored (here as an equal split
// made before the meter was changed to share by area, short by a cent): showing it allocates
// nothing anew.
TEST_F(ReadingScreens, AStoredReadingShowsItsStoredShares) {
  TDatabase& db = TheDatabase();
  db.Execute(
      "insert into meterpos(Id, MeterId, PrePos, ThePos, UsePos, Price, Fund, ReadTime)values(5, 64, 200, "
      "261.7, 61.7, 3, 185.1, '2013-02-05 00:00:00')");
  const char* shares[] = {"(1, 5, 10, 20.57, 61.7)", "(2, 5, 11, 20.57, 61.7)", "(3, 5, 12, 20.57, 61.69)"};
  for (const char* v : shares)
    db.Execute(QStringLiteral("insert into meterposhare(Id, PosId, RoomId, QtyShare, FundShare)values") +
               QString::fromLatin1(v));
  RMeterpos r;
  ASSERT_TRUE(TMeterpospubSet::LoadDocument(5, r));
  std::sort(r.Shares.begin(), r.Shares.end(), [](auto& a, auto& b) { return a.Id < b.Id; });
  TPosEditFrm frm(TPosEditFrm::TMode::EditPublic, {});
  frm.ShowRecord(r);
  QStringList parts;
  for (const RMeterposhare& s : frm.Shares->GetRecords())
    parts << QStringLiteral("%1/%2").arg(s.QtyShare, 0, 'f', 2).arg(s.FundShare, 0, 'f', 2);
  EXPECT_EQ(parts, QStringList({"20.57/61.70", "20.57/61.70", "20.57/61.69"}));
  EXPECT_EQ(frm.edtFund2->text(), "185.10");
  EXPECT_EQ(frm.ShareGrid1->FooterText("FundShare"), "185.09");
  // A new reading typed in allocates afresh.
  frm.edtThePos2->setText("262");
  EXPECT_EQ(frm.ShareGrid1->FooterText("FundShare"), frm.edtFund2->text());
}

TEST_F(ReadingScreens, QueryRefusesToEditOrDeleteAPaidReading) {
  TheDatabase().Execute(
      "insert into meterpos(Id, MeterId, PrePos, ThePos, ReadTime)values(2, 61, 0, 7, "
      "'2013-03-05 00:00:00')");
  TheDatabase().Execute("insert into receiptdls(dlId, MastId, PosId)values(1, 1, 1)");
  TMeterposQueryFrm frm(false);
  frm.edtMeterCode1->setText("W-0");
  frm.btnFind1->click();
  ASSERT_EQ(frm.PosList->RecordCount(), 2);
  frm.PosList->First();  // reading 1, paid
  frm.actEdit1->trigger();
  EXPECT_EQ(Msgs().LastText(), "\r\n抄表记录已收款, 不能进行修改操作!\t");
  frm.actDelete1->trigger();
  EXPECT_EQ(Msgs().LastText(), "\r\n抄表记录已收款, 不能进行删除操作!\t");
  EXPECT_EQ(Count("meterpos"), 2);

  frm.PosList->Last();  // reading 2, unpaid
  Msgs().Script({IMessageService::TAnswer::Ok});
  frm.actDelete1->trigger();
  EXPECT_EQ(Msgs().LastText(), "\r\n确定要删除该抄表记录吗?\t");
  EXPECT_EQ(Count("meterpos"), 1);
  EXPECT_EQ(frm.PosList->RecordCount(), 1);
}

// Pictures of the reading screens over the demo estate, for a person to look at.
class ReadingShots : public RegisterGuiTest {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("YLFMS_SHOTS")) GTEST_SKIP() << "YLFMS_SHOTS is not set";
    RegisterGuiTest::SetUp();
    for (const char* t : {"checkins", "sales", "rooms", "houses", "community"})
      TheDatabase().Execute(QStringLiteral("delete from %1").arg(t));
    QString message;
    ASSERT_TRUE(TDemoEstate::Fill(message)) << message.toStdString();
  }
  static void Snap(QWidget* w, const QString& name) {
    w->show();
    w->activateWindow();
    Settle(150);
    Shot(w, name);
  }
};

TEST_F(ReadingShots, EntryFormAndQueries) {
  TPosEditFrm room(TPosEditFrm::TMode::NewRoom, {});
  room.StartReading([] {
    RMeter m;
    TMeterSet::LoadDocument(1, m);
    return m;
  }());
  room.edtThePos1->setText(QString::number(room.edtPrePos1->AsDouble() + 18.5));
  Snap(&room, "reading-entry-room");

  TPosEditFrm pub(TPosEditFrm::TMode::NewPublic, {});
  const int meter = Value("select min(Id) from meters where RoomId is null").toInt();
  pub.StartReading([meter] {
    RMeter m;
    TMeterSet::LoadDocument(meter, m);
    return m;
  }());
  pub.edtThePos2->setText(QString::number(pub.edtPrePos2->AsDouble() + 96));
  Snap(&pub, "reading-entry-public");

  TMeterposQueryFrm query(false);
  query.resize(1280, 720);
  query.btnFind1->click();
  Snap(&query, "reading-query");

  TMeterposQueryFrm pubQuery(true);
  pubQuery.resize(1280, 720);
  pubQuery.btnFind1->click();
  Snap(&pubQuery, "reading-query-public");
}

}  // namespace
