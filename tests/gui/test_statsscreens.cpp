// The statistics screens driven through their widgets (offscreen) on the register's small estate
// with a few charges: the filter reaches the tables as typed, both views of each screen show the
// right sums, a stopped or failed computation empties the table and says so, export and chart
// saving check the export right, and the chart page follows each computation.
#include <gtest/gtest.h>

#include <QBarSeries>
#include <QBarSet>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHorizontalStackedBarSeries>
#include <QImage>
#include <QLineEdit>
#include <QLineSeries>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include "app/registerscreens.h"
#include "data/tclock.h"
#include "data/tdatabase.h"
#include "data/tmoney.h"
#include "forms/tfaretotalfrm.h"
#include "forms/trectotalfrm.h"
#include "forms/tstatchartview.h"
#include "framework/screenkeys.h"
#include "framework/tmall.h"
#include "framework/trep.h"
#include "framework/treporterfrm.h"
#include "framework/tshellopen.h"
#include "framework/tyldatetimepicker.h"
#include "framework/tyldbgrid.h"
#include "framework/tylgridheader.h"
#include "gridfixture.h"
#include "guitools.h"
#include "office/tgridlayout.h"
#include "office/toperator.h"
#include "registergui.h"
#include "tots/thousesum.h"
#include "tots/titemrecset.h"
#include "tots/troomrecset.h"
#include "tots/troomsum.h"
#include "uis/tcombobox.h"
#include "xlsxreader.h"

namespace {

QDateTime At(int y, int m, int d, int h = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, 0));
}

// Charges of the small estate, with the clock on 2013-03-15 (March is this month):
//   物业费 (item 1) bills: room 10 100.50 paid (Mar 1) and 100.50 paid (Feb 1); room 20 120 unpaid
//                    (Mar 1); room 30 66.60 unpaid (Mar 1) and 66.60 paid (Feb 1)
//   水费 (item 2) room 11's meter: 20.25 unpaid (Mar 2, 08:00), 30 paid (Feb 2)
//                public meter 61 read on Mar 3: room 12 12.34 unpaid, room 30 7.66 paid
class StatsScreens : public RegisterGuiTest {
 protected:
  void SetUp() override {
    RegisterGuiTest::SetUp();
    if (HasFatalFailure()) return;
    TDatabase& db = TheDatabase();
    db.Execute(
        "insert into fareitems(Id, Name, KindId, Price, Periods, FineRate)values(1, '物业费', 3, 1, 1, 0)");
    db.Execute(
        "insert into fareitems(Id, Name, KindId, Price, Periods, FineRate)values(2, '水费', 2, 2, 1, 0)");
    Bill(1, At(2013, 3, 1), {{1, 10, 100.5}, {2, 20, 120}, {3, 30, 66.6}});
    Bill(2, At(2013, 2, 1), {{4, 10, 100.5}, {5, 30, 66.6}});
    db.Execute("insert into meters(Id, Code, ItemId, RoomId)values(60, 'S60', 2, 11)");
    db.Execute("insert into meters(Id, Code, ItemId, RoomId, ShareStyleId)values(61, 'G61', 2, null, 1)");
    Reading(5, 60, 20.25, At(2013, 3, 2, 8));
    Reading(6, 60, 30, At(2013, 2, 2));
    Reading(7, 61, 20, At(2013, 3, 3));
    for (auto [id, room, fund] : {std::tuple{1, 12, 12.34}, std::tuple{2, 30, 7.66}})
      db.Execute("insert into meterposhare(Id, PosId, RoomId, QtyShare, FundShare)values(:Id, 7, :R, 1, :F)",
                 {MakeParam("Id", id), MakeParam("R", room), MakeParam("F", fund)});
    Pay("FaredlId", 1);
    Pay("FaredlId", 4);
    Pay("FaredlId", 5);
    Pay("PosId", 6);
    Pay("PoshareId", 2);
    m_previousOpener = SetShellOpener([this](const QString& file) {
      m_opened << file;
      return true;
    });
    Msgs().Clear();
  }
  void TearDown() override {
    SetShellOpener(m_previousOpener);
    RegisterGuiTest::TearDown();
  }

  struct TLine {
    int DlId, RoomId;
    double Fund;
  };
  static void Bill(int id, const QDateTime& at, std::initializer_list<TLine> lines) {
    TheDatabase().Execute(
        "insert into farebill(Id, Code, FareId, Billman, BillTime)values(:Id, :Code, 1, 'sa', :T)",
        {MakeParam("Id", id), MakeParam("Code", QStringLiteral("FY1303000%1").arg(id)), MakeParam("T", at)});
    for (const TLine& l : lines)
      TheDatabase().Execute(
          "insert into faredls(dlId, MastId, RoomId, Price, Fund)values(:dl, :M, :R, 1, :F)",
          {MakeParam("dl", l.DlId), MakeParam("M", id), MakeParam("R", l.RoomId), MakeParam("F", l.Fund)});
  }
  static void Reading(int id, int meter, double fund, const QDateTime& at) {
    TheDatabase().Execute(
        "insert into meterpos(Id, MeterId, UsePos, Price, Fund, Readman, ReadTime)values(:Id, :M, 10, 1, :F, "
        "'sa', :T)",
        {MakeParam("Id", id), MakeParam("M", meter), MakeParam("F", fund), MakeParam("T", at)});
  }
  void Pay(const char* column, int charge) {
    const int id = ++m_receipts;
    TheDatabase().Execute(
        "insert into receipt(Id, Code, RoomId, Bizdate, Billman)values(:Id, :Code, 0, :T, 'sa')",
        {MakeParam("Id", id), MakeParam("Code", QStringLiteral("FK1303000%1").arg(id)),
         MakeParam("T", At(2013, 3, 10))});
    TheDatabase().Execute(
        QStringLiteral("insert into receiptdls(dlId, MastId, %1, Finefund)values(:Id, :Id, :C, 0)")
            .arg(QString::fromLatin1(column)),
        {MakeParam("Id", id), MakeParam("C", charge)});
  }

