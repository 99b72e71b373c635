/*
 * Tests for the export wizard over the rooms test data set, driven through its widgets. The first
 * page moves captions between the available list (ListBox1) and the chosen list (ListBox2). The
 * second page picks a format and a file name. Each finishing click runs the checks, asks about
 * overwriting, writes the file and offers to open it. The TGuiTest fixture records every message
 * text shown, replays the scripted answers and keeps the paths it was asked to open in m_opened.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>
#include <QTest>

#include "framework/tdataexporterfrm.h"
#include "framework/tyldbgrid.h"
#include "gridfixture.h"
#include "guitools.h"
#include "xlsxreader.h"

namespace {

// Reads the texts in row order, so a test can compare a whole list at once; an empty list gives an
// empty QStringList.
QStringList Entries(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

class DataExporterFrm : public TGuiTest {};

// The first page lists every field by its caption, hidden ones too, and moves entries between the
// lists; a field without a caption (an inner key) is not offered under its name.
TEST_F(DataExporterFrm, ColumnsPageMovesEntries) {
  TGridRooms rooms;
  TDataExporterFrm frm(&rooms);
  EXPECT_EQ(frm.windowTitle(), QStringLiteral("导出..."));
  // Grouped columns appear as group|caption. The inner key has no caption, so it is absent and the
  // list holds seven entries.
  EXPECT_EQ(Entries(frm.ListBox1()),
            QStringList({"门牌编号", "单元", "楼宇", "面积|建筑面积", "面积|使用面积", "楼层", "备注"}));
  EXPECT_EQ(frm.PageIndex(), 0);
  EXPECT_FALSE(frm.PriorButton()->isEnabled());
  EXPECT_FALSE(frm.AddBtn1()->isEnabled());
  EXPECT_FALSE(frm.RemoveBtn1()->isEnabled());

  // Nothing is current at first, so both move buttons start disabled; picking a row enables Add.
  frm.ListBox1()->setCurrentRow(0);
  EXPECT_TRUE(frm.AddBtn1()->isEnabled());
  frm.AddBtn1()->click();
  // Adding keeps the current row number, so the next entry, 单元, moves up into row 0.
  EXPECT_EQ(frm.ListBox1()->currentItem()->text(), QStringLiteral("单元"))
      << "the entry now at the same place";
  frm.ListBox1()->setCurrentRow(frm.ListBox1()->count() - 1);
  // The form must be shown so that visualItemRect returns real geometry for the double-click.
  frm.show();
  MouseDoubleClick(frm.ListBox1()->viewport(),
                   frm.ListBox1()->visualItemRect(frm.ListBox1()->currentItem()).center());
  // Double-clicking adds the last entry, so the new last row, 楼层, becomes current.
  EXPECT_EQ(frm.ListBox1()->currentItem()->text(), QStringLiteral("楼层")) << "the one before the last";
  EXPECT_EQ(Entries(frm.ListBox2()), QStringList({"门牌编号", "备注"}));
  // Every caption ends with CRLF, the last one included.
  EXPECT_EQ(frm.SelectedFields(), QStringLiteral("门牌编号\r\n备注\r\n"));

  frm.ListBox2()->setCurrentRow(1);
  EXPECT_TRUE(frm.UpBtn1()->isEnabled());
  frm.UpBtn1()->click();
  // The second click at row 0 changes nothing, so the order stays the same.
  frm.UpBtn1()->click();
  EXPECT_EQ(Entries(frm.ListBox2()), QStringList({"备注", "门牌编号"}));
  EXPECT_EQ(frm.ListBox2()->currentRow(), 0);
  frm.RemoveBtn1()->click();
  EXPECT_EQ(Entries(frm.ListBox2()), QStringList({"门牌编号"}));
  // A removed entry goes back to the end of the available list, not to its old place.
  EXPECT_EQ(frm.ListBox1()->item(frm.ListBox1()->count() - 1)->text(), QStringLiteral("备注"));

  // Only captions still available are appended, after the ones already chosen; 不存在 and the
  // captionless Id are skipped.
  frm.SetSelectedFields(QStringLiteral("楼层\r\n不存在\r\nId\r\n"));
  EXPECT_EQ(Entries(frm.ListBox2()), QStringList({"门牌编号", "楼层"}));

  // "全选" takes every column still available, in list order, after the chosen ones.
  ASSERT_NE(frm.AddAllBtn1(), nullptr);
  EXPECT_EQ(frm.AddAllBtn1()->text(), QStringLiteral("全选"));
  EXPECT_TRUE(frm.AddAllBtn1()->isEnabled());
  frm.AddAllBtn1()->click();
  EXPECT_EQ(Entries(frm.ListBox2()),
            QStringList({"门牌编号", "楼层", "单元", "楼宇", "面积|建筑面积", "面积|使用面积", "备注"}));
  EXPECT_EQ(frm.ListBox1()->count(), 0);
  EXPECT_FALSE(frm.AddAllBtn1()->isEnabled());
  EXPECT_FALSE(frm.AddBtn1()->isEnabled());
  // Lets paint events run so the shot shows the final state.
  QTest::qWait(20);
  Shot(&frm, "exporter_all");
}

// Choosing a format replaces the extension of the typed file name.
TEST_F(DataExporterFrm, FormatChangesTheFileExtension) {
  TGridRooms rooms;
  TDataExporterFrm frm(&rooms);
  // Going to the second page turns the Next button into 确定.
  frm.NextClick();
  EXPECT_EQ(frm.NextButton()->text(), QStringLiteral("确定(&N)"));
  EXPECT_EQ(frm.Format(), -1) << "no format at first";
  // The workbook is offered first, then the formats as they always were.
  QStringList captions;
  // The expected list fixes the order in which findChildren returns the radio buttons.
  for (QRadioButton* b : frm.findChildren<QRadioButton*>()) captions << b->text();
  EXPECT_EQ(captions, QStringList({"Excel 工作簿 (*.xlsx)", "文本文件 (*.txt)",
                                   "Microsoft Excel电子表格 (*.xls)", "网页 (*.html)", "CSV文件 (*.csv)"}));
  EXPECT_EQ(frm.FormatButton(TDataExporterFrm::XlsxFormat)->text(), QStringLiteral("Excel 工作簿 (*.xlsx)"));
  frm.show();
  frm.FormatButton(TDataExporterFrm::XlsxFormat)->click();
  frm.EdtFileName1()->setText(QStringLiteral("/home/office/文档/房间列表.xlsx"));
  QTest::qWait(20);
  Shot(&frm, "exporter_output");
  frm.EdtFileName1()->clear();
  frm.FormatButton(TDataExporterFrm::TextFormat)->click();
  EXPECT_EQ(frm.EdtFileName1()->text(), QString()) << "an empty field stays empty";
  // The dot in the folder v1.2 must survive: only the suffix after the file name's last dot is
  // swapped, e.g. report.txt becomes report.csv.
  frm.EdtFileName1()->setText(QStringLiteral("/data/v1.2/report.txt"));
  const std::pair<int, const char*> steps[] = {{TDataExporterFrm::CsvFormat, "/data/v1.2/report.csv"},
                                               {TDataExporterFrm::HtmlFormat, "/data/v1.2/report.html"},
                                               {TDataExporterFrm::XlsxFormat, "/data/v1.2/report.xlsx"},
                                               {TDataExporterFrm::ExcelTextFormat, "/data/v1.2/report.xls"}};
  for (const auto& [format, name] : steps) {
    frm.FormatButton(format)->click();
    EXPECT_EQ(frm.EdtFileName1()->text(), QString::fromLatin1(name));
  }
  // A name without a suffix gets the new one appended.
  frm.EdtFileName1()->setText(QStringLiteral("/data/v1.2/report"));
  frm.FormatButton(TDataExporterFrm::CsvFormat)->click();
  EXPECT_EQ(frm.EdtFileName1()->text(), QStringLiteral("/data/v1.2/report.csv"));
  frm.PriorClick();
  EXPECT_EQ(frm.NextButton()->text(), QStringLiteral("下一步(&N)"));
  EXPECT_EQ(frm.PageIndex(), 0);
}

// The checks run in order and keep the wizard open; then the file is written and the user is
// asked whether to open it.
TEST_F(DataExporterFrm, ChecksThenWritesAndOffersToOpen) {
  TGridRooms rooms;
  TDataExporterFrm frm(&rooms);
  frm.show();
  frm.NextClick();
  // Each finishing click stops at the first failed check. This click reports no columns, the next
  // reports no format, and the third reports the blank name, since a name of only spaces counts as
  // empty.
  frm.NextClick();
  frm.SetSelectedFields(QStringLiteral("门牌编号\r\n备注\r\n"));
  frm.NextClick();
  frm.SetFormat(TDataExporterFrm::CsvFormat);
  frm.EdtFileName1()->setText(QStringLiteral("   "));
  frm.NextClick();
  EXPECT_EQ(Texts(), QStringList({"没有选择任何要导出的列,请返回上一步并选择.", "必须指定要导出的格式.",
                                  "必须指定要导出的文件位置."}));
  // A failed check neither accepts nor hides the dialog.
  EXPECT_EQ(frm.result(), QDialog::Rejected);
  EXPECT_TRUE(frm.isVisible());

  // An existing file: "No" keeps the wizard open and the file as it was.
  const QString file = Path(QStringLiteral("房屋.csv"));
  {
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  frm.EdtFileName1()->setText(file);
  Msgs().Clear();
  // Declining the overwrite prompt must leave the old bytes untouched.
  Msgs().Script({IMessageService::TAnswer::No});
  frm.NextClick();
  EXPECT_EQ(Texts(), QStringList({"\r\n该文件已经存在,是否继续执行并覆盖文件?"}));
  EXPECT_TRUE(frm.isVisible());
  QFile check(file);
  ASSERT_TRUE(check.open(QIODevice::ReadOnly));
  EXPECT_EQ(check.readAll(), QByteArray("old"));
  check.close();

  Msgs().Clear();
  // Yes overwrites; Ok answers the open prompt, so the file path is handed to the opener once.
  Msgs().Script({IMessageService::TAnswer::Yes, IMessageService::TAnswer::Ok});
  frm.NextClick();
  EXPECT_EQ(Texts(), QStringList({"\r\n该文件已经存在,是否继续执行并覆盖文件?",
                                  "\r\n数据导出成功,共 5条记录,是否现在就打开?    "}));
  EXPECT_EQ(frm.result(), QDialog::Accepted);
  EXPECT_EQ(m_opened, QStringList({file}));
  ASSERT_TRUE(check.open(QIODevice::ReadOnly));
  // The CSV is written in GBK. A value holding a comma or a quote is quoted and its quotes are
  // doubled; an apostrophe alone is not.
  QStringEncoder gbk("GBK");
  EXPECT_EQ(check.readAll(),
            gbk.encode(QStringLiteral("门牌编号,备注\r\n101,朝南\r\n102,\r\n201,O'Brien的房\r\n"
                                      "202,\"a,b\"\r\n301,\"他说\"\"好\"\"\"\r\n")))
      << "no separator after the last value of a line";
}

// The workbook written by the wizard: the chosen columns in the chosen order, numbers as
// numbers, text as text.
TEST_F(DataExporterFrm, WritesAWorkbook) {
  TGridRooms rooms;
  TDataExporterFrm frm(&rooms);
  // The selection order, not the grid order, decides the columns, so 楼宇 lands in column A.
  frm.SetSelectedFields(QStringLiteral("楼宇\r\n门牌编号\r\n面积|建筑面积\r\n"));
  frm.NextClick();
  frm.SetFormat(TDataExporterFrm::XlsxFormat);
  const QString file = Path(QStringLiteral("房屋.xlsx"));
  frm.EdtFileName1()->setText(file);
  // Cancel on the open prompt still counts as a finished export.
  Msgs().Script({IMessageService::TAnswer::Cancel});
  frm.NextClick();
  EXPECT_EQ(frm.result(), QDialog::Accepted);
  const QMap<QString, TXlsxCell> cells = XlsxCells(file);
  EXPECT_EQ(cells.value("A1").Text, QStringLiteral("楼宇"));
  EXPECT_EQ(cells.value("B2").Text, QStringLiteral("101"));
  EXPECT_NE(cells.value("B2").Type, QStringLiteral("n")) << "a door number is text";
  EXPECT_EQ(cells.value("C2").Text, QStringLiteral("88.5"));
  // An empty cell type marks a number, while the door number carries a text type.
  EXPECT_TRUE(cells.value("C2").Type.isEmpty()) << "an area is a number";
  // Three chosen columns end at C, so D1 does not exist.
  EXPECT_FALSE(cells.contains("D1"));
}

// An error while writing is shown and the wizard stays open; an empty data set counts 0 records.
TEST_F(DataExporterFrm, WriteErrorsAndEmptyDataSets) {
  // An empty data set, whose export reports 0 records.
  TGridRooms rooms(false);
  TDataExporterFrm frm(&rooms);
  frm.SetSelectedFields(QStringLiteral("门牌编号\r\n"));
  frm.NextClick();
  frm.SetFormat(TDataExporterFrm::HtmlFormat);
  frm.EdtFileName1()->setText(Path("no/such/folder/x.html"));
  // The missing folder makes the write fail with one error message, and the dialog is not
  // accepted.
  frm.NextClick();
  ASSERT_EQ(Msgs().Shown().size(), 1);
  EXPECT_TRUE(Msgs().LastText().startsWith(QStringLiteral("无法创建文件")))
      << Msgs().LastText().toStdString();
  EXPECT_EQ(Msgs().Shown().at(0).Icon, IMessageService::TIcon::Error);
  EXPECT_NE(frm.result(), QDialog::Accepted);

  Msgs().Clear();
  Msgs().Script({IMessageService::TAnswer::Cancel});
  frm.EdtFileName1()->setText(Path("empty.html"));
  frm.NextClick();
  EXPECT_EQ(Texts(), QStringList({"\r\n数据导出成功,共 0条记录,是否现在就打开?    "}));
  EXPECT_EQ(frm.result(), QDialog::Accepted);
  // Cancel on the open prompt means nothing is opened.
  EXPECT_TRUE(m_opened.isEmpty());
}

// The grid opens the wizard on its data set when the data set is open.
TEST_F(DataExporterFrm, GridExportOpensTheWizard) {
  TGridRooms rooms;
  TylDBGrid grid;
  grid.SetDataSet(&rooms);
  bool shown = false;
  // Runs once the wizard appears, checks it got all seven columns, and rejects it so that
  // ExportClick returns.
  WhenShown<TDataExporterFrm>([&shown](TDataExporterFrm* frm) {
    shown = frm->ListBox1()->count() == 7;
    frm->reject();
  });
  grid.ExportClick();
  EXPECT_TRUE(shown);
  rooms.Close();
  // With the data set closed, the grid shows a prompt instead of the wizard.
  grid.ExportClick();
  EXPECT_EQ(Texts(), QStringList({"系统提示: 请先打开数据再操作!"}));
}

}  // namespace
