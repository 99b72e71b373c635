#include "reportfixture.h"

#include <QFont>
#include <QHash>
#include <QProcess>
#include <QRawFont>
#include <QStringList>

#include "data/toperator.h"
#include "data/tschema.h"
#include "maint/tcompany.h"

namespace {

// Radicals and the ideographs a CJK font draws with the same glyph.
const QHash<QChar, QChar>& RadicalsAsIdeographs() {
  static const QHash<QChar, QChar> map = [] {
    QHash<QChar, QChar> out;
    const QRawFont font = QRawFont::fromFont(QFont(QStringLiteral("Noto Sans CJK SC")));
    if (!font.isValid()) return out;
    auto glyph = [&](char16_t c) {
      const QList<quint32> g = font.glyphIndexesForString(QString(QChar(c)));
      return g.isEmpty() ? 0u : g.first();
    };
    QHash<quint32, char16_t> ideographs;
    for (char16_t c = 0x4E00; c <= 0x9FFF; ++c) {
      const quint32 g = glyph(c);
      if (g && !ideographs.contains(g)) ideographs.insert(g, c);
    }
    for (char16_t r = 0x2E80; r <= 0x2FDF; ++r) {
      const quint32 g = glyph(r);
      if (g && ideographs.contains(g)) out.insert(QChar(r), QChar(ideographs.value(g)));
    }
    return out;
  }();
  return map;
}

}  // namespace

QString PdfText(const QString& file, int firstPage, int lastPage) {
  QStringList args{"-layout", "-enc", "UTF-8"};
  if (firstPage > 0) args << "-f" << QString::number(firstPage);
  if (lastPage > 0) args << "-l" << QString::number(lastPage);
  args << file << "-";
  QProcess p;
  p.start("pdftotext", args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  QString raw = QString::fromUtf8(p.readAllStandardOutput());
  const QHash<QChar, QChar>& radicals = RadicalsAsIdeographs();
  for (QChar& c : raw) c = radicals.value(c, c);
  QStringList lines;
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