  // The amount of a row's cell as the table holds it; nullopt for an empty cell or no such row.
  static std::optional<double> Amount(TDataTable* table, const QString& key, int id, const QString& field) {
    const int k = table->FieldIndex(key);
    const int c = table->FieldIndex(field);
    for (int r = 0; r < table->RecordCount(); ++r)
      if (table->Cell(r, k).toInt() == id) {
        const QVariant v = table->Cell(r, c);
        return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
      }
    return std::nullopt;
  }
  static int RowOf(TDataTable* table, const QString& key, int id) {
    const int k = table->FieldIndex(key);
    for (int r = 0; r < table->RecordCount(); ++r)
      if (table->Cell(r, k).toInt() == id) return r;
    return -1;
  }
  // The picker set to a day (its box ticked); a day of 0 unticks it.
  static void SetDay(TylDateTimePicker* picker, const QDate& day) {
    if (!day.isValid()) {
      picker->SetChecked(false);
      return;
    }
    picker->SetAsDate(day);
    picker->SetChecked(true);
  }
  // Chooses a building the way a user does: the list drops down (and is refilled), then a click.
  static void ChooseHouse(TTotalFrm& frm, int houseId) {
    static_cast<QComboBox*>(frm.edtHouse1)->showPopup();
    frm.edtHouse1->hidePopup();
    frm.edtHouse1->SelectHouseId(houseId);
  }
  static QStringList Items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
  }
  // Types the file name into the save dialog and accepts it.
  static void ChooseFile(const QString& path) {
    WhenShown<QFileDialog>([path](QFileDialog* dialog) {
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (!name) {
        ADD_FAILURE() << "no file name field";
        return dialog->reject();
      }
      name->setText(path);
      static_cast<QDialog*>(dialog)->accept();
    });
  }
  static void LogIn(const QString& rights) {
    TheDatabase().Execute("delete from operator where LoginId='li'");
    TheDatabase().Execute("insert into operator(LoginId, Name, Rights)values('li', '李', :R)",
                          {MakeParam("R", rights)});
    CurrentOperator().Load("li");
  }

  TFixedClock m_clock{At(2013, 3, 15, 10)};
  QTemporaryDir m_files;
  QStringList m_opened;

 private:
  int m_receipts = 0;
  TShellOpener m_previousOpener;
};

TEST_F(StatsScreens, TheFacadeOpensEachScreenMaximisedOncePerRequest) {
  Tmall mall;
  RegisterScreens(mall);
  ASSERT_TRUE(mall.IsAvailable(TMallCommand::FareTotal));
  ASSERT_TRUE(mall.IsAvailable(TMallCommand::RecTotal));
  mall.OpenFareTotal();
  mall.OpenFareTotal();
  mall.OpenRecTotal();
  QList<TFareTotalFrm*> fares;
  QList<TRecTotalFrm*> recs;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* f = qobject_cast<TFareTotalFrm*>(w)) fares << f;
    if (auto* r = qobject_cast<TRecTotalFrm*>(w)) recs << r;
  }
  ASSERT_EQ(fares.size(), 2);
  ASSERT_EQ(recs.size(), 1);
  for (TTotalFrm* frm : {static_cast<TTotalFrm*>(fares.first()), static_cast<TTotalFrm*>(recs.first())}) {
    EXPECT_TRUE(frm->isVisible());
    EXPECT_TRUE(frm->windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(frm->isModal());
  }
  for (TTotalFrm* frm : fares) frm->close();
  for (TTotalFrm* frm : recs) frm->close();
  Settle();
}

