/*
 * Tests TReporterFrm, the chooser that lists the report templates of a group, and PrintReport,
 * which opens that chooser for a set of records. The fixture reads the list entries from ListBox1
 * and finds buttons by object name. It also arms the shared TDialogDriver to answer input boxes:
 * it checks the title, prompt and prefilled text, then types the answer. Each answer must be armed
 * before the command that shows the box. The tests cover placement, the design and print rights,
 * the built-in entry shown when a group has no template, template management, designing from the
 * built-in layout, templates of another engine, and preview.
 */
#include <gtest/gtest.h>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "data/trecordset.h"
#include "framework/printreport.h"
#include "framework/tprojrep.h"
#include "framework/trepdesignerfrm.h"
#include "framework/treporterfrm.h"
#include "framework/treppreviewdlg.h"
#include "guitools.h"
#include "maint/tcompany.h"
#include "office/toperator.h"
#include "reportfixture.h"
#include "reports/trepdata.h"

namespace {

class ReporterFrmTest : public TGuiDbTest {
 protected:
  QStringList Entries(TReporterFrm& frm) {
    auto* list = frm.findChild<QListWidget*>("ListBox1");
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out.append(list->item(i)->text());
    return out;
  }
  QPushButton* Button(TReporterFrm& frm, const char* name) { return frm.findChild<QPushButton*>(name); }
  // Answers the next input box: checks its title, prompt and filled text, then types the answer.
  void AnswerInput(const QString& title, const QString& prompt, const QString& filled,
                   const QString& answer) {
    m_driver.Then<QInputDialog>([=](QInputDialog* d) {
      EXPECT_EQ(d->windowTitle(), title);
      EXPECT_EQ(d->labelText(), prompt);
      EXPECT_EQ(d->textValue(), filled);
      d->setTextValue(answer);
      d->accept();
    });
  }
  TDialogDriver m_driver;
};

const QString NothingSelected = QStringLiteral("请先从左框列表中选中您要操作的项目.");

TEST(ReporterPlacement, UnderThePointerOrCentred) {
  struct TCase {
    QPoint Pointer;
    QPoint Expected;
  };
  const QSize dialog(340, 240);
  const QSize screen(1280, 800);
  // With a 340×240 dialog, the first case gives 600 − 340/2 = 430 and 300 − 240/4 = 240. Centring
  // gives (1280 − 340)/2 = 470 and (800 − 240)/2 = 280. The last case gives 171 − 170 = 1 and 61 −
  // 60 = 1.
  const TCase cases[] = {
      {{600, 300}, {430, 240}},   // under the pointer: a quarter of the height above it, centred across
      {{1000, 300}, {470, 280}},  // would run off the right edge: centred
      {{600, 700}, {470, 280}},   // would run off the bottom: centred
      {{100, 40}, {10, 10}},      // above and left of the screen: 10 from the edges
      {{171, 61}, {1, 1}},        // halves and quarters are whole numbers
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Pointer.x() << "," << c.Pointer.y());
    EXPECT_EQ(TReporterFrm::Placement(c.Pointer, dialog, screen), c.Expected);
  }
  // −20 = 1280 − 1300 and −100 = 800 − 900, so the dialog's right and bottom edges meet the
  // screen's.
  EXPECT_EQ(TReporterFrm::Placement({5, 5}, QSize(1300, 900), screen), QPoint(-20, -100))
      << "a dialog larger than the screen ends at the screen's edges";
}

TEST_F(ReporterFrmTest, CommandsNeedTheDesignRight) {
  for (bool can : {false, true}) {
    SCOPED_TRACE(can);
    TReporterFrm frm;
    frm.SetCanDesign(can);
    frm.SetGroupId(1016);
    // tbNew1, tbDelete1, tbRename1 and tbDesign1 are enabled exactly when can is true.
    for (const char* name : {"tbNew1", "tbDelete1", "tbRename1", "tbDesign1"})
      EXPECT_EQ(Button(frm, name)->isEnabled(), can) << name;
    EXPECT_TRUE(Button(frm, "Button4")->isEnabled()) << "preview needs no design right";
  }
}

