#include <gtest/gtest.h>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "data/eylerror.h"
#include "data/tdataexport.h"
#include "data/tylclientdataset.h"

namespace {

// A small list with Chinese text, a number, a date and notes that hold a comma, a quote, a line
// break and HTML mark-up.
class TExportRooms : public TYlClientDataSet {
 public:
  explicit TExportRooms(bool withRows = true) {
    AddFieldDef(TFieldKind::WideText, "Name", 20, true, QStringLiteral("门牌编号"));
    AddField(TFieldKind::Float, "BuildArea", true, QStringLiteral("建筑面积"));
    AddField(TFieldKind::DateTime, "Indate", true, QStringLiteral("入住日期"));
    AddFieldDef(TFieldKind::WideText, "Notes", 50, false, QStringLiteral("备注"));
    CreateDataSet();
    if (!withRows) return;
    const struct {
      const char* Name;
      double Area;
      const char* Date;
      const char* Notes;
    } rows[] = {{"东区101", 88.5, "2013-03-05", "朝南,两室"},
                {"102", 90, nullptr, "他说\"好\""},
                {"A&B", 70.25, "2012-01-01 08:30:00", "第一行\r\n第二行"},
                {"<b>", 0, "2013-01-01", ""}};
    for (const auto& r : rows) {
      Append();
      FieldByName("Name").SetValue(QString::fromUtf8(r.Name));
      FieldByName("BuildArea").SetValue(r.Area);
      FieldByName("Indate").SetValue(r.Date ? QVariant(QString::fromLatin1(r.Date)) : QVariant());
      FieldByName("Notes").SetValue(QString::fromUtf8(r.Notes));
      Post();
    }
  }
};

// GBK bytes of a text, through the codec's own name: the files must read as GBK.
QByteArray Gbk(const char* utf8) {
  QStringEncoder gbk("GBK");
  return gbk.encode(QString::fromUtf8(utf8));
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll();
}

// Name, notes (hidden in grids but chosen in the wizard), area, date: chosen order, not field order.
const QVector<TExportColumn> Columns{{0, QStringLiteral("门牌编号")},
                                     {3, QStringLiteral("备注")},
                                     {1, QStringLiteral("建筑面积")},
                                     {2, QStringLiteral("入住日期")}};

class DataExport : public ::testing::Test {
 protected:
  QString Path(const char* name) { return m_dir.filePath(QString::fromLatin1(name)); }
  QTemporaryDir m_dir;
};

// No comma after the last value of a line (a trailing comma would read as one more, empty
// column); an empty last value still leaves its comma before it.
TEST_F(DataExport, CsvQuotesOnlyTheValuesThatWouldBreakTheirCell) {
  TExportRooms t;
  TDataExport::WriteSeparated(t, Columns, u',', Path("rooms.csv"));
  const QByteArray expected =
      Gbk("门牌编号,备注,建筑面积,入住日期\r\n"
          "东区101,\"朝南,两室\",88.5,2013-03-05\r\n"
          "102,\"他说\"\"好\"\"\",90,\r\n"
          "A&B,\"第一行\r\n第二行\",70.25,2012-01-01 08:30:00\r\n"
          "<b>,,0,2013-01-01\r\n");
  const QByteArray written = ReadAll(Path("rooms.csv"));
  EXPECT_EQ(written, expected);
  EXPECT_TRUE(written.startsWith(QByteArray::fromHex("c3c5c5c6b1e0bac52c")))
      << "门牌编号 in GBK, then a comma";
}

// A daily rate stored as a fraction is shown, and exported, as the percentage its caption names;
// the stored value stays the fraction.
TEST_F(DataExport, ARateShownInPercentGoesOutAsShown) {
  TYlClientDataSet t;
  t.AddFieldDef(TFieldKind::WideText, "Name", 20, true, QStringLiteral("项目名称"));
  t.AddField(TFieldKind::Float, "FineRate", true, QStringLiteral("滞纳金日比例(%)")).ShownScale = 100;
  t.CreateDataSet();
  const struct {
    const char* Name;
    QVariant Rate;
  } rows[] = {{"物业费", 0.0005}, {"水费", QVariant()}, {"电费", 0.003}};
  for (const auto& r : rows) {
    t.Append();
    t.FieldByName("Name").SetValue(QString::fromUtf8(r.Name));
    t.FieldByName("FineRate").SetValue(r.Rate);
    t.Post();
  }
  const QStringList shown{t.data(t.index(0, 1)).toString(), t.data(t.index(1, 1)).toString(),
                          t.data(t.index(2, 1)).toString()};
  EXPECT_EQ(shown, (QStringList{"0.05", "", "0.3"}));
  t.First();
  EXPECT_DOUBLE_EQ(t.FieldByName("FineRate").AsFloat(), 0.0005) << "the stored value stays the fraction";

  TDataExport::WriteSeparated(t, {{0, QStringLiteral("项目名称")}, {1, QStringLiteral("滞纳金日比例(%)")}},
                              u',', Path("rates.csv"));
  EXPECT_EQ(ReadAll(Path("rates.csv")),
            Gbk("项目名称,滞纳金日比例(%)\r\n物业费,0.05\r\n水费,\r\n电费,0.3\r\n"));
}

TEST_F(DataExport, TabTextKeepsCommasButQuotesQuotesAndLineBreaks) {
  TExportRooms t;
  TDataExport::WriteSeparated(t, Columns, u'\t', Path("rooms.txt"));
  EXPECT_EQ(ReadAll(Path("rooms.txt")), Gbk("门牌编号\t备注\t建筑面积\t入住日期\t\r\n"
                                            "东区101\t朝南,两室\t88.5\t2013-03-05\t\r\n"
                                            "102\t\"他说\"\"好\"\"\"\t90\t\t\r\n"
                                            "A&B\t\"第一行\r\n第二行\"\t70.25\t2012-01-01 08:30:00\t\r\n"
                                            "<b>\t\t0\t2013-01-01\t\r\n"));
}

TEST_F(DataExport, HtmlHasOneItemPerLineAndEscapesMarkup) {
  TExportRooms t;
  TDataExport::WriteHtml(t, {Columns.at(0), Columns.at(2)}, Path("rooms.html"));
  EXPECT_EQ(ReadAll(Path("rooms.html")),
            Gbk("<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body>\r\n"
                "<table>\r\n<tr>\r\n"
                "<td nowrap>门牌编号&nbsp;</td>\r\n"
                "<td nowrap>建筑面积&nbsp;</td>\r\n"
                "</tr>\r\n"
                "<tr>\r\n<td nowrap>东区101&nbsp;</td>\r\n<td nowrap>88.5&nbsp;</td>\r\n</tr>\r\n"
                "<tr>\r\n<td nowrap>102&nbsp;</td>\r\n<td nowrap>90&nbsp;</td>\r\n</tr>\r\n"
                "<tr>\r\n<td nowrap>A&amp;B&nbsp;</td>\r\n<td nowrap>70.25&nbsp;</td>\r\n</tr>\r\n"
                "<tr>\r\n<td nowrap>&lt;b&gt;&nbsp;</td>\r\n<td nowrap>0&nbsp;</td>\r\n</tr>\r\n"
                "</table>\r\n</body>\r\n</html>\r\n"));
}

TEST_F(DataExport, AnEmptyDataSetGivesTheCaptionsOnly) {
  TExportRooms t(false);
  TDataExport::WriteSeparated(t, Columns, u',', Path("empty.csv"));
  EXPECT_EQ(ReadAll(Path("empty.csv")), Gbk("门牌编号,备注,建筑面积,入住日期\r\n"));
  TDataExport::WriteHtml(t, {Columns.at(0)}, Path("empty.html"));
  EXPECT_EQ(ReadAll(Path("empty.html")),
            Gbk("<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body>\r\n<table>\r\n<tr>\r\n"
                "<td nowrap>门牌编号&nbsp;</td>\r\n</tr>\r\n</table>\r\n</body>\r\n</html>\r\n"));
}

// Rows follow the data set's sort and filter; the current row and the display are left alone.
TEST_F(DataExport, RowsFollowTheDataSetOrderAndTheCurrentRowStays) {
  TExportRooms t;
  t.SetSortText("BuildArea DESC");
  t.SetFilter([](const TDataTable& d, int row) { return d.StorageCell(row, 1).toDouble() > 1; });
  t.SetRecNo(1);
  QList<int> progress;
  TDataExport::WriteSeparated(t, {Columns.at(0)}, u',', Path("sorted.csv"),
                              [&progress](int done, int total) { progress << done << total; });
  EXPECT_EQ(ReadAll(Path("sorted.csv")), Gbk("门牌编号\r\n102\r\n东区101\r\nA&B\r\n"));
  EXPECT_EQ(t.RecNo(), 1);
  EXPECT_FALSE(t.ControlsDisabled());
  EXPECT_EQ(progress, QList<int>({3, 3}));
}

// A file that cannot be created raises the error with the file name.
TEST_F(DataExport, AFileThatCannotBeCreatedRaises) {
  TExportRooms t;
  for (const char* bad : {"no/such/folder/x.csv", ""}) {
    SCOPED_TRACE(bad);
    try {
      TDataExport::WriteSeparated(t, Columns, u',', *bad ? Path(bad) : QString());
      ADD_FAILURE() << "no error raised";
    } catch (const EYlError& e) {
      EXPECT_TRUE(e.Message().startsWith(QStringLiteral("无法创建文件"))) << e.Message().toStdString();
    }
  }
}

// Characters outside GBK are kept (GB18030), not replaced by "?".
TEST_F(DataExport, RareCharactersOutsideGbkSurvive) {
  TYlClientDataSet t;
  t.AddFieldDef(TFieldKind::WideText, "Name", 20, true, QStringLiteral("姓名"));
  t.CreateDataSet();
  t.Append();
  t.FieldByName("Name").SetValue(QStringLiteral("王䶮"));
  t.Post();
  TDataExport::WriteSeparated(t, {{0, QStringLiteral("姓名")}}, u',', Path("rare.csv"));
  QStringDecoder gb18030("GB18030");
  EXPECT_EQ(QString(gb18030.decode(ReadAll(Path("rare.csv")))), QStringLiteral("姓名\r\n王䶮\r\n"));
}

}  // namespace