// Opening fills the lists, shows the first view's grid with its layout key and starts reset:
// dates on today and unticked, nothing chosen. The second view's table waits for its entry.
TEST_F(StatsScreens, OpeningShowsTheFirstViewWithAnEmptyFilter) {
  TFareTotalFrm fare;
  EXPECT_EQ(fare.windowTitle(), QStringLiteral("费用汇总表"));
  EXPECT_EQ(Items(fare.edtTotalObj1), QStringList({"按每户", "按楼幢"}));
  EXPECT_EQ(Items(fare.edtPayif1), QStringList({"已收", "未收", "全部"}));
  EXPECT_EQ(fare.edtPayif1->currentIndex(), -1);
  EXPECT_EQ(Items(fare.edtCommunity1), QStringList({"翠湖花园", "金桂苑"}));
  EXPECT_EQ(fare.edtTotalObj1->currentIndex(), 0);
  EXPECT_EQ(fare.Stack1->currentWidget(), fare.DBGrid1);
  EXPECT_EQ(fare.DBGrid1->LayoutKey(), GridLayout::RoomFareTotal);
  ASSERT_NE(fare.RoomSum(), nullptr);
  EXPECT_EQ(fare.DBGrid1->DataSet(), fare.RoomSum());
  EXPECT_EQ(fare.HouseSum(), nullptr) << "made when its entry is first chosen";
  EXPECT_FALSE(fare.actChart1->isEnabled()) << "no chart per room";

  TRecTotalFrm rec;
  EXPECT_EQ(rec.windowTitle(), QStringLiteral("收费状况分析"));
  EXPECT_EQ(Items(rec.edtObject1), QStringList({"按每户", "按费用项目"}));
  EXPECT_EQ(Items(rec.edtFareItem1), QStringList({"物业费", "水费"}));
  EXPECT_EQ(rec.edtFareItem1->currentIndex(), -1);
  EXPECT_EQ(rec.DBGrid1->LayoutKey(), GridLayout::RoomCollection);
  EXPECT_EQ(rec.ItemrecSet(), nullptr);
  EXPECT_EQ(rec.DBGrid1->ColumnTitle("Recfund1"), QStringLiteral("本月费用|已收"));
  EXPECT_EQ(rec.DBGrid1->TitleHeader()->Levels(), 2) << "two-level titles";

  for (TTotalFrm* frm : {static_cast<TTotalFrm*>(&fare), static_cast<TTotalFrm*>(&rec)}) {
    for (TylDateTimePicker* d : {frm->edtBizdate1, frm->edtBizdate2}) {
      EXPECT_FALSE(d->Checked());
      EXPECT_EQ(d->Editor()->date(), QDate(2013, 3, 15)) << "today";
    }
    EXPECT_EQ(frm->edtCommunity1->currentIndex(), -1);
    EXPECT_EQ(frm->edtHouse1->currentIndex(), -1);
  }
}

