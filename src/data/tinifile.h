#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A Windows-style ini file ("[section]" lines and "key=value" lines) kept as raw bytes in the
// ANSI code page (GBK), as the configuration file has always been written. Sections and keys match
// without regard to case; lines the program does not know are kept as they are. The file is read
// once when the object is created and written back by UpdateFile, owner-only, because it holds
// connection secrets.
class TIniFile {
 public:
  explicit TIniFile(const QString& fileName);

  QString FileName() const { return m_fileName; }
  bool FileExists() const { return m_existed; }
  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;

  // The value exactly as stored (everything after the first "=" of the line).
  QByteArray ReadBytes(const QString& section, const QString& key, const QByteArray& fallback = {}) const;
  // The value decoded from GBK and trimmed.
  QString ReadString(const QString& section, const QString& key, const QString& fallback = {}) const;
  // A decimal whole number; the fallback when missing or not a number.
  int ReadInteger(const QString& section, const QString& key, int fallback) const;
  // True for any non-zero number, false for 0; the fallback when missing or not a number.
  bool ReadBool(const QString& section, const QString& key, bool fallback) const;

  void WriteBytes(const QString& section, const QString& key, const QByteArray& value);
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);

  // Writes the file (CRLF line ends) with read and write rights for its owner only. Throws
  // EYlError when it cannot be written.
  void UpdateFile();

  static QByteArray ToAnsi(const QString& text);
  static QString FromAnsi(const QByteArray& bytes);

 private:
  qsizetype FindSection(const QString& section) const;
  qsizetype FindKey(qsizetype sectionLine, const QString& key) const;

  QString m_fileName;
  bool m_existed = false;
  QList<QByteArray> m_lines;
};