TEST_F(ReporterFrmTest, PrintingIsRefusedWithoutThePrintRight) {
  // The rights string holds 10003 but not 10002, and the refusal message names 10002.
  LoginAs("li", ",10003,");
  TTestRooms rooms;
  bool chooserShown = false;
  // The handler only records whether the chooser ever opened, which it must not.
  m_driver.Then<TReporterFrm>([&](TReporterFrm* f) {
    chooserShown = true;
    f->reject();
  });
  PrintReport({&rooms}, 1018);
  // The wait gives a chooser posted to the event loop time to appear and be caught.
  QTest::qWait(200);
  EXPECT_FALSE(chooserShown);
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(10002).\t"));
}

TEST_F(ReporterFrmTest, PrintReportShowsTheGroupWithTheBuiltInLayoutFirst) {
  // Holds 10002 but not 10003, so printing is allowed and designing is not.
  LoginAs("li", ",10002,");
  TTestRooms rooms;
  rooms.Add(1, "1-101", 88, 10);
  QStringList entries;
  bool designEnabled = true;
  m_driver.Then<TReporterFrm>([&](TReporterFrm* f) {
    entries = Entries(*f);
    designEnabled = Button(*f, "tbNew1")->isEnabled();
    EXPECT_EQ(f->GroupId(), 1018);
    ASSERT_NE(f->Reper(), nullptr);
    // PrintReport passes the records as data set d0 and the logged-in id as u_Operator.
    EXPECT_EQ(f->Reper()->DataSet("d0"), &rooms);
    EXPECT_EQ(f->Reper()->UserField("u_Operator"), QStringLiteral("li"));
    f->reject();
  });
  PrintReport({&rooms}, 1018);
  // The group has no stored template, so the list shows only the built-in entry.
  EXPECT_EQ(entries, QStringList({"系统默认格式"}));
  EXPECT_FALSE(designEnabled) << "li has no right 10003";
}

TEST_F(ReporterFrmTest, NewRenameAndDeleteTemplates) {
  TProjRep rep;
  TReporterFrm frm;
  frm.SetCanDesign(true);
  frm.SetGroupId(1001);
  frm.SetReper(&rep);

  AnswerInput("添加报表", "请输入报表名称:\t\t", "", "业主清单");
  frm.NewTemplate();
  EXPECT_EQ(Entries(frm), QStringList({"业主清单"}))
      << "the built-in entry leaves once the group has a template";

  AnswerInput("添加报表", "请输入报表名称:\t\t", "", "");
  frm.NewTemplate();
  // The empty title is listed before 业主清单.
  EXPECT_EQ(Entries(frm), QStringList({"", "业主清单"})) << "an empty title is accepted";

  auto* list = frm.findChild<QListWidget*>("ListBox1");
  // Row 1 is 业主清单, the second entry after the empty title.
  list->setCurrentRow(1);
  AnswerInput("修改报表标题", "请输入新的报表名称:\t\t", "业主清单", "业主卡片");
  frm.RenameSelected();
  EXPECT_EQ(Entries(frm), QStringList({"", "业主卡片"}));

  list->setCurrentRow(1);
  // Cancel on the confirmation keeps the template. The next DeleteSelected, with no answer
  // scripted, deletes it.
  Msgs().Script({IMessageService::TAnswer::Cancel});
  frm.DeleteSelected();
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("确定要删除业主卡片吗?"));
  EXPECT_EQ(Entries(frm).size(), 2) << "cancel keeps it";
  list->setCurrentRow(1);
  frm.DeleteSelected();
  EXPECT_EQ(Entries(frm), QStringList({""}));
}

TEST_F(ReporterFrmTest, CommandsWithoutSelectionOnlyShowTheMessage) {
  TProjRep rep;
  TReporterFrm frm;
  frm.SetCanDesign(true);
  frm.SetGroupId(1002);
  frm.SetReper(&rep);
  frm.findChild<QListWidget*>("ListBox1")->clearSelection();
  // With nothing selected, each of the four commands shows the same message and does nothing else.
  // That makes exactly four messages, and the list keeps its built-in entry.
  frm.PreviewSelected();
  frm.DeleteSelected();
  frm.RenameSelected();
  frm.DesignSelected();
  ASSERT_EQ(Msgs().Shown().size(), 4);
  for (const auto& shown : Msgs().Shown()) EXPECT_EQ(shown.Text, NothingSelected);
  EXPECT_EQ(Entries(frm), QStringList({"系统默认格式"}));
}

