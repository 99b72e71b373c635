/*
 * Reads a PDF's text by running pdftotext, and gives TGuiDbTest a fresh SQLite file with the full
 * schema, a default company and the operator sa with empty rights text.
 */
#include "reportfixture.h"

#include <QProcess>
#include <QStringList>

#include "data/tschema.h"
#include "maint/tcompany.h"
#include "office/toperator.h"

QString PdfText(const QString& file, int firstPage, int lastPage) {
  QStringList args{"-layout", "-enc", "UTF-8"};
  // A page limit is passed only when positive, so the default of 0 reads from the first page or to
  // the last.
  if (firstPage > 0) args << "-f" << QString::number(firstPage);
  if (lastPage > 0) args << "-l" << QString::number(lastPage);
  // The output file "-" makes pdftotext write to standard output.
  args << file << "-";
  QProcess p;
  p.start("pdftotext", args);
  // A failure to start, a wait over a minute or a nonzero exit code all give an empty string.
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  const QString raw = QString::fromUtf8(p.readAllStandardOutput());
  QStringList lines;
  // Each line is simplified and blank ones dropped: "  101    88.5  " becomes "101 88.5".
  for (const QString& l : raw.split('\n')) {
    const QString s = l.simplified();
    if (!s.isEmpty()) lines.append(s);
  }
  return lines.join('\n');
}

void TGuiDbTest::SetUp() {
  m_messages = std::make_unique<TScriptedResponder>();
  m_layer = std::make_unique<TDataLayer>();
  ASSERT_TRUE(TheDatabase().Connect(
      QStringLiteral("Provider=SQLite;Data Source=%1;").arg(m_dir.filePath(QStringLiteral("gui.db")))));
  TSchema::Create(TheDatabase());
  // Resets the company each test sees, so none carries over from an earlier test.
  TheCompany() = TCompany();
  LoginAs("sa", "");
  m_messages->Clear();
}

void TGuiDbTest::TearDown() {
  CurrentOperator().Clear();
  TheCompany() = TCompany();
  m_layer.reset();
  m_messages.reset();
}

void TGuiDbTest::LoginAs(const QString& login, const QString& rights) {
  CurrentOperator().Clear();
  CurrentOperator().LoginId = login;
  CurrentOperator().Rights = rights;
}
