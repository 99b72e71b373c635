/*
 * Tests the report template designer against a fixture holding two rooms. SetUp sets the company
 * name, adds the rooms as data set d0 of a TProjRep, stores a new template row and loads it, so
 * the designer's Save writes into that row. Stored reads the row back through a separate TRepData,
 * which shows what reached the database rather than what the designer holds. ChooseFile arms the
 * shared TDialogDriver to answer the next file dialog, so it must be called before the command
 * that opens one. The tests cover the field list, marker insertion, the data table, saving to the
 * row or to a file, opening files and the prompt on close.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include "framework/tprojrep.h"
#include "framework/trepdesignerfrm.h"
#include "guitools.h"
#include "maint/tcompany.h"
#include "reportfixture.h"
#include "reports/trepdata.h"

namespace {

class RepDesignerTest : public TGuiDbTest {
 protected:
  void SetUp() override {
    TGuiDbTest::SetUp();
    TheCompany().CompanyName = "阳光物业";
    // The third value is the area and the fourth the amount. The sums the tests rely on follow
    // from them: amounts 120 + 30.5 = 150.5 and areas 88.5 + 90 = 178.5.
    m_rooms.Add(1, "1-101", 88.5, 120);
    m_rooms.Add(2, "1-102", 90, 30.5);
    m_rep.AddDataSets({&m_rooms});
    m_rep.SetTitle("房间列表");
    // AddTemplate returns the new row's id, and LoadTemplate makes that row the one m_rep saves
    // into.
    m_id = TRepData::AddTemplate("房间清单", 1018);
    m_rep.LoadTemplate(m_id);
  }
  // Every marker the field list offers, depth first.
  static QStringList Markers(QTreeWidget* tree) {
    QStringList out;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
      // Every item is walked, but only texts in column 1 that begin with '[' are collected. Items
      // whose column 1 is empty or unbracketed are skipped.
      if (!item->text(1).isEmpty() && item->text(1).startsWith('[')) out.append(item->text(1));
      for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i));
    return out;
  }
  static QTreeWidgetItem* Find(QTreeWidget* tree, const QString& marker) {
    // MatchRecursive searches every level, not only top-level items. Column 1 must match exactly;
    // the first hit wins, and no hit gives nullptr.
    const auto found = tree->findItems(marker, Qt::MatchExactly | Qt::MatchRecursive, 1);
    return found.isEmpty() ? nullptr : found.first();
  }
  TRepTemplate Stored() {
    TRepData other;
    TRepTemplate t;
    // A fresh TRepData reads the row independently of m_rep. A row that cannot be parsed fails the
    // test but still returns a default template.
    EXPECT_TRUE(TRepTemplate::FromBytes(other.LoadTemplate(m_id), &t));
    return t;
  }
  // Chooses the file in the next file dialog.
  void ChooseFile(const QString& file) {
    m_driver.Then<QFileDialog>([file](QFileDialog* d) {
      const QFileInfo info(file);
      d->setDirectory(info.absolutePath());
      // The name box has the focus, so it is typed into rather than set by selectFile.
      d->findChild<QLineEdit*>("fileNameEdit")->setText(info.fileName());
      static_cast<QDialog*>(d)->accept();
    });
  }

  TDialogDriver m_driver;
  TTestRooms m_rooms;
  TProjRep m_rep;
  int m_id = 0;
  // Holds the files written by the save and open tests and is removed together with the fixture.
  QTemporaryDir m_files;
};

TEST_F(RepDesignerTest, ListsFieldsAndVariablesAndInsertsThemAtTheCursor) {
  TRepTemplate start;
  start.Body = "<p>房号:</p>";
  TRepDesignerFrm frm(m_rep, start);
  const QStringList markers = Markers(frm.Fields());
  for (const char* m : {"[d0.RoomNo]", "[d0.Fund]", "[d0.Id]", "[SUM(d0.Fund)]", "[COUNT(d0)]", "[u_Company]",
                        "[u_Operator]", "[u.u_Company]", "[Page#]", "[TotalPages#]", "[Line#]", "[Now]"})
    EXPECT_TRUE(markers.contains(m)) << m;

  QTextCursor cursor = frm.Editor()->textCursor();
  cursor.movePosition(QTextCursor::End);
  frm.Editor()->setTextCursor(cursor);
  QTreeWidgetItem* room = Find(frm.Fields(), "[d0.RoomNo]");
  ASSERT_NE(room, nullptr);
  // Emitting the double-click signal inserts the item's marker at the cursor placed at the end
  // above, right after 房号:.
  emit frm.Fields()->itemDoubleClicked(room, 0);
  EXPECT_EQ(frm.Editor()->toPlainText(), QStringLiteral("房号:[d0.RoomNo]"));
  EXPECT_TRUE(frm.IsModified());

  frm.UpdatePreview();
  EXPECT_TRUE(frm.PreviewText().contains("房号:1-102"))
      << "the preview shows the real data: outside a repeating row, the current record";
  EXPECT_FALSE(frm.PreviewPicture()->pixmap().isNull()) << "and pictures of the pages";

  frm.show();
  frm.activateWindow();
  // The footer box gets focus, and the short wait lets that focus change be processed, so
  // InsertMarker treats the footer as the box last used.
  frm.FooterEdit()->setFocus();
  QTest::qWait(20);
  frm.InsertMarker("[Page#]");
  EXPECT_EQ(frm.FooterEdit()->text(), QStringLiteral("[Page#]")) << "a field goes where the cursor was last";
  frm.Editor()->setFocus();
}

TEST_F(RepDesignerTest, DataTableAndPreviewOfItsRows) {
  // Only Fund is marked as money, which is what makes it totalled in the data table while the area
  // column is not.
  m_rooms.FieldDef(m_rooms.FieldIndex("Fund")).Money = true;  // the amounts are money, the areas not
  TRepTemplate start;
  start.Body = "<p></p>";
  TRepDesignerFrm frm(m_rep, start);
  frm.InsertDataTable();
  frm.UpdatePreview();
  // The amounts total 120 + 30.5 = 150.50 with two decimals, while the area total 88.5 + 90 =
  // 178.5 must not appear.
  const QString text = frm.PreviewText();
  for (const char* s : {"房号", "1-101", "1-102", "150.50"})
    EXPECT_TRUE(text.contains(s)) << s << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains("178.5")) << "the areas are not summed";
}

TEST_F(RepDesignerTest, PlainSaveStoresIntoTheTemplateRow) {
  // DefaultLayout gives a body containing [d0.RoomNo] and a footer containing [Page#], which the
  // stored row is checked for below.
  TRepDesignerFrm frm(m_rep, TRepTemplate::DefaultLayout(m_rep, "房间列表"));
  frm.HeaderEdit()->setText("[u_Company] 房间");
  ASSERT_TRUE(frm.Save());
  EXPECT_FALSE(frm.IsModified());
  const TRepTemplate stored = Stored();
  EXPECT_EQ(stored.Header, QStringLiteral("[u_Company] 房间"));
  EXPECT_TRUE(stored.Body.contains("[d0.RoomNo]"));
  EXPECT_TRUE(stored.Footer.contains("[Page#]"));
}

TEST_F(RepDesignerTest, SaveToFileWritesTheFileOnlyAndOpenReplacesWhatTheRowGets) {
  TRepTemplate first;
  first.Body = "<p>第一版 [d0.RoomNo]</p>";
  TRepDesignerFrm frm(m_rep, first);
  // The first version is saved into the row so the later file save can be shown to leave it
  // unchanged.
  ASSERT_TRUE(frm.Save());

  frm.Editor()->setHtml("<p>文件版 [d0.Fund]</p>");
  const QString file = m_files.filePath("rooms");
  ChooseFile(file);
  frm.SaveToFile();
  // Typed as rooms, the file is written as rooms.ylr.
  ASSERT_TRUE(QFile::exists(file + ".ylr")) << "the default suffix is added";
  EXPECT_TRUE(Stored().Body.contains("第一版")) << "saving to a file leaves the row alone";

  frm.Editor()->setHtml("<p>另一版</p>");
  ChooseFile(file + ".ylr");
  frm.OpenFile();
  EXPECT_TRUE(frm.Editor()->toPlainText().contains("文件版 [d0.Fund]"));
  EXPECT_TRUE(frm.IsModified());
  // Tag holds the id of the template being designed. Opening a file must keep it, so the Save that
  // follows still writes to m_id.
  EXPECT_EQ(m_rep.Tag(), m_id) << "opening a file keeps the template being designed";
  ASSERT_TRUE(frm.Save());
  EXPECT_TRUE(Stored().Body.contains("文件版 [d0.Fund]"));

  QFile other(m_files.filePath("other.fr3"));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  // A TfrxReport XML document stands for a template of another report engine, which the designer
  // must refuse.
  other.write("<?xml version=\"1.0\"?><TfrxReport/>");
  other.close();
  ChooseFile(other.fileName());
  frm.OpenFile();
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r\n所选文件不是本系统的报表模板文件.\t"));
  EXPECT_TRUE(frm.Editor()->toPlainText().contains("文件版")) << "a foreign file changes nothing";
}

TEST_F(RepDesignerTest, ClosingWithChangesAsksToSave) {
  TRepTemplate first;
  first.Body = "<p>原样</p>";
  TRepDesignerFrm frm(m_rep, first);
  frm.show();
  frm.Editor()->setHtml("<p>改过</p>");

  // The scripted answer is consumed by the save prompt that reject raises, and Cancel stops the
  // close.
  Msgs().Script({IMessageService::TAnswer::Cancel});
  frm.reject();
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("报表模板已修改,是否保存?"));
  EXPECT_TRUE(frm.isVisible()) << "cancel keeps the designer open";

  // Yes saves into the row first and then lets the designer close.
  Msgs().Script({IMessageService::TAnswer::Yes});
  frm.reject();
  EXPECT_FALSE(frm.isVisible());
  EXPECT_TRUE(Stored().Body.contains("改过"));
}

}  // namespace