// What the inputs put into the filter record: days at 00:00 or null, the chosen keys or null,
// the pay state as true, false or null. The building list follows the community at each drop-down.
TEST_F(StatsScreens, FindFillsTheFilterFromTheInputs) {
  TFareTotalFrm frm;
  frm.show();
  // The building list holds the chosen community's buildings each time it drops down.
  const struct {
    int Community;
    QStringList Houses;
  } lists[] = {{0, {"B楼", "A楼", "1栋"}}, {1, {"B楼", "A楼"}}, {2, {"1栋"}}, {0, {"B楼", "A楼", "1栋"}}};
  for (const auto& l : lists) {
    SCOPED_TRACE(l.Community);
    if (l.Community)
      frm.edtCommunity1->SelectCommunityId(l.Community);
    else
      frm.edtCommunity1->setCurrentIndex(-1);
    static_cast<QComboBox*>(frm.edtHouse1)->showPopup();
    frm.edtHouse1->hidePopup();
    QStringList houses = Items(frm.edtHouse1);
    houses.sort();
    QStringList expected = l.Houses;
    expected.sort();
    EXPECT_EQ(houses, expected);
  }
  // A building chosen stays chosen when the list drops down again and still holds it.
  ChooseHouse(frm, 4);
  static_cast<QComboBox*>(frm.edtHouse1)->showPopup();
  frm.edtHouse1->hidePopup();
  EXPECT_EQ(frm.edtHouse1->HouseId(), QVariant(4));
  frm.edtCommunity1->SelectCommunityId(2);
  static_cast<QComboBox*>(frm.edtHouse1)->showPopup();
  frm.edtHouse1->hidePopup();
  EXPECT_FALSE(frm.edtHouse1->HouseId().isValid()) << "not a building of that community";

  const struct {
    const char* Name;
    QDate From, To;
    int Community, House;
    int Payif;  // the item chosen, -1 none
    QVariant Paid;
  } cases[] = {
      {"nothing chosen", {}, {}, 0, 0, -1, QVariant()},
      {"dates, paid", QDate(2013, 3, 1), QDate(2013, 3, 2), 0, 0, 0, true},
      {"upper date, unpaid", {}, QDate(2013, 2, 28), 0, 0, 1, false},
      {"community, all", {}, {}, 1, 0, 2, QVariant()},
      {"community and building", QDate(2013, 1, 1), {}, 1, 3, -1, QVariant()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    frm.btnReset1->click();
    SetDay(frm.edtBizdate1, c.From);
    SetDay(frm.edtBizdate2, c.To);
    if (c.Community) frm.edtCommunity1->SelectCommunityId(c.Community);
    if (c.House) ChooseHouse(frm, c.House);
    frm.edtPayif1->setCurrentIndex(c.Payif);
    frm.Button1->click();
    TSumWhere& w = *frm.RoomSum()->Where();
    EXPECT_EQ(w.FieldByName("Bizdate1").Value(),
              c.From.isValid() ? QVariant(QDateTime(c.From, QTime(0, 0))) : QVariant());
    EXPECT_EQ(w.FieldByName("Bizdate2").Value(),
              c.To.isValid() ? QVariant(QDateTime(c.To, QTime(0, 0))) : QVariant());
    EXPECT_EQ(w.FieldByName("CommunityId").Value(), c.Community ? QVariant(c.Community) : QVariant());
    EXPECT_EQ(w.FieldByName("HouseId").Value(), c.House ? QVariant(c.House) : QVariant());
    EXPECT_EQ(w.FieldByName("Payif").Value().isNull(), c.Paid.isNull());
    if (!c.Paid.isNull()) {
      EXPECT_EQ(w.FieldByName("Payif").AsBoolean(), c.Paid.toBool());
    }
  }

  // Reset clears every choice, also the pay state; the table keeps its rows.
  const int rows = frm.RoomSum()->RecordCount();
  frm.btnReset1->click();
  EXPECT_FALSE(frm.edtBizdate1->Checked());
  EXPECT_EQ(frm.edtCommunity1->currentIndex(), -1);
  EXPECT_EQ(frm.edtHouse1->currentIndex(), -1);
  EXPECT_EQ(frm.edtPayif1->currentIndex(), -1);
  EXPECT_EQ(frm.RoomSum()->RecordCount(), rows);

  // With no view chosen (Delete clears the list) the buttons do nothing.
  frm.edtTotalObj1->setFocus();
  QTest::keyClick(frm.edtTotalObj1, Qt::Key_Delete);
  ASSERT_EQ(frm.CurrentView(), -1);
  EXPECT_FALSE(frm.actChart1->isEnabled());
  TheDatabase().Execute("insert into rooms(Id, Name, HouseId)values(13, '202', 3)");
  frm.Button1->click();
  frm.ToolButton2->trigger();
  frm.ToolButton3->trigger();
  EXPECT_EQ(frm.RoomSum()->RecordCount(), rows) << "not computed again";
  EXPECT_TRUE(Msgs().Shown().isEmpty());
  frm.edtTotalObj1->setCurrentIndex(0);
  frm.Button1->click();
  EXPECT_EQ(frm.RoomSum()->RecordCount(), 7) << "six rooms and the total row";

  // The collection analysis takes its fee item from its list.
  TRecTotalFrm rec;
  rec.edtFareItem1->SelectFareItemId(2);
  rec.edtCommunity1->SelectCommunityId(2);
  rec.Button1->click();
  EXPECT_EQ(rec.RoomrecSet()->Where()->FieldByName("ItemId").Value(), QVariant(2));
  EXPECT_EQ(rec.RoomrecSet()->Where()->FieldByName("CommunityId").Value(), QVariant(2));
  rec.btnReset1->click();
  EXPECT_EQ(rec.edtFareItem1->currentIndex(), -1);
  rec.Button1->click();
  EXPECT_TRUE(rec.RoomrecSet()->Where()->FieldByName("ItemId").IsNull());
}

// The fee summary per room and per building under the pay state and the dates: the sums as the
// table holds them and as the grid shows them (two decimals).
TEST_F(StatsScreens, FeeSummaryComputesBothViews) {
  TFareTotalFrm frm;
  frm.show();
  const struct {
    const char* Name;
    int Payif;
    QDate To;
    std::optional<double> Room10, Room11, Room30, TotalM1, TotalM2, Total;
  } cases[] = {
      {"all", -1, {}, 201, 50.25, 140.86, 454.2, 70.25, 524.45},
      {"all chosen", 2, {}, 201, 50.25, 140.86, 454.2, 70.25, 524.45},
      {"paid", 0, {}, 201, 30, 74.26, 267.6, 37.66, 305.26},
      {"unpaid", 1, {}, std::nullopt, 20.25, 66.6, 186.6, 32.59, 219.19},
      // The upper bound takes charges dated on its day at 00:00, not the reading at 08:00.
      {"up to Mar 2", -1, QDate(2013, 3, 2), 201, 30, 133.2, 454.2, 30, 484.2},
      {"up to Mar 3", -1, QDate(2013, 3, 3), 201, 50.25, 140.86, 454.2, 70.25, 524.45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    frm.btnReset1->click();
    frm.edtPayif1->setCurrentIndex(c.Payif);
    SetDay(frm.edtBizdate2, c.To);
    frm.Button1->click();
    TRoomSum* t = frm.RoomSum();
    ASSERT_EQ(t->RecordCount(), 6) << "five rooms and the total row";
    EXPECT_EQ(Amount(t, "RoomId", 10, "TotalFund"), c.Room10);
    EXPECT_EQ(Amount(t, "RoomId", 11, "TotalFund"), c.Room11);
    EXPECT_EQ(Amount(t, "RoomId", 30, "TotalFund"), c.Room30);
    EXPECT_EQ(Amount(t, "RoomId", 0, "m1"), c.TotalM1);
    EXPECT_EQ(Amount(t, "RoomId", 0, "m2"), c.TotalM2);
    EXPECT_EQ(Amount(t, "RoomId", 0, "TotalFund"), c.Total);
    EXPECT_EQ(frm.DBGrid1->CellText(RowOf(t, "RoomId", 0), "TotalFund"), MoneyText(*c.Total));
  }
  EXPECT_TRUE(Msgs().Shown().isEmpty());
  TRoomSum* t = frm.RoomSum();
  EXPECT_EQ(frm.DBGrid1->ColumnTitle("m1"), QStringLiteral("物业费"));
  EXPECT_EQ(frm.DBGrid1->CellText(RowOf(t, "RoomId", 30), "m1"), QStringLiteral("133.20"));
  EXPECT_EQ(frm.DBGrid1->CellText(RowOf(t, "RoomId", 20), "m2"), QString()) << "no charge: empty";
  EXPECT_EQ(t->Cell(RowOf(t, "RoomId", 0), t->FieldIndex("RoomNo")).toString(), QStringLiteral("合计"));

  // Per building, restricted to the first community.
  frm.edtTotalObj1->setCurrentIndex(1);
  ASSERT_NE(frm.HouseSum(), nullptr);
  EXPECT_EQ(frm.Stack1->currentWidget(), frm.DBGrid2);
  EXPECT_EQ(frm.DBGrid2->LayoutKey(), GridLayout::HouseFareTotal);
  frm.btnReset1->click();
  frm.edtCommunity1->SelectCommunityId(1);
  frm.Button1->click();
  THouseSum* h = frm.HouseSum();
  ASSERT_EQ(h->RecordCount(), 3) << "two buildings and the total row";
  EXPECT_EQ(h->Cell(RowOf(h, "HouseId", 3), h->FieldIndex("HouseName")).toString(),
            QStringLiteral("翠湖花园B楼"));
  EXPECT_EQ(Amount(h, "HouseId", 3, "m1"), 201);
  EXPECT_EQ(Amount(h, "HouseId", 3, "m2"), 62.59);
  EXPECT_EQ(Amount(h, "HouseId", 4, "TotalFund"), 120);
  EXPECT_EQ(Amount(h, "HouseId", 0, "TotalFund"), 383.59);
  EXPECT_EQ(frm.DBGrid2->CellText(RowOf(h, "HouseId", 0), "m2"), QStringLiteral("62.59"));
  EXPECT_EQ(frm.RoomSum()->RecordCount(), 6) << "the other view keeps its rows";

  // Back on the per-room view, "查找" computes that view's table only.
  frm.edtTotalObj1->setCurrentIndex(0);
  EXPECT_EQ(frm.Stack1->currentWidget(), frm.DBGrid1);
  frm.Button1->click();
  EXPECT_EQ(frm.RoomSum()->RecordCount(), 5) << "the rooms of the first community and the total row";
  EXPECT_EQ(h->RecordCount(), 3);
}

// Text columns are widened once to their longest text when the view has no saved layout; a saved
// layout keeps its widths.
TEST_F(StatsScreens, TextColumnsFitTheirTextsUnlessALayoutIsSaved) {
  TheDatabase().Execute("update houses set Name='第二期东区B座高层住宅楼' where Id=3");
  const QString longest = QStringLiteral("翠湖花园第二期东区B座高层住宅楼");
  {
    TFareTotalFrm frm;
    frm.show();
    frm.edtTotalObj1->setCurrentIndex(1);
    const int name = frm.HouseSum()->FieldIndex("HouseName");
    const int before = frm.DBGrid2->columnWidth(name);
    ASSERT_LT(before, frm.DBGrid2->fontMetrics().horizontalAdvance(longest))
        << "the fixture needs a long name";
    frm.Button1->click();
    EXPECT_GE(frm.DBGrid2->columnWidth(name), frm.DBGrid2->fontMetrics().horizontalAdvance(longest));
    // Once only: a width the user sets stays through the next "查找".
    frm.DBGrid2->setColumnWidth(name, 90);
    frm.Button1->click();
    EXPECT_EQ(frm.DBGrid2->columnWidth(name), 90);
  }
  ASSERT_TRUE(TGridLayout::Save(GridLayout::HouseFareTotal, "HouseName=True80\r\n"));
  TFareTotalFrm frm;
  frm.edtTotalObj1->setCurrentIndex(1);
  frm.Button1->click();
  EXPECT_EQ(frm.DBGrid2->columnWidth(frm.HouseSum()->FieldIndex("HouseName")), 80);
}

// The collection analysis per room and per fee item: this month against other months, received
// against outstanding; with a fee item chosen the other items' rows stay empty.
TEST_F(StatsScreens, CollectionAnalysisComputesBothViews) {
  TRecTotalFrm frm;
  frm.show();
  frm.Button1->click();
  TRoomrecSet* r = frm.RoomrecSet();
  const struct {
    int Room;
    const char* Field;
    std::optional<double> Value;
  } rooms[] = {
      {10, "Recfund1", 100.5}, {10, "Recfund0", 100.5},      {10, "Unfundt", std::nullopt},
      {11, "Unfund1", 20.25},  {11, "Recfund0", 30},         {11, "Shlfundt", 50.25},
      {30, "Unfund1", 66.6},   {30, "Recfund1", 7.66},       {30, "Shlfund1", 74.26},
      {0, "Shlfund1", 327.35}, {0, "Recfund1", 108.16},      {0, "Unfund1", 219.19},
      {0, "Shlfund0", 197.1},  {0, "Unfund0", std::nullopt}, {0, "Shlfundt", 524.45},
  };
  for (const auto& c : rooms) {
    SCOPED_TRACE(std::to_string(c.Room) + c.Field);
    EXPECT_EQ(Amount(r, "RoomId", c.Room, c.Field), c.Value);
  }
  EXPECT_EQ(frm.DBGrid1->CellText(RowOf(r, "RoomId", 0), "Recfund1"), QStringLiteral("108.16"));

  frm.edtObject1->setCurrentIndex(1);
  ASSERT_NE(frm.ItemrecSet(), nullptr);
  EXPECT_EQ(frm.DBGrid2->LayoutKey(), GridLayout::ItemCollection);
  const struct {
    const char* Name;
    int Item;  // chosen, 0 none
    std::optional<double> Rec1Item1, Un1Item1, Rec0Item1, Shl1Item2, RectItem2, ShltTotal;
  } items[] = {
      {"every item", 0, 100.5, 186.6, 167.1, 40.25, 37.66, 524.45},
      {"水费 only", 2, std::nullopt, std::nullopt, std::nullopt, 40.25, 37.66, 70.25},
  };
  for (const auto& c : items) {
    SCOPED_TRACE(c.Name);
    frm.btnReset1->click();
    if (c.Item) frm.edtFareItem1->SelectFareItemId(c.Item);
    frm.Button1->click();
    TItemrecSet* t = frm.ItemrecSet();
    EXPECT_EQ(t->Cell(RowOf(t, "ItemId", 1), t->FieldIndex("ItemName")).toString(), QStringLiteral("物业费"));
    EXPECT_EQ(Amount(t, "ItemId", 1, "Recfund1"), c.Rec1Item1);
    EXPECT_EQ(Amount(t, "ItemId", 1, "Unfund1"), c.Un1Item1);
    EXPECT_EQ(Amount(t, "ItemId", 1, "Recfund0"), c.Rec0Item1);
    EXPECT_EQ(Amount(t, "ItemId", 2, "Shlfund1"), c.Shl1Item2);
    EXPECT_EQ(Amount(t, "ItemId", 2, "Recfundt"), c.RectItem2);
    EXPECT_EQ(Amount(t, "ItemId", 0, "Shlfundt"), c.ShltTotal);
  }

  // A community chosen restricts the charges read per item: 金桂苑 has room 30 only.
  frm.btnReset1->click();
  frm.edtCommunity1->SelectCommunityId(2);
  frm.Button1->click();
  EXPECT_EQ(Amount(frm.ItemrecSet(), "ItemId", 0, "Shlfundt"), 140.86);
  EXPECT_TRUE(Msgs().Shown().isEmpty());
}

// "取消" in the progress dialog stops the computation: the table is emptied and the user told;
// the next "查找" computes again.
TEST_F(StatsScreens, CancelDuringComputeEmptiesTheTableAndSaysSo) {
  TFareTotalFrm fare;
  TRecTotalFrm rec;
  for (TTotalFrm* frm : {static_cast<TTotalFrm*>(&fare), static_cast<TTotalFrm*>(&rec)}) {
    SCOPED_TRACE(frm->windowTitle().toStdString());
    frm->show();
    frm->Button1->click();
    TDataTable* table = frm->Table(0);
    ASSERT_GT(table->RecordCount(), 0);
    Msgs().Clear();
    // Presses the dialog's cancel button as soon as the dialog exists.
    bool pressed = false;
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
      auto* dialog = frm->findChild<QProgressDialog*>();
      auto* cancel = dialog ? dialog->findChild<QPushButton*>() : nullptr;
      if (!cancel || pressed) return;
      EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
      cancel->click();
      pressed = true;
    });
    press.start(0);
    frm->Button1->click();
    press.stop();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(table->RecordCount(), 0);
    ASSERT_EQ(Msgs().Shown().size(), 1);
    EXPECT_EQ(Msgs().LastText(), TTotalFrm::NotDoneText());
    EXPECT_EQ(frm->findChild<QProgressDialog*>(), nullptr) << "the dialog is gone";

    Msgs().Clear();
    frm->Button1->click();
    EXPECT_GT(table->RecordCount(), 0);
    EXPECT_TRUE(Msgs().Shown().isEmpty());
  }
}

