/*
 * Holds an ini file as a list of raw byte lines, read once by the constructor with CR characters
 * stripped and trailing blank lines dropped. FindSection finds a "[name]" line, and FindKey walks
 * forward from it up to the next section line. Reads and writes of a key run these two lookups in
 * that order. Writes change only the list, and UpdateFile writes it back through a save file.
 * Names are decoded from GB18030 only for comparing, so other bytes stay as they were read.
 */
#include "data/tinifile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "data/eylerror.h"

namespace {

// GB18030 reads and writes every GBK byte sequence unchanged and still has a code for every
// character, so nothing typed is lost on the way to the file.
constexpr const char* AnsiCodec = "GB18030";

bool IsSectionLine(const QByteArray& line) {
  const QByteArray t = line.trimmed();
  // A line is a section header when, trimmed, it starts with "[" and holds a "]" anywhere; any
  // text after the "]" is ignored.
  return t.startsWith('[') && t.contains(']');
}

QString SectionName(const QByteArray& line) {
  const QByteArray t = line.trimmed();
  return TIniFile::FromAnsi(t.mid(1, t.indexOf(']') - 1)).trimmed();
}

}  // namespace

TIniFile::TIniFile(const QString& fileName) : m_fileName(fileName) {
  QFile f(fileName);
  m_existed = f.exists();
  // A missing or unreadable file leaves no lines, so every read gives its fallback.
  if (!m_existed || !f.open(QIODevice::ReadOnly)) return;
  const QByteArray all = f.readAll();
  m_lines = all.split('\n');
  for (QByteArray& l : m_lines)
    if (l.endsWith('\r')) l.chop(1);
  while (!m_lines.isEmpty() && m_lines.last().trimmed().isEmpty()) m_lines.removeLast();
}

QByteArray TIniFile::ToAnsi(const QString& text) {
  QStringEncoder enc(AnsiCodec);
  return enc.encode(text);
}

QString TIniFile::FromAnsi(const QByteArray& bytes) {
  QStringDecoder dec(AnsiCodec);
  return dec.decode(bytes);
}

qsizetype TIniFile::FindSection(const QString& section) const {
  for (qsizetype i = 0; i < m_lines.size(); ++i)
    if (IsSectionLine(m_lines.at(i)) && SectionName(m_lines.at(i)).compare(section, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

qsizetype TIniFile::FindKey(qsizetype sectionLine, const QString& key) const {
  if (sectionLine < 0) return -1;
  for (qsizetype i = sectionLine + 1; i < m_lines.size(); ++i) {
    const QByteArray& l = m_lines.at(i);
    if (IsSectionLine(l)) break;
    if (l.trimmed().startsWith(';')) continue;
    const qsizetype eq = l.indexOf('=');
    if (eq < 0) continue;
    // Keys are compared trimmed and without regard to case. Lines starting with ";" and lines
    // without "=" are skipped. The first match wins, so a later duplicate of a key in the section
    // is never read or written.
    if (FromAnsi(l.left(eq)).trimmed().compare(key, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

bool TIniFile::SectionExists(const QString& section) const {
  return FindSection(section) >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
  return FindKey(FindSection(section), key) >= 0;
}

QByteArray TIniFile::ReadBytes(const QString& section, const QString& key, const QByteArray& fallback) const {
  const qsizetype i = FindKey(FindSection(section), key);
  if (i < 0) return fallback;
  const QByteArray& l = m_lines.at(i);
  return l.mid(l.indexOf('=') + 1);
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const {
  // Checking first means a present "key=" line gives an empty string rather than the fallback.
  if (!ValueExists(section, key)) return fallback;
  return FromAnsi(ReadBytes(section, key)).trimmed();
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int fallback) const {
  bool ok = false;
  const int v = ReadBytes(section, key).trimmed().toInt(&ok);
  return ok ? v : fallback;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool fallback) const {
  bool ok = false;
  const int v = ReadBytes(section, key).trimmed().toInt(&ok);
  return ok ? v != 0 : fallback;
}

void TIniFile::WriteBytes(const QString& section, const QString& key, const QByteArray& value) {
  QByteArray line = ToAnsi(key) + '=' + value;
  // A line break inside a value would end it early and start a line of its own.
  line.replace('\r', ' ').replace('\n', ' ');
  qsizetype s = FindSection(section);
  if (s < 0) {
    // A new section goes at the end, after a blank separating line unless the list is empty.
    if (!m_lines.isEmpty()) m_lines.append(QByteArray());
    m_lines.append('[' + ToAnsi(section) + ']');
    m_lines.append(line);
    return;
  }
  const qsizetype k = FindKey(s, key);
  if (k >= 0) {
    m_lines[k] = line;
    return;
  }
  // After the last key of the section, before any blank lines that separate it from the next.
  qsizetype at = s + 1;
  while (at < m_lines.size() && !IsSectionLine(m_lines.at(at))) ++at;
  while (at > s + 1 && m_lines.at(at - 1).trimmed().isEmpty()) --at;
  // For example, with the lines "[A]", "x=1", "", "[B]", the scan stops at "[B]" (index 3) and
  // steps back over the blank line to 2, so the new key lands right after "x=1".
  m_lines.insert(at, line);
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  WriteBytes(section, key, ToAnsi(value));
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteBytes(section, key, QByteArray::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteBytes(section, key, value ? "1" : "0");
}

void TIniFile::UpdateFile() {
  QSaveFile f(m_fileName);
  QByteArray all;
  for (const QByteArray& l : m_lines) all += l + "\r\n";
  const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  // Any failed step throws, a short write included. Without commit, QSaveFile discards its
  // temporary file and the old file stays in place.
  if (!f.open(QIODevice::WriteOnly) || f.write(all) != all.size() || !f.setPermissions(ownerOnly) ||
      !f.commit())
    throw EYlError(QStringLiteral("无法写入文件 %1: %2").arg(m_fileName, f.errorString()));
  // Permissions are set again on the committed file by its name, so the file at this path ends up
  // readable and writable by its owner only.
  QFile::setPermissions(m_fileName, ownerOnly);
  m_existed = true;
}