TEST_F(ReporterFrmTest, DesigningTheBuiltInLayoutStartsANewTemplateFromIt) {
  TTestRooms rooms;
  rooms.Add(1, "1-101", 88, 10);
  TProjRep rep;
  rep.AddDataSets({&rooms});
  TReporterFrm frm;
  frm.SetCanDesign(true);
  frm.SetGroupId(1018);
  frm.SetReper(&rep);

  // A window that stays on top is let down while the designer is open, and put back afterwards.
  QWidget onTop(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
  onTop.show();
  bool loweredMeanwhile = false;
  QString body;
  // Designing the built-in entry first asks for a name, prefilled with the report title, and
  // creates the new template under that name.
  AnswerInput("添加报表", "请输入报表名称:\t\t", "房间列表", "房间清单");
  m_driver.Then<TRepDesignerFrm>([&](TRepDesignerFrm* d) {
    loweredMeanwhile = !(onTop.windowFlags() & Qt::WindowStaysOnTopHint);
    body = d->Editor()->toPlainText();
    d->reject();
  });
  frm.DesignSelected();
  EXPECT_TRUE(loweredMeanwhile);
  EXPECT_TRUE(onTop.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(body.contains("[d0.RoomNo]")) << "the designer starts from the built-in layout";
  EXPECT_EQ(Entries(frm), QStringList({"房间清单"}));
  // The new template's id is held both in the item's UserRole data and in rep.Tag.
  EXPECT_EQ(rep.Tag(), frm.findChild<QListWidget*>("ListBox1")->currentItem()->data(Qt::UserRole).toInt());
  EXPECT_EQ(frm.findChild<QListWidget*>("ListBox1")->currentItem()->text(), QStringLiteral("房间清单"));
}

TEST_F(ReporterFrmTest, EmptyAndForeignTemplates) {
  TTestRooms rooms;
  rooms.Add(1, "1-101", 88, 10);
  TProjRep rep;
  rep.AddDataSets({&rooms});
  const int empty = TRepData::AddTemplate("空白", 1018);
  const int foreign = TRepData::AddTemplate("旧格式", 1018);
  // The second template's body is replaced with the XML of another report engine.
  rep.LoadTemplate(foreign);
  rep.SaveTemplate("<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport Version=\"4.9\"/>");

  // A template never designed previews as an empty report.
  int pages = 0;
  QString text;
  m_driver.Then<TRepPreviewDlg>([&](TRepPreviewDlg* d) {
    pages = d->PageCount();
    d->reject();
  });
  rep.Preview(empty);
  // An empty template still gives one page and shows no message.
  EXPECT_EQ(pages, 1);
  EXPECT_TRUE(Msgs().Shown().isEmpty());

  // Content of another report engine cannot be shown: the message, and no preview.
  rep.Preview(foreign);
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r\n该打印样式不是本系统的报表模板,无法使用,请重新设计.\t"));
  m_driver.Then<TRepDesignerFrm>([&](TRepDesignerFrm* d) {
    text = d->Editor()->toPlainText();
    d->reject();
  });
  rep.Design(foreign);
  EXPECT_TRUE(text.contains("[d0.RoomNo]")) << "designing it starts again from the built-in layout";
  // Done confirms that the designer handler actually ran.
  EXPECT_TRUE(m_driver.Done());
}

TEST_F(ReporterFrmTest, PreviewOfTheBuiltInLayoutShowsPagesAndClosesTheChooser) {
  TheCompany().CompanyName = "阳光物业";
  TTestRooms rooms;
  // Eighty rooms run past one page, which the pages check below needs.
  for (int i = 1; i <= 80; ++i) rooms.Add(i, QStringLiteral("%1").arg(100 + i), 80, 1);
  TProjRep rep;
  rep.SetTitle("房间列表");
  rep.AddDataSets({&rooms});
  TReporterFrm frm;
  frm.SetGroupId(1018);
  frm.SetReper(&rep);
  int pages = 0;
  m_driver.Then<TRepPreviewDlg>([&](TRepPreviewDlg* d) {
    pages = d->PageCount();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("打印预览 - 房间列表"));
    d->reject();
  });
  frm.PreviewSelected();
  EXPECT_GE(pages, 2);
  // An Accepted result shows that the chooser closed itself once the preview was done.
  EXPECT_EQ(frm.result(), QDialog::Accepted) << "the chooser closes after the preview";
}

}  // namespace
