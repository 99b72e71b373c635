#include <gtest/gtest.h>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include "data/eylerror.h"
#include "data/txlsxexport.h"
#include "framework/tyldbgrid.h"
#include "framework/tylgridcx.h"
#include "gridfixture.h"
#include "xlsxreader.h"

namespace {

// Titles in row 1, data from row 2, every value a text cell in the text format; the whole sheet
// formatted as text.
TEST(XlsxExport, WritesTheSheetLayoutWithTextCells) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("房屋.xlsx"));
  TGridRooms rooms;
  rooms.SetSortText("Id DESC");
  QList<int> progress;
  TXlsxExport::Write(rooms,
                     {{rooms.FieldIndex("RoomNo"), QStringLiteral("门牌编号")},
                      {rooms.FieldIndex("Notes"), QStringLiteral("备注")},
                      {rooms.FieldIndex("BuildArea"), QStringLiteral("面积|建筑面积")}},
                     file, [&progress](int done, int total) { progress << done << total; });
  const QMap<QString, TXlsxCell> cells = XlsxCells(file);
  const std::pair<const char*, const char*> expected[] = {
      {"A1", "门牌编号"},    {"B1", "备注"},  {"C1", "面积|建筑面积"}, {"A2", "301"},  {"B2", "他说\"好\""},
      {"C2", "66"},          {"A3", "202"},   {"B3", "a,b"},           {"C3", "100"},  {"A4", "201"},
      {"B4", "O'Brien的房"}, {"C4", "70.25"}, {"A6", "101"},           {"B6", "朝南"}, {"C6", "88.5"},
  };
  for (const auto& [ref, text] : expected) {
    SCOPED_TRACE(ref);
    ASSERT_TRUE(cells.contains(QString::fromLatin1(ref)));
    const TXlsxCell& c = cells.value(QString::fromLatin1(ref));
    EXPECT_EQ(c.Text, QString::fromUtf8(text));
    EXPECT_NE(c.Type, QStringLiteral("n")) << "numbers are written as text";
    EXPECT_FALSE(c.Style.isEmpty());
  }
  EXPECT_FALSE(cells.contains(QStringLiteral("B5"))) << "an empty value leaves the cell empty";
  EXPECT_FALSE(cells.contains(QStringLiteral("A7")));
  EXPECT_FALSE(cells.contains(QStringLiteral("D1")));
  EXPECT_EQ(progress, QList<int>({5, 5}));

  // The cells' style and the style of every column is the text format "@" (built-in number 49).
  const QByteArray sheet = XlsxPart(file, QStringLiteral("xl/worksheets/sheet1.xml"));
  EXPECT_TRUE(sheet.contains("<col min=\"1\" max=\"16384\"")) << sheet.left(600).toStdString();
  const QByteArray styles = XlsxPart(file, QStringLiteral("xl/styles.xml"));
  const QString style = cells.value(QStringLiteral("A2")).Style;
  QXmlStreamReader xml(styles);
  int xf = -1;
  QString numFmt;
  bool inCellXfs = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("cellXfs")) inCellXfs = true;
    if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) inCellXfs = false;
    if (inCellXfs && xml.isStartElement() && xml.name() == QLatin1String("xf") && ++xf == style.toInt())
      numFmt = xml.attributes().value(QLatin1String("numFmtId")).toString();
  }
  EXPECT_EQ(numFmt, QStringLiteral("49"));
}

TEST(XlsxExport, AnUnwritablePlaceRaises) {
  TGridRooms rooms;
  EXPECT_THROW(
      TXlsxExport::Write(rooms, {{1, QStringLiteral("门牌编号")}}, QStringLiteral("/no/such/folder/x.xlsx")),
      EYlError);
}

class DirectExport : public TGuiTest {};

