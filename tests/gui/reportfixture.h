#pragma once

#include <QString>
#include <QVariant>
#include <ostream>

#include "data/tylclientdataset.h"

// A small rooms list for report tests: a hidden key, a room number, an area and a fund.
class TTestRooms : public TYlClientDataSet {
 public:
  TTestRooms() {
    AddField(TFieldKind::Integer, "Id", false, "Id");
    AddField(TFieldKind::WideText, "RoomNo", true, "房号");
    AddField(TFieldKind::Float, "Area", true, "面积");
    AddField(TFieldKind::Float, "Fund", true, "金额");
    CreateDataSet();
  }
  void Add(int id, const QString& room, double area, const QVariant& fund) {
    Append();
    FieldByName("Id").SetValue(id);
    FieldByName("RoomNo").SetValue(room);
    FieldByName("Area").SetValue(area);
    FieldByName("Fund").SetValue(fund);
    Post();
  }
};

// The text of a PDF as pdftotext reads it with its layout kept: each line with its runs of white
// space folded to one blank. Qt's PDF writer names each glyph by the lowest code point the font
// maps to it, and the CJK fonts draw a radical and the ideograph of the same shape with one glyph
// (页 comes back as the radical ⻚), so radicals are read back as the ideograph the font gives the
// same glyph. Empty when pdftotext is missing or fails.
QString PdfText(const QString& file, int firstPage = 0, int lastPage = 0);

// Readable QStrings in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}
