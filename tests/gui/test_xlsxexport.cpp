#include <gtest/gtest.h>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include "data/eylerror.h"
#include "data/txlsxexport.h"
#include "data/tylclientdataset.h"
#include "framework/tyldbgrid.h"
#include "framework/tylgridcx.h"
#include "gridfixture.h"
#include "xlsxreader.h"

namespace {

// Titles in row 1, data from row 2; only the written columns are declared; an empty value leaves
// its cell empty.
TEST(XlsxExport, WritesTheSheetLayout) {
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
    EXPECT_EQ(cells.value(QString::fromLatin1(ref)).Text, QString::fromUtf8(text));
  }
  EXPECT_FALSE(cells.contains(QStringLiteral("B5"))) << "an empty value leaves the cell empty";
  EXPECT_FALSE(cells.contains(QStringLiteral("A7")));
  EXPECT_FALSE(cells.contains(QStringLiteral("D1")));
  EXPECT_EQ(progress, QList<int>({5, 5}));

  // The sheet declares the three columns it uses, not every column of the sheet.
  const QByteArray sheet = XlsxPart(file, QStringLiteral("xl/worksheets/sheet1.xml"));
  EXPECT_TRUE(sheet.contains("<dimension ref=\"A1:C6\"/>")) << sheet.left(600).toStdString();
  EXPECT_FALSE(sheet.contains("max=\"16384\""));
  EXPECT_EQ(sheet.count("<col "), 3);
}

// Each cell as its column's kind, read back cell by cell with its number format: numbers and
// money as numbers (money in "0.00", rounded to the cent), text as text in "@" keeping leading
// zeros, dates as dates, yes/no as "是"/"否", a rate in the percent it is shown in.
TEST(XlsxExport, CellsKeepTheirKindAndFormat) {
  TYlClientDataSet fees;
  fees.AddFieldDef(TFieldKind::WideText, "RoomNo", 20, true, QStringLiteral("房号"));
  fees.AddFieldDef(TFieldKind::WideText, "Tel", 20, true, QStringLiteral("电话"));
  fees.AddField(TFieldKind::Integer, "FloorNo", true, QStringLiteral("楼层"));
  fees.AddField(TFieldKind::Float, "UsePos", true, QStringLiteral("用量"));
  fees.AddField(TFieldKind::Float, "Fund", true, QStringLiteral("金额")).Money = true;
  fees.AddField(TFieldKind::DateTime, "Payline", true, QStringLiteral("交费期限"));
  fees.AddField(TFieldKind::DateTime, "BillTime", true, QStringLiteral("制单时间"));
  fees.AddField(TFieldKind::Boolean, "Paid", true, QStringLiteral("已收"));
  fees.AddField(TFieldKind::Float, "FineRate", true, QStringLiteral("滞纳金日比例(%)")).ShownScale = 100;
  fees.CreateDataSet();
  fees.Append();
  fees.FieldByName("RoomNo").SetValue(QStringLiteral("0201"));
  fees.FieldByName("Tel").SetValue(QStringLiteral("013812345678"));
  fees.FieldByName("FloorNo").SetValue(2);
  fees.FieldByName("UsePos").SetValue(12.5);
  fees.FieldByName("Fund").SetValue(23760.0);
  fees.FieldByName("Payline").SetValue(QDateTime(QDate(2013, 4, 5), QTime(0, 0)));
  fees.FieldByName("BillTime").SetValue(QDateTime(QDate(2013, 3, 1), QTime(10, 30, 15)));
  fees.FieldByName("Paid").SetValue(true);
  fees.FieldByName("FineRate").SetValue(0.0005);  // a daily fraction, shown and written in percent
  fees.Post();
  fees.Append();
  fees.FieldByName("RoomNo").SetValue(QStringLiteral("0202"));
  fees.FieldByName("Fund").SetValue(1.005);  // rounds half away from zero to 1.01
  fees.FieldByName("Paid").SetValue(false);
  fees.Post();
  QVector<TExportColumn> columns;
  for (int f = 0; f < fees.FieldCount(); ++f) columns.append({f, fees.FieldDef(f).Caption});
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("fees.xlsx"));
  TXlsxExport::Write(fees, columns, file);

  const QMap<QString, TXlsxCell> cells = XlsxCells(file);
  const QStringList formats = XlsxStyleFormats(file);
  const struct {
    const char* Ref;
    const char* Text;
    bool Number;
    const char* Format;
  } expected[] = {
      {"A1", "房号", false, "@"},
      {"A2", "0201", false, "@"},
      {"B2", "013812345678", false, "@"},
      {"C2", "2", true, "General"},
      {"D2", "12.5", true, "General"},
      {"E2", "23760", true, "0.00"},
      {"F2", "41369", true, "yyyy-mm-dd"},  // 2013-04-05 as the spreadsheet counts days
      {"G2", "41334.437673611109", true, "yyyy-mm-dd hh:mm:ss"},
      {"H2", "是", false, "@"},
      {"I2", "0.05", true, "General"},
      {"E3", "1.01", true, "0.00"},
      {"H3", "否", false, "@"},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.Ref);
    ASSERT_TRUE(cells.contains(QString::fromLatin1(e.Ref)));
    const TXlsxCell& c = cells.value(QString::fromLatin1(e.Ref));
    if (e.Number) {
      EXPECT_TRUE(c.Type.isEmpty() || c.Type == QStringLiteral("n")) << c.Type.toStdString();
      EXPECT_NEAR(c.Text.toDouble(), QString::fromLatin1(e.Text).toDouble(), 1e-9);
    } else {
      EXPECT_NE(c.Type, QStringLiteral("n"));
      EXPECT_EQ(c.Text, QString::fromUtf8(e.Text));
    }
    EXPECT_EQ(XlsxCellFormat(formats, c), QString::fromLatin1(e.Format));
  }
  EXPECT_FALSE(cells.contains(QStringLiteral("B3"))) << "null stays empty";
  EXPECT_FALSE(cells.contains(QStringLiteral("F3")));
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