// Types the file name into the save dialog and accepts it, as a user would.
void ChooseFile(const QString& path) {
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

// The grid's spreadsheet export writes its shown columns in grid order under their titles and
// opens the workbook; without a program for it, the user is told.
TEST_F(DirectExport, SpreadsheetExportWritesTheShownColumnsAndOpensTheFile) {
  TGridRooms rooms;
  TylDBGrid grid;
  grid.SetDataSet(&rooms);
  grid.ApplyLayout("HouseName=True80\r\nRoomNo=True60\r\nUnitNo=False40\r\n");
  const QString file = Path("rooms.xlsx");
  ChooseFile(file);
  grid.SaveToExcelClick();
  EXPECT_EQ(m_opened, QStringList({file}));
  EXPECT_TRUE(Msgs().Shown().isEmpty());
  const QMap<QString, TXlsxCell> cells = XlsxCells(file);
  EXPECT_EQ(cells.value("A1").Text, QStringLiteral("楼宇"));
  EXPECT_EQ(cells.value("B1").Text, QStringLiteral("门牌编号"));
  EXPECT_EQ(cells.value("C1").Text, QStringLiteral("面积|建筑面积"));
  EXPECT_EQ(cells.value("E1").Text, QStringLiteral("楼层"));
  EXPECT_FALSE(cells.contains("F1")) << "the hidden column is left out";
  EXPECT_EQ(cells.value("A6").Text, QStringLiteral("东区3号楼"));

  // Nothing opens .xlsx files here: the workbook is written all the same, and the message says
  // where it was saved, not that the export failed.
  m_openerAnswer = false;
  const QString again = Path("again.xlsx");
  ChooseFile(again);
  grid.ExportToExcel();
  ASSERT_EQ(Msgs().Shown().size(), 1);
  const TScriptedResponder::TShown shown = Msgs().Shown().first();
  EXPECT_EQ(shown.Icon, IMessageService::TIcon::Information);
  EXPECT_TRUE(shown.Text.contains(QStringLiteral("文件已保存到")));
  EXPECT_TRUE(shown.Text.contains(QDir::toNativeSeparators(again))) << shown.Text.toStdString();
  EXPECT_TRUE(shown.Text.contains(QStringLiteral("没有找到可以打开这种文件的程序")));
  EXPECT_FALSE(shown.Text.contains(QStringLiteral("没有正确安装")));
  EXPECT_EQ(XlsxCells(again).value("A6").Text, QStringLiteral("东区3号楼"));

  // The wizard's "open now?" answered OK ends the same way when nothing opens the file.
  Msgs().Clear();
  Msgs().Script({IMessageService::TAnswer::Ok});
  TylGridcx compact;
  compact.SetDataSet(&rooms);
  ChooseFile(Path("compact.html"));
  compact.SaveToHtmlClick();
  ASSERT_EQ(Msgs().Shown().size(), 2);
  EXPECT_TRUE(Msgs().Shown().at(1).Text.contains(QDir::toNativeSeparators(Path("compact.html"))));
}

// The HTML export asks whether to open the file; the two grids word the question differently.
TEST_F(DirectExport, HtmlExportAsksBeforeOpening) {
  TGridRooms rooms;
  TylDBGrid plain;
  plain.SetDataSet(&rooms);
  Msgs().Script({IMessageService::TAnswer::Cancel});
  ChooseFile(Path("plain.html"));
  plain.SaveToHtmlClick();
  EXPECT_EQ(Texts(), QStringList({"\r\n导出成功,是否现在就打开?    "}));
  EXPECT_TRUE(m_opened.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(Path("plain.html")));

  Msgs().Clear();
  TylGridcx compact;
  compact.SetDataSet(&rooms);
  ChooseFile(Path("compact.html"));
  compact.ExportToHtml();
  EXPECT_EQ(Texts(), QStringList({"\r\n导出成功, 共 5 条记录,是否现在就打开?    "}));
  EXPECT_EQ(m_opened, QStringList({Path("compact.html")}));

  // Cancelling the file dialog does nothing.
  Msgs().Clear();
  WhenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  compact.ExportToHtml();
  EXPECT_TRUE(Msgs().Shown().isEmpty());
}

}  // namespace
