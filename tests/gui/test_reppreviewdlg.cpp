/*
 * Tests the report preview dialog: its four exports and its page number box. The export test swaps
 * the shell opener for a lambda that records the file and answers each file dialog by typing a
 * name into its name box. It scripts Yes for the open prompt, then checks that the file exists and
 * was handed to the opener. For PDF, PNG and XLSX it also checks the content. The page test moves
 * the preview by scroll bar, page box and toolbar actions, and checks that the box and the
 * preview's current page agree.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsView>
#include <QImage>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include "framework/treppreviewdlg.h"
#include "framework/tshellopen.h"
#include "guitools.h"
#include "reportfixture.h"
#include "reports/trepdata.h"
#include "reports/treptemplate.h"
#include "xlsxreader.h"

namespace {

// Each export of the preview asks for a file, writes it and offers to open it.
TEST(RepPreviewDlg, ExportsAskForTheFileWriteItAndOfferToOpenIt) {
  TScriptedResponder msgs;
  TTestRooms rooms;
  // Sixty rooms give at least two pages, which the per-page picture export relies on.
  for (int i = 1; i <= 60; ++i) rooms.Add(i, QStringLiteral("R%1").arg(i), 80, i);
  TRepData data;
  data.AddVariable("u_Company", "阳光物业");
  data.AddDataSets({&rooms});
  TRepPreviewDlg dlg(TRepTemplate::DefaultLayout(data, "房间列表"), data, "房间列表");
  dlg.show();
  QTest::qWait(50);
  ASSERT_GE(dlg.PageCount(), 2);

  QStringList opened;
  // The previous opener is kept and restored after the loop, so later code opens files through it
  // again.
  const TShellOpener previous = SetShellOpener([&](const QString& file) {
    opened.append(file);
    return true;
  });
  QTemporaryDir dir;
  struct TCase {
    // Command is a pointer to a member function, called below as (dlg.*c.Command)().
    void (TRepPreviewDlg::*Command)();
    const char* Typed;
    const char* Written;
  };
  const TCase cases[] = {
      {&TRepPreviewDlg::ExportPdf, "rooms", "rooms.pdf"},
      {&TRepPreviewDlg::ExportImages, "pages.png", "pages_1.png"},
      {&TRepPreviewDlg::ExportOdf, "rooms", "rooms.odt"},
      {&TRepPreviewDlg::ExportXlsx, "rooms", "rooms.xlsx"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Written);
    TDialogDriver driver;
    driver.Then<QFileDialog>([&](QFileDialog* d) {
      d->setDirectory(dir.path());
      d->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromUtf8(c.Typed));
      static_cast<QDialog*>(d)->accept();
    });
    // Yes answers the open prompt, which makes the dialog pass the written file to the opener.
    msgs.Script({IMessageService::TAnswer::Yes});
    (dlg.*c.Command)();
    EXPECT_TRUE(driver.Done());
    const QString file = dir.filePath(QString::fromUtf8(c.Written));
    EXPECT_TRUE(QFileInfo(file).size() > 0);
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(opened.last(), file);
    EXPECT_TRUE(msgs.LastText().startsWith(QStringLiteral("导出完成,是否打开文件?")));
  }
  EXPECT_TRUE(PdfText(dir.filePath("rooms.pdf")).startsWith(QStringLiteral("房间列表\n阳光物业")));
  EXPECT_TRUE(QFile::exists(dir.filePath("pages_2.png"))) << "one picture per page";
  EXPECT_FALSE(QImage(dir.filePath("pages_1.png")).isNull());
  const auto cells = XlsxCells(dir.filePath("rooms.xlsx"));
  EXPECT_EQ(cells.value("A1").Text, QStringLiteral("房号"));
  EXPECT_EQ(cells.value("A2").Text, QStringLiteral("R1"));
  EXPECT_EQ(cells.value("B2").Text, QStringLiteral("80"));
  // A cell with no type attribute is numeric, while A2 holds a shared string and so has type s.
  EXPECT_TRUE(cells.value("B2").Type.isEmpty())
      << "no string type: the report's data keeps numbers as numbers";
  EXPECT_EQ(cells.value("A2").Type, QStringLiteral("s"));
  SetShellOpener(previous);

  // Cancelling the file dialog writes nothing and asks nothing.
  msgs.Clear();
  TDialogDriver driver;
  // Rejecting the file dialog must end the export before any message is shown.
  driver.Then<QFileDialog>([](QFileDialog* d) { d->reject(); });
  dlg.ExportPdf();
  EXPECT_TRUE(msgs.Shown().isEmpty());
}

// The page box follows the page shown: scrolling the pages, the page buttons and typing a page
// number all agree.
TEST(RepPreviewDlg, ThePageBoxFollowsThePageShown) {
  TScriptedResponder msgs;
  TTestRooms rooms;
  // 150 rooms give at least three pages, so the last page and the one before it differ from the
  // first.
  for (int i = 1; i <= 150; ++i) rooms.Add(i, QStringLiteral("R%1").arg(i), 80, i);
  TRepData data;
  data.AddDataSets({&rooms});
  TRepPreviewDlg dlg(TRepTemplate::DefaultLayout(data, "房间列表"), data, "房间列表");
  dlg.resize(900, 700);
  dlg.show();
  QTest::qWait(50);
  const int pages = dlg.PageCount();
  ASSERT_GE(pages, 3);
  QSpinBox* box = dlg.PageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->value(), 1);
  EXPECT_EQ(box->maximum(), pages);

  // Scrolled to the end with the scroll bar, as the mouse wheel does.
  auto* view = dlg.PreviewWidget()->findChild<QGraphicsView*>();
  ASSERT_NE(view, nullptr);
  // The scroll bar is set directly, as the wheel would set it, and the wait lets the preview
  // update its current page.
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
  QTest::qWait(20);
  EXPECT_EQ(dlg.PreviewWidget()->currentPage(), pages);
  EXPECT_EQ(box->value(), pages);
  view->verticalScrollBar()->setValue(0);
  QTest::qWait(20);
  EXPECT_EQ(box->value(), 1);

  // Typed into the box: the preview goes there.
  box->setValue(2);
  QTest::qWait(20);
  EXPECT_EQ(dlg.PreviewWidget()->currentPage(), 2);

  // The page buttons move the box along.
  for (QAction* a : dlg.findChildren<QAction*>())
    if (a->text() == QStringLiteral("末页")) a->trigger();
  QTest::qWait(20);
  EXPECT_EQ(box->value(), pages);
  for (QAction* a : dlg.findChildren<QAction*>())
    if (a->text() == QStringLiteral("上一页")) a->trigger();
  QTest::qWait(20);
  EXPECT_EQ(box->value(), pages - 1);
  Shot(&dlg, "preview_page_box");
}

}  // namespace
