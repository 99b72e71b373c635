#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <ostream>

#include "data/messageservice.h"
#include "data/tdatabase.h"
#include "data/tylclientdataset.h"

// A fresh local database with the full schema for each test, a scripted message service and a
// logged-in operator.
class TGuiDbTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  TScriptedResponder& Msgs() { return *m_messages; }
  // Makes the operator of the process the one given, with that rights text (",10002,10003,").
  static void LoginAs(const QString& login, const QString& rights);

 private:
  QTemporaryDir m_dir;
  std::unique_ptr<TScriptedResponder> m_messages;
  std::unique_ptr<TDataLayer> m_layer;
};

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
// space folded to one blank; exactly the code points a user copies or searches. Empty when
// pdftotext is missing or fails.
QString PdfText(const QString& file, int firstPage = 0, int lastPage = 0);

// Readable QStrings in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}
