/*
 * Tests link records and how they are launched. The engine-backed suite stores, loads, updates and
 * deletes links through TLink and reads them back as rows of a TLinkSet, including after another
 * connection has removed a row. The remaining tests need no database. They cover the exact-name
 * web-link check, the editor's refusal lines and their joined text, and how Launch sorts a file
 * and its parameters into opening a URL, starting a program, opening a document or refusing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "enginefixture.h"
#include "maint/tlink.h"
#include "maint/tlinkset.h"

namespace {

// Database-backed suite; YL_ENGINE_SUITE registers it the same way as the other engine suites.
class LinkTest : public TEngineTest {};
YL_ENGINE_SUITE(LinkTest);

TEST_P(LinkTest, StoredFormAndRowsGoneElsewhere) {
  TLink web;
  web.Title = "物业协会";
  // The web marker is what reads back as IEXPLORE.EXE, and the query string with quotes and an
  // ampersand must come back unchanged.
  web.lpFile = TLink::WebFile;
  web.lpParameters = "https://example.org/a?b=1&c='x'";
  web.Note = "行业新闻";
  ASSERT_TRUE(web.InsertLink());
  TLink doc;
  doc.Title = "收费标准";
  doc.lpFile = "/srv/docs/收费标准.pdf";
  // A document link keeps its parameters verbatim, even when they are only the bare prefix the
  // editor starts from.
  doc.lpParameters = "http://";
  ASSERT_TRUE(doc.InsertLink());

  TLinkSet set;
  ASSERT_EQ(set.RecordCount(), 2);
  // The key column is hidden from the grid, while lpParameters carries a Chinese caption.
  EXPECT_FALSE(set.FieldDef(set.FieldIndex("Id")).Visible);
  EXPECT_EQ(set.FieldDef(set.FieldIndex("lpParameters")).Caption, QStringLiteral("参数"));
  set.First();
  const int webId = set.FieldByName("Id").AsInteger();
  EXPECT_EQ(set.FieldByName("Title").AsString(), QStringLiteral("物业协会"));
  set.Next();
  const int docId = set.FieldByName("Id").AsInteger();
  // Rows come back in key order, so the link inserted later has the larger Id and sits second.
  EXPECT_GT(docId, webId);

  TLink loaded;
  ASSERT_TRUE(loaded.LoadLink(webId));
  EXPECT_EQ(loaded.lpFile, QStringLiteral("IEXPLORE.EXE"));
  EXPECT_EQ(loaded.lpParameters, web.lpParameters);
  EXPECT_EQ(loaded.Note, QStringLiteral("行业新闻"));
  // A link saved without a group reads back with GroupId 0.
  EXPECT_EQ(loaded.GroupId, 0);
  EXPECT_TRUE(loaded.IsWebLink());

  TLink stored;
  ASSERT_TRUE(stored.LoadLink(docId));
  EXPECT_EQ(stored.lpParameters, QStringLiteral("http://"));
  stored.Title = "收费标准2026";
  EXPECT_TRUE(stored.UpdateLink());
  TLink again;
  ASSERT_TRUE(again.LoadLink(docId));
  EXPECT_EQ(again.Title, QStringLiteral("收费标准2026"));

  // Another workstation deletes the link meanwhile.
  Db().Execute("delete from link where Id=:Id", {MakeParam("Id", docId)});
  // Once the row is gone, update and delete report false instead of throwing, and loading fails
  // too.
  EXPECT_FALSE(stored.UpdateLink());
  EXPECT_FALSE(stored.DeleteLink());
  EXPECT_FALSE(TLink().LoadLink(docId));
  EXPECT_TRUE(loaded.DeleteLink());
  // The set was filled before both deletes, so it must be refreshed before its count drops to 0.
  set.Refresh();
  EXPECT_EQ(set.RecordCount(), 0);
}

TEST(Link, WebLinkIsTheExactFileName) {
  TLink l;
  // The comparison is exact: any change of case, a leading blank or an empty name means it is not
  // a web link.
  for (const char* f : {"iexplore.exe", "IEXPLORE.exe", " IEXPLORE.EXE", ""}) {
    l.lpFile = QString::fromLatin1(f);
    EXPECT_FALSE(l.IsWebLink()) << f;
  }
  l.lpFile = "IEXPLORE.EXE";
  EXPECT_TRUE(l.IsWebLink());
}

TEST(Link, EditorRefusalTexts) {
  QTemporaryDir dir;
  const QString existing = dir.filePath("说明.txt");
  QFile f(existing);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  struct TCase {
    QString Title;
    bool Web;
    QString Address;
    QString File;
    QStringList Lines;
  };
  // The Web flag decides which field is checked. A web link needs an address, and a file link
  // needs a file that exists, whose path the message names. An empty title is always reported
  // first.
  const TCase cases[] = {
      {"", true, "", "IEXPLORE.EXE", {"\"标题\" 不能为空", "\"网址\" 不能为空且应以 \"http://\" 开头"}},
      {"a", true, "ftp://x", "IEXPLORE.EXE", {}},  // only emptiness is tested
      {"a", false, "", "", {"\"文件地址\" 不能为空"}},
      {"", false, "http://", "/no/such/文件.doc", {"\"标题\" 不能为空", "文件 /no/such/文件.doc 不存在"}},
      {"a", false, "http://", existing, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title.toStdString() + c.File.toStdString());
    EXPECT_EQ(TLink::EditorProblems(c.Title, c.Web, c.Address, c.File), c.Lines);
  }
  // The header ends in a tab and two carriage returns, the lines are separated by single carriage
  // returns, and a period closes the text.
  EXPECT_EQ(
      TLink::ProblemsText({"\"标题\" 不能为空", "\"网址\" 不能为空且应以 \"http://\" 开头"}),
      QStringLiteral(
          "请按以下提示完成各项内容:\t\r\r\"标题\" 不能为空\r\"网址\" 不能为空且应以 \"http://\" 开头."));
}

TEST(Link, LaunchNeverGoesThroughAShell) {
  QTemporaryDir dir;
  const QString program = dir.filePath("tool.sh");
  const QString document = dir.filePath("文档.txt");
  for (const QString& name : {program, document}) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
  }
  // Only the script gets owner execute permission, which is what sends it to StartProgram while
  // the text file goes to OpenDocument.
  QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  struct TCase {
    QString File;
    QString Parameters;
    TLink::TLaunch::TKind Kind;
    QString Target;
    QStringList Arguments;
  };
  using K = TLink::TLaunch;
  // Web parameters are trimmed, and only http or https with something after the scheme is opened.
  // For a program, the parameters are split into words, and double quotes group "b c" with the
  // following ";" rather than the shell treating it as a separator. A document ignores its
  // parameters. A lowercase iexplore.exe is taken as an ordinary, missing file and refused.
  const TCase cases[] = {
      {"IEXPLORE.EXE", "http://example.com/a?b=1", K::OpenUrl, "http://example.com/a?b=1", {}},
      {"IEXPLORE.EXE", " https://example.com ", K::OpenUrl, "https://example.com", {}},
      {"IEXPLORE.EXE", "file:///etc/passwd", K::Refused, "", {}},
      {"IEXPLORE.EXE", "javascript:alert(1)", K::Refused, "", {}},
      {"IEXPLORE.EXE", "http://", K::Refused, "", {}},
      {"iexplore.exe", "http://example.com", K::Refused, "", {}},  // another file, which is missing
      {program, "a \"b c\"; rm -rf x", K::StartProgram, program, {"a", "b c;", "rm", "-rf", "x"}},
      {program, "http://", K::StartProgram, program, {"http://"}},
      {document, "ignored", K::OpenDocument, document, {}},
      {dir.filePath("missing.doc"), "", K::Refused, "", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File.toStdString() + " " + c.Parameters.toStdString());
    TLink link;
    link.lpFile = c.File;
    link.lpParameters = c.Parameters;
    const TLink::TLaunch l = link.Launch();
    EXPECT_EQ(l.Kind, c.Kind);
    EXPECT_EQ(l.Target, c.Target);
    EXPECT_EQ(l.Arguments, c.Arguments);
    // Message is filled exactly when the launch is refused.
    EXPECT_EQ(l.Message.isEmpty(), c.Kind != K::Refused);
  }
}

}  // namespace
