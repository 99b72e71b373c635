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

// The number format of each cell style (index into cellXfs) as its format code: custom codes from
// numFmts, the built-in ones the program uses by their code ("General", "0.00", "@").
inline QStringList XlsxStyleFormats(const QString& file) {
  QMap<int, QString> codes{
      {0, QStringLiteral("General")}, {2, QStringLiteral("0.00")}, {49, QStringLiteral("@")}};
  QStringList formats;
  QXmlStreamReader xml(XlsxPart(file, QStringLiteral("xl/styles.xml")));
  bool inCellXfs = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("numFmt"))
      codes.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                   xml.attributes().value(QLatin1String("formatCode")).toString());
    if (xml.isStartElement() && xml.name() == QLatin1String("cellXfs")) inCellXfs = true;
    if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) inCellXfs = false;
    if (inCellXfs && xml.isStartElement() && xml.name() == QLatin1String("xf")) {
      const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
      formats << codes.value(id, QStringLiteral("#%1").arg(id));
    }
  }
  return formats;
}

// The format code of one cell ("General" for a cell without a style).
inline QString XlsxCellFormat(const QStringList& formats, const TXlsxCell& cell) {
  return cell.Style.isEmpty() ? QStringLiteral("General") : formats.value(cell.Style.toInt());
}
