// Screens whose work can take seconds on a large estate, driven through their widgets
// (offscreen): the fee query reads on a worker thread under a progress dialog that can be
// cancelled, the grid's export too; and the screen details that follow the typed controls: the
// meter pick dialog of reading entry works on meters through the meter dialogs, the fee-item
// combos move on with Enter.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "bizs/tfarequery.h"
#include "data/tdatabase.h"
#include "forms/tfarebilldlgfrm.h"
#include "forms/tfarequeryfrm.h"
#include "forms/tmetereditfrm.h"
#include "forms/tposeditfrm.h"
#include "framework/tshellopen.h"
#include "framework/tylcombobox.h"
#include "framework/tyledit.h"
#include "framework/tylgridcx.h"
#include "guitools.h"
#include "office/toperator.h"
#include "registergui.h"
#include "uis/tcombobox.h"
#include "uis/tdbgrid.h"
#include "uis/tpickerfrm.h"

namespace {

// Presses "取消" on the progress dialog of a worker as soon as the event loop that waits for it
// runs: the press comes before the worker's answer can be taken.
// Many tries: under load the file dialog takes many turns of the event loop to close, and the
// export's progress dialog only exists after it.
void CancelProgressSoon(QWidget* owner, int tries = 100000) {
  QTimer::singleShot(0, owner, [owner, tries] {
    if (auto* dialog = owner->findChild<QProgressDialog*>()) {
      auto* button = dialog->findChild<QPushButton*>();
      if (!button) return ADD_FAILURE() << "no cancel button";
      return button->click();
    }
    if (tries > 0) return CancelProgressSoon(owner, tries - 1);
    ADD_FAILURE() << "no progress dialog";
  });
}

template <class T>
T* TopWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
  return nullptr;
}

// The register's estate with two fee items, a bill of three lines (two unpaid, one paid) and a
// room meter of water in room 10.
class ScaleScreens : public RegisterGuiTest {
 protected:
  void SetUp() override {
    RegisterGuiTest::SetUp();
    if (HasFatalFailure()) return;
    CurrentOperator().LoginId = "sa";
    auto& db = TheDatabase();
    db.Execute(
        "insert into fareitems(Id, Name, KindId, Price, Periods, FineRate)values(1, '物业费', 1, 50, 1, 0)");
    db.Execute(
        "insert into fareitems(Id, Name, KindId, Price, Periods, FineRate)values(2, '水费', 2, 2, 1, 0)");
    db.Execute(
        "insert into farebill(Id, Code, FareId, Billman, BillTime)values(1, 'FY13030001', 1, 'sa', :T)",
        {MakeParam("T", QDateTime(QDate(2013, 3, 1), QTime(9, 0)))});
    for (int room : {10, 11, 30})
      db.Execute("insert into faredls(dlId, MastId, RoomId, Price, Fund)values(:dl, 1, :R, 50, 50)",
                 {MakeParam("dl", room), MakeParam("R", room)});
    db.Execute("insert into receipt(Id, Code, Bizdate, Billman)values(1, 'FK13030001', :T, 'sa')",
               {MakeParam("T", QDateTime(QDate(2013, 3, 5), QTime(0, 0)))});
    db.Execute("insert into receiptdls(dlId, MastId, FaredlId)values(1, 1, 30)");
    db.Execute("insert into meters(Id, Code, ItemId, RoomId)values(40, 'S1', 2, 10)");
  }
  void TearDown() override {
    CurrentOperator().Clear();
    RegisterGuiTest::TearDown();
  }
};

TEST_F(ScaleScreens, FeeQueryReadsAwayFromTheScreenAndACancelKeepsWhatWasShown) {
  TFareQueryFrm* frm = TFareQueryFrm::Open(TFareQueryFrm::TMode::Query);
  ASSERT_TRUE(frm);
  EXPECT_TRUE(frm->windowState() & Qt::WindowMaximized) << "the fee query opens maximised";
  frm->edtPaid1->setCurrentIndex(frm->edtPaid1->findText(QStringLiteral("未收")));
  frm->btnFind1->click();
  ASSERT_EQ(frm->Query()->RecordCount(), 2) << "the two unpaid bill lines";
  EXPECT_EQ(frm->DBGrid1->model()->rowCount(), 2);
  EXPECT_EQ(frm->findChild<QProgressDialog*>(), nullptr) << "the dialog is gone";

  // A cancelled search leaves the rows shown before, and the screen answers as before.
  frm->Reset();
  CancelProgressSoon(frm);
  frm->btnFind1->click();
  EXPECT_EQ(frm->Query()->RecordCount(), 2) << "the earlier result stays";
  EXPECT_TRUE(frm->Query()->Active());
  EXPECT_TRUE(Msgs().Shown().isEmpty()) << Msgs().LastText().toStdString();
  frm->btnFind1->click();
  EXPECT_EQ(frm->Query()->RecordCount(), 3) << "all charges";
  EXPECT_EQ(frm->findChild<QProgressDialog*>(), nullptr);

  frm->close();
  Settle();
}

