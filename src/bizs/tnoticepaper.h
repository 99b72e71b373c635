#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include "data/tylclientdataset.h"
#include "reports/treptemplate.h"

class TRepData;

namespace Papers {

// One open charge on a payment notice, with the late fee it carries on the notice's day.
struct TNoticeCharge {
  QString FareName;
  QVariant Posdate1;
  QVariant Posdate2;
  QVariant Payline;
  double Farefund = 0;
  double Finefund = 0;
};

// The notice of one room: its resident and every charge of the room that is still open.
struct TNotice {
  int RoomId = 0;
  QString Room;
  QString Payer;
  QString Tel;
  QVector<TNoticeCharge> Charges;
};

// The payment notices of a list of rooms, one per room that has open charges, in the order the
// rooms were given. Every open charge of each room is on its notice (whatever filter chose the
// room), each with its late fee as of the notice day at the present time of day, so that a notice
// dated today shows what the counter would take now.
class TNoticeBook {
 public:
  TNoticeBook(const QList<int>& roomIds, const QDate& noticeDate);

  int Count() const { return int(m_notices.size()); }
  const TNotice& At(int index) const { return m_notices.at(index); }
  bool Failed() const { return m_failed; }

 private:
  QVector<TNotice> m_notices;
  bool m_failed = false;
};

// The payment notice of one room ("缴费通知单"): d0 one row of the room, the notice's day, the
// date to pay by and the totals (in figures and capitals); d1 its charges, with the late fee and
// the deadline of each. The office's name, address and telephone come from the company settings.
class TNoticePaper {
 public:
  TNoticePaper(const TNotice& notice, const QDate& noticeDate, const QDate& dueBy);

  TDataTable* Header() { return &m_header; }
  TDataTable* Lines() { return &m_lines; }
  // Registers d0, d1 and the company's variables.
  void AddTo(TRepData& data);

  // One A4 page per room: the office, the household, one row per charge (item, period, amount,
  // late fee, subtotal, deadline), the total payable in figures and capitals, the date to pay by
  // and the office's contact. A room with more open charges than fit the page gets one row per
  // fee item instead (its span of periods, the number of charges, their sums and the earliest
  // deadline), so that every notice stays one page.
  static TRepTemplate Layout();
  static constexpr int LinesOnePage = 24;

 private:
  TYlClientDataSet m_header;
  TYlClientDataSet m_lines;
};

}  // namespace Papers
