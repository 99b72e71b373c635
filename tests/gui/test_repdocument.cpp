/*
 * Tests TRepDocument, which fills a TRepTemplate with the records and variables of a TRepData and
 * lays the result out as pages. It also tests TRepXlsxWriter, which writes the data sets to a
 * workbook. RoomsTemplate is the shared template: a header, a table whose middle row repeats per
 * record of d0, a total row, a count and a page footer. The PDF tests read the text back with
 * PdfText and compare it line by line, while the image, ODF and XLSX tests check the written
 * files. The OwnersReport fixture fills the demo estate and opens the owners set, so the default
 * layout can be checked on realistic data.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include "framework/tprojrep.h"
#include "framework/trepdocument.h"
#include "framework/trepxlsxwriter.h"
#include "maint/tcompany.h"
#include "maint/tdemoestate.h"
#include "objs/tsaleset.h"
#include "office/toperator.h"
#include "reportfixture.h"
#include "reports/trepdata.h"
#include "reports/treptemplate.h"
#include "xlsxreader.h"

namespace {

TRepTemplate RoomsTemplate() {
  TRepTemplate t;
  // The row holding [d0.*] markers repeats once per record, and [Line#] numbers those rows from 1.
  // The :#,##0.00 format adds a thousands separator and two decimals, so 1200.5 prints as
  // 1,200.50.
  t.Body =
      "<html><body style=\"font-size:10pt;\"><p>[u_Company] 房间清单 制表:[u_Operator]</p>"
      "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">"
      "<tr><th>序号</th><th>房号</th><th>金额</th></tr>"
      "<tr><td>[Line#]</td><td>[d0.RoomNo]</td><td align=\"right\">[d0.Fund:#,##0.00]</td></tr>"
      "<tr><td></td><td>合计</td><td align=\"right\">[SUM(d0.Fund):#,##0.00]</td></tr></table>"
      "<p>共[COUNT(d0)]间</p></body></html>";
  t.Header = "[u_Company]";
  t.Footer = "第[Page#]页 共[TotalPages#]页";
  return t;
}

TEST(RepDocument, PdfHoldsTheFilledTemplate) {
  TTestRooms rooms;
  rooms.Add(1, "1-101", 88.5, 1200.5);
  rooms.Add(2, "1-102", 90, 80);
  rooms.Add(3, "2-201", 70, QVariant());
  TheCompany().CompanyName = "阳光物业";
  CurrentOperator().LoginId = "张三";
  TProjRep data;
  // The company and operator are reset after TProjRep is built, yet the PDF still shows both. This
  // checks that TProjRep takes these values when it is constructed.
  TheCompany() = TCompany();
  CurrentOperator().Clear();
  data.AddDataSets({&rooms});

  QTemporaryDir dir;
  const QString file = dir.filePath("rooms.pdf");
  TRepDocument doc(RoomsTemplate(), data);
  QString error;
  ASSERT_TRUE(doc.ExportPdf(file, "房间", &error)) << error.toStdString();
  EXPECT_EQ(doc.PageCount(), 1);
  // The header comes first, then the body, then the footer. The total 1200.5 + 80 = 1,280.50
  // leaves out the null third amount.
  EXPECT_EQ(PdfText(file),
            "阳光物业\n"
            "阳光物业 房间清单 制表:张三\n"
            "序号 房号 金额\n"
            "1 1-101 1,200.50\n"
            "2 1-102 80.00\n"
            "3 2-201\n"
            "合计 1,280.50\n"
            "共3间\n"
            "第1页 共1页");
}

TEST(RepDocument, LongListsBreakAtRowsAndRepeatTheHeadRows) {
  TTestRooms rooms;
  // Room numbers are zero-padded to four digits, R0001 to R0260, so their order can be checked as
  // strings.
  for (int i = 1; i <= 260; ++i) rooms.Add(i, QStringLiteral("R%1").arg(i, 4, 10, QChar('0')), i, i);
  TRepData data;
  // A plain TRepData gets u_Company added by hand, so each page header reads 阳光物业.
  data.AddVariable("u_Company", "阳光物业");
  data.AddDataSets({&rooms});
  QTemporaryDir dir;
  const QString file = dir.filePath("long.pdf");
  TRepDocument doc(RoomsTemplate(), data);
  QString error;
  ASSERT_TRUE(doc.ExportPdf(file, "房间", &error)) << error.toStdString();
  ASSERT_GE(doc.PageCount(), 3);

  QStringList seen;
  for (int p = 1; p <= doc.PageCount(); ++p) {
    // PdfText with a page range reads one page at a time, so each page's header and footer can be
    // checked.
    const QStringList lines = PdfText(file, p, p).split('\n');
    SCOPED_TRACE(p);
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.first(), QStringLiteral("阳光物业"));
    EXPECT_EQ(lines.last(), QStringLiteral("第%1页 共%2页").arg(p).arg(doc.PageCount()));
    if (p > 1) {
      // On every page after the first, the line following the page header must be the repeated
      // caption row.
      EXPECT_EQ(lines.at(1), QStringLiteral("序号 房号 金额")) << "the head rows repeat";
    }
    // A record line reads like 7 R0007 7.00, and its second space-separated word is the room
    // number. The three prefixes cover R0001 to R0260.
    for (const QString& l : lines)
      if (l.contains(" R0") || l.contains(" R1") || l.contains(" R2")) seen.append(l.section(' ', 1, 1));
  }
  // Exactly 260 names in order show that no row was lost, doubled or split across a page break.
  ASSERT_EQ(seen.size(), 260) << "every record printed once, none cut in half";
  for (int i = 0; i < 260; ++i) EXPECT_EQ(seen.at(i), QStringLiteral("R%1").arg(i + 1, 4, 10, QChar('0')));
}

TEST(RepDocument, PicturesAndOdfAreWritten) {
  TTestRooms rooms;
  rooms.Add(1, "1-101", 88.5, 10);
  TRepData data;
  data.AddDataSets({&rooms});
  QTemporaryDir dir;
  TRepDocument doc(TRepTemplate::DefaultLayout(data, "房间列表"), data);
  QString error;
  // The written files come back as a list, and a one-page report gives a single file named exactly
  // as asked.
  const QStringList png = doc.ExportImages(dir.filePath("page.png"), 96, &error);
  ASSERT_EQ(png, QStringList({dir.filePath("page.png")})) << error.toStdString();
  const QImage image(png.first());
  // A4 is 210 mm wide: 210 / 25.4 × 96 ≈ 793.7 pixels, hence 794 with a tolerance of 1.
  EXPECT_NEAR(image.width(), 794, 1) << "A4 at 96 dpi";
  EXPECT_FALSE(image.isNull());
  // The suffix picks the format, so .jpg must produce a file that QImageReader identifies as JPEG.
  const QStringList jpg = doc.ExportImages(dir.filePath("page.jpg"), 72, &error);
  ASSERT_EQ(jpg.size(), 1);
  EXPECT_EQ(QImageReader(jpg.first()).format(), QByteArray("jpeg"));
  ASSERT_TRUE(doc.ExportOdf(dir.filePath("rooms.odt"), &error)) << error.toStdString();
  QFile odt(dir.filePath("rooms.odt"));
  ASSERT_TRUE(odt.open(QIODevice::ReadOnly));
  EXPECT_TRUE(odt.read(2) == "PK") << "an OpenDocument file is a zip archive";
}

TEST(RepXlsx, EverySetWithVisibleColumnsBecomesASheet) {
  TTestRooms rooms;
  // The room number holds XML special characters, to check that they are escaped in the shared
  // strings.
  rooms.Add(1, "1-101<&>", 88.5, 120.25);
  rooms.Add(2, "1-102", 90, QVariant());
  // A set with one integer field that is created but never filled. It must not become a sheet.
  TYlClientDataSet filter;
  filter.AddField(TFieldKind::Integer, "HouseId", false, "");
  filter.CreateDataSet();
  TRepData data;
  data.AddDataSets({&rooms, &filter});
  QTemporaryDir dir;
  const QString file = dir.filePath("rooms.xlsx");
  QString error;
  ASSERT_TRUE(TRepXlsxWriter::Write(file, data, &error)) << error.toStdString();

  const QString book = QString::fromUtf8(XlsxPart(file, "xl/workbook.xml"));
  EXPECT_TRUE(book.contains("name=\"d0\""));
  EXPECT_FALSE(book.contains("name=\"d1\"")) << "a filter record has nothing to show";
  const QString strings = QString::fromUtf8(XlsxPart(file, "xl/sharedStrings.xml"));
  for (const char* s : {"房号", "面积", "金额", "1-101&lt;&amp;&gt;", "1-102"})
    EXPECT_TRUE(strings.contains(s)) << s;
  // The Id column is hidden, so its caption must be absent from the shared strings.
  EXPECT_FALSE(strings.contains(">Id<")) << "hidden columns stay out";
  const QString sheet = QString::fromUtf8(XlsxPart(file, "xl/worksheets/sheet1.xml"));
  // Numbers are written as plain values in the sheet rather than as shared strings.
  EXPECT_TRUE(sheet.contains("<v>120.25</v>")) << "numbers stay numbers";
  EXPECT_TRUE(sheet.contains("<v>88.5</v>"));

  // A path in a directory that does not exist makes Write fail and fill the error text.
  EXPECT_FALSE(TRepXlsxWriter::Write(dir.filePath("missing/x.xlsx"), data, &error));
  EXPECT_FALSE(error.isEmpty());
}

// The owners list printed with the default layout, over the demo estate.
class OwnersReport : public TGuiDbTest {
 protected:
  void SetUp() override {
    TGuiDbTest::SetUp();
    QString message;
    ASSERT_TRUE(TDemoEstate::Fill(message)) << message.toStdString();
    // Open must report at least one owner, or the layout checks below would have nothing to look
    // at.
    ASSERT_GT(m_owners.Open(), 0);
  }
  TSaleSet m_owners;
};

// Room, contract, ID and phone numbers, amounts and dates never wrap inside, and short captions
// stay on one line: the layout takes a smaller font or the landscape page instead.
TEST_F(OwnersReport, DefaultLayoutNeverBreaksNumbersCodesOrDates) {
  TRepData data;
  // The owners set is added followed by the set that its Where returns.
  data.AddDataSets({&m_owners, m_owners.Where()});
  const TRepTemplate t = TRepTemplate::DefaultLayout(data, TRepTemplate::GroupTitle(1001));
  TRepDocument doc(t, data);
  // LayoutPictures lays the document out at 96 dpi and returns the page count, so Document is only
  // inspected after this call.
  ASSERT_GE(doc.LayoutPictures(96), 1);
  const QTextDocument* laid = doc.Document();
  ASSERT_NE(laid, nullptr);

  // The owners table, printed in pieces of a hundred records; the first piece holds the captions.
  QList<QTextTable*> pieces;
  for (QTextFrame* f : laid->rootFrame()->childFrames())
    if (auto* t = qobject_cast<QTextTable*>(f); t && t->columns() > 10) pieces.append(t);
  ASSERT_FALSE(pieces.isEmpty()) << "the owners table";
  auto lines = [](QTextTable* table, int row, int column) {
    const QTextBlock b = table->cellAt(row, column).firstCursorPosition().block();
    // Gives the line count of the first block in the cell. A block with no layout counts as 0,
    // which fails the one-line check.
    return b.layout() ? b.layout()->lineCount() : 0;
  };
  auto text = [](QTextTable* table, int row, int column) {
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor c = cell.firstCursorPosition();
    // Selects from the cell's first to its last cursor position to get its whole text.
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selectedText();
  };
  const QSet<QString> unbroken{"房号",     "建筑面积", "合同编号", "合同金额", "合同日期",
                               "身份证号", "业主电话", "业主手机", "单元"};
  int checked = 0;
  int cells = 0;
  for (int c = 0; c < pieces.first()->columns(); ++c) {
    const QString caption = text(pieces.first(), 0, c);
    EXPECT_EQ(lines(pieces.first(), 0, c), 1) << "caption " << caption.toStdString() << " wraps";
    if (!unbroken.contains(caption)) continue;
    ++checked;
    for (QTextTable* piece : pieces)
      for (int r = piece == pieces.first() ? 1 : 0; r < piece->rows(); ++r, ++cells)
        EXPECT_EQ(lines(piece, r, c), 1)
            << caption.toStdString() << " " << text(piece, r, c).toStdString() << " wraps";
  }
  EXPECT_EQ(checked, unbroken.size());
  // The counter grows once per checked cell, nine per record, so more than 9 × records − 1 means
  // every record's nine cells were seen.
  EXPECT_GT(cells, 9 * m_owners.RecordCount() - 1) << "every record's cells were looked at";
  // With YLFMS_SHOTS set, the first page is also saved as a picture in that directory.
  const QString dir = qEnvironmentVariable("YLFMS_SHOTS");
  if (!dir.isEmpty()) doc.PagePicture(0).save(QDir(dir).filePath("report_owners_default.png"));
}

// Copied or searched, the PDF's text is the printed text, and the embedded font is the Simplified
// Chinese face.
TEST_F(OwnersReport, PdfTextReadsBackAsPrinted) {
  TheCompany().CompanyName = "筠栎小区物业服务中心";
  // LoginAs sets the operator, whose id appears after 制表人 in the PDF.
  LoginAs("张三", "");
  TProjRep data;
  data.AddDataSets({&m_owners, m_owners.Where()});
  QTemporaryDir dir;
  const QString file = dir.filePath("owners.pdf");
  TRepDocument doc(TRepTemplate::DefaultLayout(data, TRepTemplate::GroupTitle(1001)), data);
  QString error;
  ASSERT_TRUE(doc.ExportPdf(file, "业主列表", &error)) << error.toStdString();
  const QString text = PdfText(file, 1, 1);
  ASSERT_FALSE(text.isEmpty()) << "pdftotext read nothing";
  EXPECT_TRUE(text.contains(QStringLiteral("筠栎小区物业服务中心"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("业主列表")));
  EXPECT_TRUE(text.contains(QStringLiteral("制表人: 张三")));
  for (const char* caption : {"小区", "楼宇", "单元", "房号", "合同日期", "身份证号", "业主电话", "业主手机"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption;
  // U+2E80 to U+2FDF are the CJK radical blocks. A character there means the text was read back as
  // a radical instead of the full ideograph.
  for (QChar c : text)
    EXPECT_FALSE(c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF)
        << "a radical for an ideograph: U+" << QString::number(c.unicode(), 16).toStdString();
  QFile pdf(file);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  // The embedded font's name is searched in the raw PDF bytes.
  EXPECT_TRUE(bytes.contains("NotoSansCJKsc")) << "the Simplified Chinese face is embedded";
  EXPECT_FALSE(bytes.contains("NotoSansCJKjp"));
}

}  // namespace