TEST_F(ScaleScreens, ACancelledExportWritesNothingAndTheNextOneWritesTheFile) {
  QTemporaryDir dir;
  const TShellOpener previous = SetShellOpener([](const QString&) { return true; });
  TFareQueryFrm* frm = TFareQueryFrm::Open(TFareQueryFrm::TMode::Query);
  frm->btnFind1->click();
  ASSERT_EQ(frm->Query()->RecordCount(), 3);

  QString file = dir.filePath(QStringLiteral("费用.xlsx"));
  auto choose = [this, &file](bool cancel, QWidget* owner) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, file, cancel, owner] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      timer->stop();
      timer->deleteLater();
      dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(file);
      if (cancel) CancelProgressSoon(owner);
      static_cast<QDialog*>(dialog)->accept();
    });
    timer->start(10);
  };
  choose(true, frm->DBGrid1);
  frm->DBGrid1->ExportToExcel();
  EXPECT_FALSE(QFile::exists(file)) << "a cancelled export leaves no file";
  EXPECT_EQ(frm->findChild<QProgressDialog*>(), nullptr);

  // A name of its own, so that a file the cancel failed to stop cannot bring up the overwrite
  // question and hold the test.
  const QString next = dir.filePath(QStringLiteral("费用2.xlsx"));
  file = next;
  choose(false, frm->DBGrid1);
  frm->DBGrid1->ExportToExcel();
  EXPECT_TRUE(QFile::exists(next)) << "the screen exports as before";
  EXPECT_GT(QFile(next).size(), 0);
  frm->close();
  Settle();
  SetShellOpener(previous);
}

// The pick dialog of reading entry adds, edits and deletes meters through the meter dialogs, as
// the meter window does, and a meter picked starts its reading.
TEST_F(ScaleScreens, MeterPickDialogWorksOnMetersThroughTheMeterDialogs) {
  TPosEditFrm::NewRoomReadings({}, nullptr, false);
  auto* entry = TopWindow<TPosEditFrm>();
  ASSERT_TRUE(entry);
  entry->edtFare1->setCurrentIndex(entry->edtFare1->findText(QStringLiteral("水费")));

  auto menuAction = [](TPickerFrm* f, const QString& caption) -> QAction* {
    for (QAction* a : f->DBGrid1->PopupMenuYl()->actions())
      if (a->text() == caption) return a;
    ADD_FAILURE() << "no menu entry " << caption.toStdString();
    return nullptr;
  };
  int dialogs = 0;
  TDialogDriver driver;
  driver
      .Then<TPickerFrm>([](TPickerFrm* f) {
        EXPECT_EQ(f->DBGrid1->DataSet()->RecordCount(), 1);
        QMetaObject::invokeMethod(f->btnNew1, &QPushButton::click, Qt::QueuedConnection);  // "新增"
      })
      .Then<TMeterEditFrm>([&](TMeterEditFrm* m) {
        ++dialogs;
        EXPECT_TRUE(m->edtCode1->text().isEmpty()) << "a new meter";
        m->CancelBtn1->click();
      })
      .Then<TPickerFrm>([&](TPickerFrm* f) {
        QMetaObject::invokeMethod(menuAction(f, QStringLiteral("添加")), &QAction::trigger,
                                  Qt::QueuedConnection);
      })
      .Then<TMeterEditFrm>([&](TMeterEditFrm* m) {
        ++dialogs;
        m->CancelBtn1->click();
      })
      .Then<TPickerFrm>([&](TPickerFrm* f) {
        QMetaObject::invokeMethod(menuAction(f, QStringLiteral("修改")), &QAction::trigger,
                                  Qt::QueuedConnection);
      })
      .Then<TMeterEditFrm>([&](TMeterEditFrm* m) {
        ++dialogs;
        EXPECT_EQ(m->edtCode1->text(), QStringLiteral("S1")) << "the meter of the current row";
        m->CancelBtn1->click();
      })
      .Then<TPickerFrm>([&](TPickerFrm* f) {
        // "删除" asks first; answered Cancel, the meter stays.
        Msgs().Script({IMessageService::TAnswer::Cancel});
        menuAction(f, QStringLiteral("删除"))->trigger();
        EXPECT_EQ(Count("meters"), 1);
        EXPECT_FALSE(Msgs().Shown().isEmpty()) << "the delete asked";
        f->btnOk1->click();
      });
  entry->btnMeter1->click();
  ASSERT_TRUE(driver.Done()) << driver.Remaining() << " steps left";
  EXPECT_EQ(dialogs, 3);
  EXPECT_EQ(entry->edtMeter1->text(), QStringLiteral("S1")) << "the meter picked starts its reading";
  entry->close();
  Settle();
}

// Enter in the fee-item combos moves to the next field, as in every typed input.
TEST_F(ScaleScreens, FeeItemCombosMoveOnWithEnter) {
  TFareQueryFrm* frm = TFareQueryFrm::Open(TFareQueryFrm::TMode::Query);
  QApplication::setActiveWindow(frm);
  frm->edtItem1->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(frm->edtItem1->hasFocus());
  QTest::keyClick(frm->edtItem1, Qt::Key_Return);
  EXPECT_FALSE(frm->edtItem1->hasFocus()) << "Enter moved on";
  frm->close();

  TFareQueryFrm* notice = TFareQueryFrm::Open(TFareQueryFrm::TMode::Notice);
  QApplication::setActiveWindow(notice);
  notice->edtFareItems1->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(notice->edtFareItems1->hasFocus());
  QTest::keyClick(notice->edtFareItems1, Qt::Key_Return);
  EXPECT_FALSE(notice->edtFareItems1->hasFocus());
  notice->close();

  TFareBillDlgFrm dlg;
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  dlg.edtFare1->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(dlg.edtFare1->hasFocus());
  QTest::keyClick(dlg.edtFare1, Qt::Key_Return);
  EXPECT_TRUE(dlg.edtCommunity1->hasFocus()) << "Enter moved to the community";
  EXPECT_TRUE(dlg.isVisible()) << "and did not close the dialog";
  Settle();
}

}  // namespace
