#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QXmlStreamReader>

// Reads a part of an .xlsx file (a zip archive) with the unzip tool.
inline QByteArray XlsxPart(const QString& file, const QString& part) {
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, part});
  if (!unzip.waitForFinished(10000)) return {};
  return unzip.readAllStandardOutput();
}

// One sheet cell as the workbook stores it.
struct TXlsxCell {
  QString Text;
  QString Type;   // "inlineStr", "s", "n" ...
  QString Style;  // index into the style table
};

// The cells of the first sheet by reference ("A1"), with inline or shared strings resolved.
inline QMap<QString, TXlsxCell> XlsxCells(const QString& file) {
  QStringList shared;
  QXmlStreamReader strings(XlsxPart(file, QStringLiteral("xl/sharedStrings.xml")));
  while (!strings.atEnd())
    if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == QLatin1String("t"))
      shared << strings.readElementText();

  QMap<QString, TXlsxCell> cells;
  QXmlStreamReader sheet(XlsxPart(file, QStringLiteral("xl/worksheets/sheet1.xml")));
  QString ref;
  while (!sheet.atEnd()) {
    sheet.readNext();
    if (!sheet.isStartElement()) continue;
    if (sheet.name() == QLatin1String("c")) {
      ref = sheet.attributes().value(QLatin1String("r")).toString();
      cells[ref] = {QString(), sheet.attributes().value(QLatin1String("t")).toString(),
                    sheet.attributes().value(QLatin1String("s")).toString()};
    } else if (sheet.name() == QLatin1String("t")) {
      cells[ref].Text += sheet.readElementText();
    } else if (sheet.name() == QLatin1String("v")) {
      const QString v = sheet.readElementText();
      cells[ref].Text = cells[ref].Type == QLatin1String("s") ? shared.value(v.toInt()) : v;
    }
  }
  return cells;
}
