/*
 * Tests the report code: template rows kept in the database, the variables and data sets a
 * TRepData carries, how TRepExpander turns bracket markers into HTML, and how TRepTemplate stores
 * its settings and builds default layouts. Data flows one way: rows go into small in-memory data
 * sets, AddDataSets names those sets d0, d1 and so on by position, and the expander reads values
 * and sums through the TRepData. PlainText cuts the expanded HTML down to the lines a reader sees,
 * so most expectations compare content and not markup. The TEST_P cases need the database fixture;
 * the plain TEST cases run with no database.
 */
#include <gtest/gtest.h>
#include <QRegularExpression>

#include "bizs/tfarebillset.h"
#include "bizs/tfaredlset.h"
#include "bizs/tfarequery.h"
#include "bizs/tmeterposhareset.h"
#include "bizs/tmeterpospubset.h"
#include "bizs/tmeterposset.h"
#include "bizs/treceiptdlset.h"
#include "bizs/treceiptset.h"
#include "data/eylerror.h"
#include "data/trecordset.h"
#include "data/tylclientdataset.h"
#include "enginefixture.h"
#include "maint/tcompany.h"
#include "objs/tsaleset.h"
#include "office/toperator.h"
#include "reports/trepdata.h"
#include "reports/trepexpander.h"
#include "reports/trepset.h"
#include "reports/treptemplate.h"