// A query that fails (here a table is missing) ends with an empty table and the plain message;
// the driver's text is not shown.
TEST_F(StatsScreens, AFailedComputeEmptiesTheTableAndSaysSo) {
  TFareTotalFrm fare;
  TRecTotalFrm rec;
  fare.Button1->click();
  rec.edtObject1->setCurrentIndex(1);
  rec.Button1->click();
  ASSERT_GT(fare.RoomSum()->RecordCount(), 0);
  ASSERT_GT(rec.ItemrecSet()->RecordCount(), 0);
  TheDatabase().Execute("drop table meterposhare");
  for (TTotalFrm* frm : {static_cast<TTotalFrm*>(&fare), static_cast<TTotalFrm*>(&rec)}) {
    SCOPED_TRACE(frm->windowTitle().toStdString());
    Msgs().Clear();
    frm->Button1->click();
    EXPECT_EQ(frm->Table(frm->CurrentView())->RecordCount(), 0);
    ASSERT_EQ(Msgs().Shown().size(), 1);
    EXPECT_EQ(Msgs().LastText(), TTotalFrm::NotDoneText());
  }
  rec.actChart1->setChecked(true);
  EXPECT_TRUE(rec.Chart()->IsEmpty()) << "no chart of a failed compute";
}

// "导出" is the grid's spreadsheet export with its rights check; "打印" hands the table and the
// filter record to the view's report group, also with its rights check.
TEST_F(StatsScreens, ExportAndPrintCheckTheirRights) {
  TRecTotalFrm frm;
  frm.show();
  frm.edtObject1->setCurrentIndex(1);
  frm.Button1->click();

  LogIn(",10002,");
  {
    TDialogDriver never;
    never.Then<QFileDialog>([](QFileDialog* d) { d->reject(); });
    frm.ToolButton2->trigger();
    Settle();
    EXPECT_EQ(never.Remaining(), 1) << "no file was asked for";
  }
  EXPECT_TRUE(
      Msgs().LastText().contains(QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(10004).")))
      << Msgs().LastText().toStdString();
  EXPECT_TRUE(m_opened.isEmpty());

  LogIn(",10004,");
  const QString file = m_files.filePath("items.xlsx");
  ChooseFile(file);
  frm.ToolButton2->trigger();
  ASSERT_EQ(m_opened, QStringList({file}));
  const QMap<QString, TXlsxCell> cells = XlsxCells(file);
  EXPECT_EQ(cells.value("A1").Text, QStringLiteral("费用名称"));
  EXPECT_EQ(cells.value("B1").Text, QStringLiteral("本月费用|应收"));
  EXPECT_EQ(cells.value("A2").Text, QStringLiteral("水费")) << "by charging method, then key";

  Msgs().Clear();
  frm.ToolButton3->trigger();
  EXPECT_TRUE(Msgs().LastText().contains(QStringLiteral("请与管理员联系(10002).")))
      << Msgs().LastText().toStdString();

  LogIn(",10002,");
  int group = 0;
  QList<TDataTable*> data;
  TDialogDriver driver;
  driver.Then<TReporterFrm>([&](TReporterFrm* f) {
    group = f->GroupId();
    for (int i = 0; i < f->Reper()->DataSetCount(); ++i) data << f->Reper()->DataSetAt(i);
    f->reject();
  });
  frm.ToolButton3->trigger();
  ASSERT_TRUE(driver.Done());
  EXPECT_EQ(group, ReportGroup::ItemCollection);
  EXPECT_EQ(data, (QList<TDataTable*>{frm.ItemrecSet(), frm.ItemrecSet()->Where()}));

  TFareTotalFrm fare;
  TDialogDriver roomPrint;
  roomPrint.Then<TReporterFrm>([&](TReporterFrm* f) {
    group = f->GroupId();
    data.clear();
    for (int i = 0; i < f->Reper()->DataSetCount(); ++i) data << f->Reper()->DataSetAt(i);
    f->reject();
  });
  fare.ToolButton3->trigger();
  ASSERT_TRUE(roomPrint.Done());
  EXPECT_EQ(group, ReportGroup::RoomFareTotal);
  EXPECT_EQ(data, (QList<TDataTable*>{fare.RoomSum(), fare.RoomSum()->Where()}));
}

// The chart page: offered for the per-item and per-building views only, drawn from the computed
// table after each "查找", saved as a PNG picture with the export right.
TEST_F(StatsScreens, TheChartFollowsEachComputeAndSavesAsPng) {
  TRecTotalFrm rec;
  rec.resize(1000, 700);
  rec.show();
  EXPECT_FALSE(rec.actChart1->isEnabled());
  rec.edtObject1->setCurrentIndex(1);
  ASSERT_TRUE(rec.actChart1->isEnabled());
  EXPECT_FALSE(rec.actSaveChart1->isEnabled());
  rec.actChart1->trigger();
  EXPECT_TRUE(rec.ChartShown());
  EXPECT_EQ(rec.Stack1->currentWidget(), rec.Chart());
  EXPECT_TRUE(rec.actSaveChart1->isEnabled());
  EXPECT_TRUE(rec.Chart()->IsEmpty()) << "nothing computed yet";

  rec.Button1->click();
  QChart* chart = rec.Chart()->chart();
  QBarSeries* bars = nullptr;
  QLineSeries* rate = nullptr;
  for (QAbstractSeries* s : chart->series()) {
    if (auto* b = qobject_cast<QBarSeries*>(s)) bars = b;
    if (auto* l = qobject_cast<QLineSeries*>(s)) rate = l;
  }
  ASSERT_NE(bars, nullptr);
  ASSERT_NE(rate, nullptr);
  ASSERT_EQ(bars->count(), 4);
  // The fee items in the table's order (by charging method): 水费, then 物业费.
  const char* fields[] = {"Recfund1", "Unfund1", "Recfund0", "Unfund0"};
  for (int s = 0; s < 4; ++s) {
    SCOPED_TRACE(fields[s]);
    QBarSet* set = bars->barSets().at(s);
    EXPECT_EQ(set->label(), TStatChartView::CollectionSets().at(s));
    ASSERT_EQ(set->count(), 2) << "one bar per fee item with charges";
    for (int item : {2, 1})
      EXPECT_DOUBLE_EQ(set->at(item == 2 ? 0 : 1),
                       Amount(rec.ItemrecSet(), "ItemId", item, fields[s]).value_or(0));
  }
  ASSERT_EQ(rate->count(), 2);
  EXPECT_DOUBLE_EQ(rate->at(0).y(), 53.6) << "37.66 of 70.25 received";
  EXPECT_DOUBLE_EQ(rate->at(1).y(), 58.9) << "267.60 of 454.20 received";

  // Redrawn after the next compute: one fee item chosen leaves one bar.
  rec.edtFareItem1->SelectFareItemId(2);
  rec.Button1->click();
  bars = qobject_cast<QBarSeries*>(rec.Chart()->chart()->series().value(0));
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(bars->barSets().at(0)->count(), 1);
  EXPECT_DOUBLE_EQ(bars->barSets().at(0)->at(0), 7.66);

  // Saving needs the export right, then writes the picture where the user chose.
  LogIn(",10002,");
  Msgs().Clear();
  rec.actSaveChart1->trigger();
  EXPECT_TRUE(Msgs().LastText().contains(QStringLiteral("(10004)."))) << Msgs().LastText().toStdString();
  LogIn(",10004,");
  const QString png = m_files.filePath("chart.png");
  // Offered in an existing folder, its path absolute: with a backup folder set, that folder's
  // parent.
  QDir(m_files.path()).mkpath("backups");
  TheDatabase().Execute("delete from [backup]");
  TheDatabase().Execute(
      "insert into [backup](TypeId, BackDir)values(0, :D)",
      {MakeParam("D", QDir::toNativeSeparators(m_files.filePath("backups")) + QDir::separator())});
  QString offered;
  WhenShown<QFileDialog>([&offered, png](QFileDialog* dialog) {
    offered = dialog->directory().absolutePath();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) {
      ADD_FAILURE() << "no file name field";
      return dialog->reject();
    }
    name->setText(png);
    static_cast<QDialog*>(dialog)->accept();
  });
  rec.actSaveChart1->trigger();
  EXPECT_EQ(QDir(offered).canonicalPath(), QDir(m_files.path()).canonicalPath());
  const QImage picture(png);
  ASSERT_FALSE(picture.isNull()) << Msgs().LastText().toStdString();
  EXPECT_EQ(picture.width(), rec.Chart()->width());
  EXPECT_GT(picture.height(), rec.Chart()->height() + 30) << "a heading above the chart";
  // The heading is drawn: the band above the chart is not blank.
  bool inked = false;
  for (int y = 0; y < picture.height() - rec.Chart()->height() && !inked; ++y)
    for (int x = 0; x < picture.width() && !inked; ++x) inked = picture.pixelColor(x, y) != Qt::white;
  EXPECT_TRUE(inked);
  Shot(rec.Chart(), "chart_view");
  if (!qEnvironmentVariableIsEmpty("YLFMS_SHOTS"))
    QFile::copy(png, QDir(qEnvironmentVariable("YLFMS_SHOTS")).filePath("chart_saved.png"));

  // The per-room view has no chart: the grid comes back and the button is off.
  rec.edtObject1->setCurrentIndex(0);
  EXPECT_FALSE(rec.actChart1->isEnabled());
  EXPECT_FALSE(rec.actChart1->isChecked());
  EXPECT_EQ(rec.Stack1->currentWidget(), rec.DBGrid1);
  EXPECT_FALSE(rec.actSaveChart1->isEnabled());

  // The fee summary's building chart stacks the fee items, the largest building on top.
  TFareTotalFrm fare;
  fare.show();
  fare.edtTotalObj1->setCurrentIndex(1);
  fare.Button1->click();
  fare.actChart1->trigger();
  auto* stack = qobject_cast<QHorizontalStackedBarSeries*>(fare.Chart()->chart()->series().value(0));
  ASSERT_NE(stack, nullptr);
  ASSERT_EQ(stack->count(), 2);
  EXPECT_EQ(stack->barSets().at(0)->label(), QStringLiteral("物业费"));
  EXPECT_EQ(stack->barSets().at(1)->label(), QStringLiteral("水费"));
  // Bottom to top: A楼 120, 1栋 140.86, B楼 263.59.
  const double m1[] = {120, 133.2, 201}, m2[] = {0, 7.66, 62.59};
  for (int h = 0; h < 3; ++h) {
    EXPECT_DOUBLE_EQ(stack->barSets().at(0)->at(h), m1[h]) << h;
    EXPECT_DOUBLE_EQ(stack->barSets().at(1)->at(h), m2[h]) << h;
  }
}

}  // namespace