namespace {

// The text a reader sees: tags dropped, entities decoded, white space folded.
QString PlainText(QString html) {
  // Closing p, tr and table tags become line breaks and closing cells become a space before all
  // other tags are stripped, so "<tr><td>1</td><td>A</td></tr>" reads "1 A" on a line of its own.
  html.replace(QRegularExpression("</(p|tr|table)>", QRegularExpression::CaseInsensitiveOption), "\n");
  html.replace(QRegularExpression("</t[dh]>", QRegularExpression::CaseInsensitiveOption), " ");
  html.remove(QRegularExpression("<[^>]*>"));
  // &amp; is decoded last, so "&amp;lt;" yields "&lt;" and not "<"; decoding it first would
  // unescape twice.
  html.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
  QStringList lines;
  // Each line is simplified and blank ones are dropped, so empty cells and tag-only lines leave
  // nothing; the row holding a null fund reads "3 1-103".
  for (const QString& l : html.split('\n')) {
    const QString s = l.simplified();
    if (!s.isEmpty()) lines.append(s);
  }
  return lines.join('\n');
}

// Rooms with a number, an area and a fund; Id is a hidden key.
class TRooms : public TYlClientDataSet {
 public:
  // CreateDataSet comes after every AddField, and the field order fixes the column indexes, so Id
  // is column 0 for the StorageCell filter and the sort below.
  TRooms() {
    AddField(TFieldKind::Integer, "Id", false, "Id");
    AddField(TFieldKind::WideText, "RoomNo", true, "房号");
    AddField(TFieldKind::Float, "Area", true, "面积");
    AddField(TFieldKind::Float, "Fund", true, "金额");
    CreateDataSet();
  }
  // fund is a QVariant so a row can hold a null amount; each call appends and posts exactly one
  // row.
  void Add(int id, const QString& room, double area, QVariant fund) {
    Append();
    FieldByName("Id").SetValue(id);
    FieldByName("RoomNo").SetValue(room);
    FieldByName("Area").SetValue(area);
    FieldByName("Fund").SetValue(fund);
    Post();
  }
};

// A filter record: one row, every column hidden.
class TRoomFilter : public TYlClientDataSet {
 public:
  // The constructor already posts its single row, so this set is never empty; with its only column
  // hidden, the default layout gives it no table.
  TRoomFilter() {
    AddField(TFieldKind::Integer, "HouseId", false, "");
    CreateDataSet();
    Append();
    FieldByName("HouseId").SetValue(3);
    Post();
  }
};

// It uses the company and operator variables, a detail row with a format after the colon, a SUM
// and a COUNT over d0, and "[注]", which is no marker and prints as written.
const char* const RoomsTemplate =
    "<html><body><p>[u_Company] 房间清单 制表:[u_Operator]</p>"
    "<table border=\"1\"><thead><tr><th>序号</th><th>房号</th><th>金额</th></tr></thead>"
    "<tr><td>[Line#]</td><td>[d0.RoomNo]</td><td>[d0.Fund:0.00]</td></tr>"
    "<tr><td></td><td>合计</td><td>[SUM(d0.Fund)]</td></tr></table>"
    "<p>共[COUNT(d0)]间 [注]</p></body></html>";

class ReportDataTest : public TEngineTest {
 protected:
  // Walks the TRepSet from First to Eof and returns "Id:Title" strings in the order the set
  // returns its rows.
  QStringList Templates(int group) {
    TRepSet set;
    set.Open(group);
    QStringList out;
    for (set.First(); !set.Eof(); set.Next())
      out.append(QStringLiteral("%1:%2").arg(set.IdField().AsInteger()).arg(set.TitleField().AsString()));
    return out;
  }
};
// The TEST_P cases of this fixture need this instantiation to run at all.
YL_ENGINE_SUITE(ReportDataTest);

// Ids are shared by all groups and the next one is the highest existing Id plus one, not a
// counter: after 3 is deleted the next Id is 3 again, and a row inserted directly with Id 10 in
// another group pushes the next Id to 11.
TEST_P(ReportDataTest, TemplateIdsStartAtOneAndFollowTheHighestOfAnyGroup) {
  EXPECT_EQ(TRepData::AddTemplate("业主清单", 1001), 1);
  EXPECT_EQ(TRepData::AddTemplate("住户清单", 1002), 2);
  EXPECT_EQ(TRepData::AddTemplate("业主卡片", 1001), 3);
  TRepData::DeleteTemplate(3);
  EXPECT_EQ(TRepData::AddTemplate("业主卡片", 1001), 3) << "the highest Id plus 1";
  Db().Execute("insert into report(Id,GrpId,Title)values(10,1005,'收款单')");
  EXPECT_EQ(TRepData::AddTemplate("A", 1018), 11);
  // Sorted by title, "业主卡片" (Id 3) comes before "业主清单" (Id 1); a group with no rows gives an empty
  // list.
  EXPECT_EQ(Templates(1001), QStringList({"3:业主卡片", "1:业主清单"})) << "ordered by title";
  EXPECT_EQ(Templates(1018), QStringList({"11:A"}));
  EXPECT_TRUE(Templates(1003).isEmpty());
}

// An empty title is listed as "id:"; the new title holds a single quote, which must reach the
// database intact, and only the named row is deleted.
TEST_P(ReportDataTest, EmptyTitleIsAcceptedAndRenameAndDeleteActOnOneRow) {
  const int id = TRepData::AddTemplate("", 1016);
  EXPECT_EQ(Templates(1016), QStringList({QStringLiteral("%1:").arg(id)}));
  const int other = TRepData::AddTemplate("其他", 1016);
  TRepData::RenameTemplate(id, "小区'清单");
  EXPECT_EQ(Templates(1016),
            QStringList({QStringLiteral("%1:其他").arg(other), QStringLiteral("%1:小区'清单").arg(id)}));
  TRepData::DeleteTemplate(other);
  EXPECT_EQ(Templates(1016), QStringList({QStringLiteral("%1:小区'清单").arg(id)}));
}

// LoadTemplate sets Tag to the requested id whether or not any bytes were found, and SaveTemplate
// writes to the row named by Tag.
TEST_P(ReportDataTest, TemplateBytesRoundTripUnderTheTag) {
  const int id = TRepData::AddTemplate("房间", 1018);
  TRepData rep;
  EXPECT_TRUE(rep.LoadTemplate(id).isEmpty()) << "a template never designed is empty";
  EXPECT_EQ(rep.Tag(), id);

  QByteArray bytes = QStringLiteral("<html>房间 [d0.Name]</html>").toUtf8();
  // A NUL and two raw bytes are appended, so the comparison shows the bytes are stored exactly and
  // not as text.
  bytes.append('\0').append("\xff\x01", 2);
  rep.SaveTemplate(bytes);
  TRepData other;
  EXPECT_EQ(other.LoadTemplate(id), bytes);
  EXPECT_EQ(Templates(1018), QStringList({QStringLiteral("%1:房间").arg(id)})) << "the title is kept";

  // A row deleted meanwhile is created again by the plain save.
  TRepData::DeleteTemplate(id);
  // rep still holds the deleted id in its Tag, so this save creates the row again, and other then
  // reads "x".
  rep.SaveTemplate("x");
  EXPECT_EQ(other.LoadTemplate(id), QByteArray("x"));

  EXPECT_TRUE(other.LoadTemplate(999).isEmpty());
  EXPECT_EQ(other.Tag(), 999) << "the tag follows also when nothing was loaded";
}

// With the table dropped and the statement cache cleared, every call fails; each static method
// lets EDatabaseError through, and the message log gets the SQL error text.
TEST_P(ReportDataTest, StatementErrorsReachTheCaller) {
  Db().Execute("drop table report");
  Db().ClearStatementCache();
  EXPECT_THROW(TRepData::RenameTemplate(1, "x"), EDatabaseError);
  EXPECT_THROW(TRepData::DeleteTemplate(1), EDatabaseError);
  EXPECT_THROW(TRepData::AddTemplate("x", 1001), EDatabaseError);
  EXPECT_TRUE(Msgs().LastText().contains(QStringLiteral("SQL语句错误")));
}

TEST(ReportData, VariablesAndDataSets) {
  TRepData rep;
  // An empty name is ignored, so only two of the three calls add a variable.
  rep.AddVariable("", "ignored");
  rep.AddVariable("u_Empty", "");
  rep.AddVariable("u_Name", "值");
  ASSERT_EQ(rep.Variables().size(), 2);
  // Variables keep the order they were added, so at(0) is u_Empty, whose empty value is stored as
  // a single blank.
  EXPECT_EQ(rep.Variables().at(0).Value, QStringLiteral(" ")) << "an empty value is kept as one blank";
  EXPECT_EQ(rep.UserField("u_Name"), QStringLiteral("值"));
  EXPECT_EQ(rep.UserField("u_Other"), QStringLiteral("u_Other"))
      << "a field of u without value shows its name";

  TRooms a, b;
  // The lookup by name ignores case, so "D1" finds b, and a name with no set gives nullptr.
  rep.AddDataSets({&a, &b});
  ASSERT_EQ(rep.DataSetCount(), 2);
  EXPECT_EQ(rep.DataSetName(0), QStringLiteral("d0"));
  EXPECT_EQ(rep.DataSetName(1), QStringLiteral("d1"));
  EXPECT_EQ(rep.DataSet("D1"), &b);
  EXPECT_EQ(rep.DataSet("d2"), nullptr);
}

TEST(ReportData, ProjectVariablesComeFromTheCompanyAndTheOperator) {
  // TheCompany and CurrentOperator are global, so the test resets them at both ends and later
  // tests see defaults; empty company fields become one blank, like any empty value.
  TheCompany() = TCompany();
  TheCompany().CompanyName = "阳光物业";
  TheCompany().Tel = "88886666";
  CurrentOperator().Clear();
  CurrentOperator().LoginId = "li";
  TRepData rep;
  rep.AddProjectVariables();
  QStringList names;
  for (const auto& v : rep.Variables()) names.append(v.Name + '=' + v.Value);
  EXPECT_EQ(names, QStringList({"u_Company=阳光物业", "u_Tel=88886666",
                                "u_Fax= ", "u_Address= ", "u_Zip= ", "u_Operator=li"}));
  CurrentOperator().Clear();
  TheCompany() = TCompany();
}

// Trace: the funds 120.5 and 80 print as 120.50 and 80.00 through ":0.00", the null fund prints
// nothing, SUM skips it and gives 200.50, COUNT(d0) counts all three rows, and Line# numbers
// detail rows from 1.
TEST(ReportExpander, FieldsRepeatingRowAndSum) {
  TRooms rooms;
  rooms.Add(1, "1-101", 88.5, 120.5);
  rooms.Add(2, "1-102<A&B>", 90, 80);
  rooms.Add(3, "1-103", 70, QVariant());
  TRepData rep;
  rep.AddVariable("u_Company", "阳光物业");
  rep.AddVariable("u_Operator", "li");
  rep.AddDataSets({&rooms});
  const TRepExpansion x = TRepExpander(rep).Expand(RoomsTemplate);
  EXPECT_EQ(PlainText(x.Html),
            "阳光物业 房间清单 制表:li\n"
            "序号 房号 金额\n"
            "1 1-101 120.50\n"
            "2 1-102<A&B> 80.00\n"
            "3 1-103\n"
            "合计 200.50\n"
            "共3间 [注]");
  // PlainText decodes entities, so only the raw Html can show that values are escaped.
  EXPECT_TRUE(x.Html.contains("1-102&lt;A&amp;B&gt;")) << "values are escaped";
  EXPECT_TRUE(x.Problems.isEmpty()) << x.Problems.join(';').toStdString();
  ASSERT_EQ(x.TopTables.size(), 1);
  EXPECT_EQ(x.TopTables.at(0).Table, 0);
  // The thead row is counted as the table's one header row.
  EXPECT_EQ(x.TopTables.at(0).HeadRows, 1);
}

TEST(ReportExpander, RowsFollowTheLocalFilterAndOrder) {
  TRooms rooms;
  rooms.Add(1, "A", 1, 10);
  rooms.Add(2, "B", 2, 20);
  rooms.Add(3, "C", 3, 30);
  // The filter hides the row whose Id is 2, and the sort on column 0 puts Id 3 first, so the rows
  // print as C, then A.
  rooms.SetFilter([](const TDataTable& t, int row) { return t.StorageCell(row, 0).toInt() != 2; });
  rooms.SetSort({{0, true}});
  TRepData rep;
  rep.AddDataSets({&rooms});
  const TRepExpansion x = TRepExpander(rep).Expand(
      "<table><tr><td>[d0.RoomNo]</td></tr><tr><td>[SUM(d0.Fund)] [AVG(d0.Area)] [MAX(d0.RoomNo)] "
      "[COUNT(d0.Fund)]</td></tr></table>");
  // Aggregates see only the visible rows: SUM 10+30 = 40.00, AVG (1+3)/2 = 2.00, MAX over text
  // gives C, and COUNT(d0.Fund) gives 2.
  EXPECT_EQ(PlainText(x.Html), "C\nA\n40.00 2.00 C 2");
}

TEST(ReportExpander, RecordLimitShortensRowsButNotSums) {
  TRooms rooms;
  for (int i = 1; i <= 5; ++i) rooms.Add(i, QStringLiteral("R%1").arg(i), i, i);
  TRepData rep;
  rep.AddDataSets({&rooms});
  TRepExpander e(rep);
  // The limit cuts the printed rows to R1 and R2, but SUM still covers 1+2+3+4+5 = 15.00 and COUNT
  // gives 5; Limited reports the cut.
  e.SetRecordLimit(2);
  const TRepExpansion x =
      e.Expand("<table><tr><td>[d0.RoomNo]</td></tr><tr><td>[SUM(d0.Fund)] [COUNT(d0)]</td></tr></table>");
  EXPECT_EQ(PlainText(x.Html), "R1\nR2\n15.00 5");
  EXPECT_TRUE(x.Limited);
  e.SetRecordLimit(5);
  // With the limit equal to the five rows, nothing is cut, so Limited is false.
  EXPECT_FALSE(e.Expand("<table><tr><td>[d0.RoomNo]</td></tr></table>").Limited);
}

// A marker for a missing set or field prints nothing ("1-101 ||"), a detail row naming a missing
// set is dropped with all its cells, and a sum over a missing set is empty; Problems names each
// fault once, in order of first use, although d1 appears three times.
TEST(ReportExpander, MissingDataSetFailsSoftly) {
  TRooms rooms;
  rooms.Add(1, "1-101", 88.5, 120.5);
  TRepData rep;
  rep.AddDataSets({&rooms});
  const TRepExpansion x = TRepExpander(rep).Expand(
      "<p>[d0.RoomNo] [d1.Name]|[d0.Nothing]|</p>"
      "<table><tr><td>明细</td></tr><tr><td>[d1.Name]</td><td>[d0.RoomNo]</td></tr>"
      "<tr><td>合计 [SUM(d1.Fund)]</td></tr></table><p>完</p>");
  EXPECT_EQ(PlainText(x.Html), "1-101 ||\n明细\n合计\n完");
  EXPECT_EQ(x.Problems, QStringList({"数据集 d1 不存在", "数据集 d0 中没有字段 Nothing"}));
}

TEST(ReportExpander, BracketsThatAreNoMarkersStayAsWritten) {
  TRepData rep;
  rep.AddVariable("u_Zip", "310000");
  const TRepExpansion x =
      TRepExpander(rep).Expand("<p>[注] [注.意] [u_Zip] [u.u_Zip] [u.Other] [SUM(x)] [[u_Zip]]</p>");
  EXPECT_EQ(PlainText(x.Html), "[注] [注.意] 310000 310000 Other [SUM(x)] [310000]");
}

TEST(ReportExpander, PageMarkersAndPrintingTime) {
  TRepData rep;
  rep.AddVariable("u_Company", "阳光物业");
  // A fixed printing time makes [Date], [Time] and [Now:format] give fixed text.
  const TRepExpander e(rep, QDateTime(QDate(2013, 3, 22), QTime(9, 5, 7)));
  // ExpandText gets the page and the page count from its caller and returns plain text, so the <b>
  // tags are neither escaped nor stripped.
  EXPECT_EQ(e.ExpandText("[u_Company] 第[Page#]页 共[TotalPages#]页 [Date] [Time] [Now:yyyy年M月d日]", 2, 5),
            QStringLiteral("阳光物业 第2页 共5页 2013-03-22 09:05:07 2013年3月22日"));
  EXPECT_EQ(e.ExpandText("<b>[Page#]</b>", 1, 1), QStringLiteral("<b>1</b>")) << "header text is no HTML";
  // In the body, Page# and Line# outside a repeating row print nothing.
  EXPECT_EQ(PlainText(e.Expand("<p>[Page#][Line#]x</p>").Html), "x") << "no page numbers in the body";
}

TEST(ReportExpander, FormatsOfValues) {
  struct TCase {
    QVariant Value;
    TFieldKind Kind;
    const char* Format;
    const char* Expected;
  };
  // With no format a float prints as is, "#,##0.00" groups thousands, "0" rounds 0.5 up to 1,
  // midnight with no format prints only the date, booleans print 是 or 否, null prints empty under
  // any format, and text ignores a numeric format.
  const TCase cases[] = {
      {1234567.891, TFieldKind::Float, "", "1234567.891"},
      {1234567.891, TFieldKind::Float, "#,##0.00", "1,234,567.89"},
      {-1234.5, TFieldKind::Float, "#,##0.00", "-1,234.50"},
      {0.5, TFieldKind::Float, "0", "1"},
      {12, TFieldKind::Integer, "0.0", "12.0"},
      {QDateTime(QDate(2013, 3, 5), QTime(0, 0)), TFieldKind::DateTime, "", "2013-03-05"},
      {QDateTime(QDate(2013, 3, 5), QTime(8, 30)), TFieldKind::DateTime, "yyyy/MM/dd HH:mm",
       "2013/03/05 08:30"},
      {true, TFieldKind::Boolean, "", "是"},
      {false, TFieldKind::Boolean, "", "否"},
      {QVariant(), TFieldKind::Float, "0.00", ""},
      {"文本", TFieldKind::WideText, "0.00", "文本"},
  };
  for (const TCase& c : cases) {
    // The cases have no names, so each failure is labelled with its expected text.
    SCOPED_TRACE(c.Expected);
    EXPECT_EQ(TRepExpander::FormatValue(c.Value, c.Kind, c.Format), QString::fromUtf8(c.Expected));
  }
}

TEST(ReportExpander, LongTablesSplitIntoPiecesWithSharedWidths) {
  TRooms rooms;
  for (int i = 1; i <= 7; ++i) rooms.Add(i, QStringLiteral("房间%1").arg(i), i, i * 10);
  TRepData rep;
  rep.AddDataSets({&rooms});
  TRepExpander e(rep);
  // Seven detail rows at three per piece make pieces of 3, 3 and 1 rows; only the first piece
  // repeats the header row (HeadRows 1), and the total row ends the last one.
  e.SetRowsPerPiece(3);
  const TRepExpansion x = e.Expand(
      "<body><table border=\"1\"><tr><th>房号</th><th>金额</th></tr>"
      "<tr><td>[d0.RoomNo]</td><td>[d0.Fund]</td></tr><tr><td>合计</td><td>[SUM(d0.Fund)]</td></tr></table>"
      "<table><tr><td>静态</td></tr></table></body>");
  ASSERT_EQ(x.TopTables.size(), 4);
  EXPECT_EQ(x.TopTables.at(0).Table, 0);
  EXPECT_EQ(x.TopTables.at(0).HeadRows, 1);
  EXPECT_EQ(x.TopTables.at(1).Table, 0);
  EXPECT_EQ(x.TopTables.at(1).HeadRows, 0);
  EXPECT_EQ(x.TopTables.at(2).Table, 0);
  // The static table, which holds no marker, is listed with Table -1.
  EXPECT_EQ(x.TopTables.at(3).Table, -1);
  EXPECT_EQ(
      PlainText(x.Html),
      "房号 金额\n房间1 10\n房间2 20\n房间3 30\n房间4 40\n房间5 50\n房间6 60\n房间7 70\n合计 280.00\n静态");

  // Every piece states the same widths, so its columns line up with the others.
  const QStringList pieces = x.Html.split("</table>");
  // Collects the percent widths of each piece's cells; the first two must match the first piece's
  // widths.
  QRegularExpression width("<td width=\"([0-9.]+%)\"");
  QStringList firstWidths;
  for (int p = 0; p < 3; ++p) {
    QStringList w;
    auto it = width.globalMatch(pieces.at(p));
    while (it.hasNext()) w.append(it.next().captured(1));
    ASSERT_GE(w.size(), 2) << pieces.at(p).toStdString();
    if (p == 0) firstWidths = w.mid(0, 2);
    EXPECT_EQ(w.mid(0, 2), firstWidths);
  }
  // chopped(1) drops the "%" so the widths compare as numbers.
  EXPECT_GT(firstWidths.at(0).chopped(1).toDouble(), firstWidths.at(1).chopped(1).toDouble())
      << "the room column holds the wider text";

  // Zero rows per piece turns splitting off, leaving one table.
  e.SetRowsPerPiece(0);
  EXPECT_EQ(e.Expand("<table><tr><td>[d0.RoomNo]</td></tr></table>").TopTables.size(), 1);
}

TEST(ReportTemplate, StoredFormRoundTrips) {
  TRepTemplate t;
  t.Body = "<!DOCTYPE HTML><html><head><style>p{}</style></head><body><p>[d0.RoomNo]</p></body></html>";
  t.Header = "\"引号\" <b>&amp; [u_Company]";
  t.Footer = "第[Page#]页";
  t.Page.Paper = "A5";
  t.Page.Landscape = true;
  t.Page.MarginLeft = 7.5;
  // ToBytes writes the header, footer and page settings into the body, and FromBytes takes them
  // out again.
  const QByteArray bytes = t.ToBytes();

  TRepTemplate back;
  ASSERT_TRUE(TRepTemplate::FromBytes(bytes, &back));
  EXPECT_EQ(back.Body, t.Body) << "the settings are taken out of the body again";
  EXPECT_EQ(back.Header, t.Header);
  EXPECT_EQ(back.Footer, t.Footer);
  EXPECT_EQ(back.Page.Paper, QStringLiteral("A5"));
  EXPECT_TRUE(back.Page.Landscape);
  EXPECT_DOUBLE_EQ(back.Page.MarginLeft, 7.5);
  EXPECT_EQ(back.ToBytes(), bytes) << "saving again gives the same bytes";

  TRepTemplate plain;
  // Plain HTML with no stored settings loads as the body only.
  ASSERT_TRUE(TRepTemplate::FromBytes("<p>only [d0.X]</p>", &plain));
  EXPECT_EQ(plain.Body, QStringLiteral("<p>only [d0.X]</p>"));
  EXPECT_TRUE(plain.Footer.isEmpty());

  TRepTemplate empty;
  // Empty bytes are accepted and give an empty template.
  ASSERT_TRUE(TRepTemplate::FromBytes(QByteArray(), &empty));
  EXPECT_TRUE(empty.IsEmpty());

  TRepTemplate kept = back;
  // An XML report file and binary garbage are refused with false, and the target is left as it
  // was.
  EXPECT_FALSE(TRepTemplate::FromBytes("<?xml version=\"1.0\"?><TfrxReport/>", &kept));
  EXPECT_FALSE(TRepTemplate::FromBytes(QByteArray("\x00\x01\x02garbage", 10), &kept));
  EXPECT_EQ(kept.Footer, back.Footer) << "a refused file leaves the template unchanged";
}

// A template whose body holds a stored template's own settings (a saved template pasted or nested
// into another) keeps its header, footer and page through save and reload, and the nested copies
// go.
TEST(ReportTemplate, NestedSettingsDoNotReplaceTheTemplatesOwn) {
  TRepTemplate inner;
  inner.Body = "<p>旧</p>";
  inner.Header = "旧页眉";
  inner.Footer = "";
  inner.Page.Paper = "A3";
  TRepTemplate t;
  t.Body = "<html><head><meta charset=\"utf-8\" /></head><body><p>[d0.RoomNo]</p>" +
           QString::fromUtf8(inner.ToBytes()) + "<meta name=\"ylfms-header\" content=\"\" /></body></html>";
  // The header text itself holds a meta tag and must come back unchanged, so stored header text is
  // not read as a setting.
  t.Header = "[u_Company] 收费单 <meta name=\"ylfms-header\" content=\"x\" />";
  t.Footer = "第[Page#]页";
  t.Page.Paper = "A5";
  TRepTemplate back;
  ASSERT_TRUE(TRepTemplate::FromBytes(t.ToBytes(), &back));
  EXPECT_EQ(back.Header, t.Header);
  EXPECT_EQ(back.Footer, t.Footer);
  EXPECT_EQ(back.Page.Paper, QStringLiteral("A5"));
  EXPECT_FALSE(back.Body.contains("ylfms-")) << back.Body.toStdString();
  EXPECT_TRUE(back.Body.contains("[d0.RoomNo]"));
  TRepTemplate again;
  ASSERT_TRUE(TRepTemplate::FromBytes(back.ToBytes(), &again));
  EXPECT_EQ(again.Header, t.Header);
  EXPECT_EQ(again.ToBytes(), back.ToBytes()) << "saving again gives the same bytes";

  // A file written elsewhere whose nested copy comes after the head's: the head's counts.
  TRepTemplate file;
  // When a setting appears both in the head and later in the body, the one in the head is used.
  ASSERT_TRUE(TRepTemplate::FromBytes(
      "<html><head><meta name=\"ylfms-report\" content=\"1\" /><meta name=\"ylfms-header\" content=\"页眉\" "
      "/></head><body><div><meta name=\"ylfms-header\" content=\"\" /></div></body></html>",
      &file));
  EXPECT_EQ(file.Header, QStringLiteral("页眉"));
}

TEST(ReportTemplate, DefaultLayoutListsTheVisibleColumnsWithSums) {
  TRooms rooms;
  rooms.Add(1, "1-101", 88.5, 100);
  rooms.Add(2, "1-102", 90, 50.254);
  // Only this column gets the money mark, so it prints with two decimals and is the only one
  // summed: 100 + 50.254 = 150.254, which prints as 150.25, while the areas print as 88.5 and 90.
  rooms.FieldDef(rooms.FieldIndex("Fund")).Money = true;  // amounts print with two decimals
  TRoomFilter filter;
  TRepData rep;
  rep.AddVariable("u_Company", "阳光物业");
  rep.AddVariable("u_Operator", "sa");
  rep.AddDataSets({&rooms, &filter});
  // The title "房间列表" in the expected text comes from GroupTitle(1018).
  const TRepTemplate t = TRepTemplate::DefaultLayout(rep, TRepTemplate::GroupTitle(1018));
  EXPECT_FALSE(t.Page.Landscape);
  EXPECT_TRUE(t.Footer.contains("[Page#]"));
  EXPECT_TRUE(t.Footer.contains("[TotalPages#]"));

  const TRepExpansion x = TRepExpander(rep, QDateTime(QDate(2013, 3, 22), QTime(10, 0))).Expand(t.Body);
  EXPECT_EQ(PlainText(x.Html),
            "房间列表\n阳光物业\n制表人: sa 打印时间: 2013-03-22 10:00\n"
            "房号 面积 金额\n1-101 88.5 100.00\n1-102 90 50.25\n合计 150.25\n共 2 条记录")
      << "only the money column is summed, not the areas";
  EXPECT_TRUE(x.Problems.isEmpty());
  // Two top tables result, and none of them belongs to the all-hidden filter set.
  EXPECT_EQ(x.TopTables.size(), 2) << "the filter record, all hidden, gets no table";
}

// What the office prints of its money documents through the default layout sums only the money:
// every amount column carries the money mark and no price, rate, usage, area or meter position
// does, so each table's sums row holds exactly these columns.
TEST(ReportTemplate, DefaultLayoutsOfTheMoneyDocumentsSumOnlyMoney) {
  TFareBillSet bills;
  TFaredlSet billLines;
  TMeterposSet readings;
  TMeterpospubSet publicReadings;
  TMeterposhareSet shares;
  TFareQuery dues;
  TReceiptSet receipts;
  TReceiptdlSet receiptLines;
  TSaleSet owners;
  const struct {
    const char* Name;
    TDataTable* Set;
    QStringList Summed;
  } cases[] = {
      {"bill", &bills, {}},
      {"bill lines", &billLines, {"Fund"}},
      {"readings", &readings, {"Fund"}},
      {"public readings", &publicReadings, {"Fund"}},
      {"shares", &shares, {"FundShare"}},
      {"dues and notices", &dues, {"Farefund", "FinefundCalc"}},
      {"receipts", &receipts, {"Farefund", "Finefund", "Payfund", "Disfund", "Retfund"}},
      {"receipt lines", &receiptLines, {"Farefund", "Finefund"}},
      {"owners", &owners, {"ContFund"}},
  };
  // Captures the field name after each "[SUM(d0." in the generated table HTML.
  static const QRegularExpression sum(QStringLiteral("\\[SUM\\(d0\\.(\\w+)"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QStringList marked;
    // The money columns must be visible and listed in field order, and the SUM markers must name
    // exactly these fields, in the same order.
    for (int i = 0; i < c.Set->FieldCount(); ++i)
      if (c.Set->FieldDef(i).Money && c.Set->FieldDef(i).Visible) marked.append(c.Set->FieldDef(i).Name);
    EXPECT_EQ(marked, c.Summed) << "the money mark is on the amounts only";
    TRepData rep;
    rep.AddDataSets({c.Set});
    QStringList summed;
    for (const QRegularExpressionMatch& m : sum.globalMatch(TRepTemplate::DataTableHtml(rep, 0)))
      summed.append(m.captured(1));
    EXPECT_EQ(summed, c.Summed);
  }
}

// A printed bill with numbers: the unit price and the areas are no sums, the amounts add up in
// cents as they print.
TEST(ReportTemplate, PrintedBillSumsTheAmountsNotThePrices) {
  TFaredlSet lines;
  const struct {
    const char* Room;
    double Area, Price, Fund;
  } rows[] = {{"2-201", 71.25, 1.35, 96.19}, {"2-202", 88.4, 1.35, 119.34}, {"2-203", 103.1, 1.35, 139.19}};
  for (const auto& r : rows) {
    lines.Append();
    lines.FieldByName("RoomName").SetValue(QString::fromUtf8(r.Room));
    lines.FieldByName("BuildArea").SetValue(r.Area);
    lines.FieldByName("Price").SetValue(r.Price);
    lines.FieldByName("Fund").SetValue(r.Fund);
    lines.Post();
  }
  TRepData rep;
  rep.AddVariable("u_Company", "阳光物业");
  rep.AddVariable("u_Operator", "sa");
  rep.AddDataSets({&lines});
  const TRepTemplate t = TRepTemplate::DefaultLayout(rep, TRepTemplate::GroupTitle(1003));
  const QString text =
      PlainText(TRepExpander(rep, QDateTime(QDate(2013, 3, 22), QTime(10, 0))).Expand(t.Body).Html);
  EXPECT_TRUE(text.contains("\n合计 354.72\n")) << text.toStdString();
  EXPECT_FALSE(text.contains("4.05")) << "no sum of the unit prices";
  EXPECT_FALSE(text.contains("262.75")) << "no sum of the areas";
}

// A statistics table ends in its own total row: the layout must not sum it again or count it as a
// record.
TEST(ReportTemplate, DefaultLayoutOfATableWithItsOwnTotalRowAddsNoSums) {
  TRooms rooms;
  // The mark is set before any row is added; the last row is the set's own total, so the layout
  // adds no sum row and no record count, and values print as stored, for example 100 and not
  // 100.00.
  rooms.SetOwnTotalRow(true);
  rooms.Add(1, "1-101", 88.5, 100);
  rooms.Add(2, "1-102", 90, 50.25);
  rooms.Add(0, "合计", 178.5, 150.25);
  TRoomFilter filter;
  TRepData rep;
  rep.AddVariable("u_Company", "阳光物业");
  rep.AddVariable("u_Operator", "sa");
  rep.AddDataSets({&rooms, &filter});
  const TRepTemplate t = TRepTemplate::DefaultLayout(rep, TRepTemplate::GroupTitle(1018));
  const TRepExpansion x = TRepExpander(rep, QDateTime(QDate(2013, 3, 22), QTime(10, 0))).Expand(t.Body);
  EXPECT_EQ(PlainText(x.Html),
            "房间列表\n阳光物业\n制表人: sa 打印时间: 2013-03-22 10:00\n"
            "房号 面积 金额\n1-101 88.5 100\n1-102 90 50.25\n合计 178.5 150.25");
  EXPECT_TRUE(x.Problems.isEmpty());
}

}  // namespace
