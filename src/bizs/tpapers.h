#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include "bizs/rreceipt.h"
#include "data/tylclientdataset.h"
#include "reports/treptemplate.h"

class TRepData;

// What the office hands out: the receipt slip, the payment notice, the fee bill and the day-end
// report. Each paper has its data sets, built here from the stored documents with the texts and
// sums a resident or an accountant reads (periods in words, amounts in figures and capitals), and
// a built-in layout of its own that prints while its report group has no template designed.
namespace Papers {

// The period of a charge as printed: a whole calendar month as "2026年12月", a bill line of another
// span as "2026-10-01至2026-12-31", a reading or a share by its reading day ("抄表 2026-12-05").
QString PeriodText(const QVariant& posdate1, const QVariant& posdate2);

// The room as one text: community, building, unit and door ("金桂苑1栋2单元301"); a unit given as
// a bare number gets "单元".
QString RoomText(const QString& community, const QString& house, const QString& unitNo,
                 const QString& roomNo);

// The receipt slip: d0 one row of the receipt's texts and amounts, d1 its charges.
class TReceiptPaper {
 public:
  // reprint marks the slip "补打": every print after the one at the counter.
  TReceiptPaper(const RReceipt& receipt, bool reprint);

  TDataTable* Header() { return &m_header; }
  TDataTable* Lines() { return &m_lines; }
  // Registers d0, d1 and the company's variables.
  void AddTo(TRepData& data);

  // A compact slip on half an A4 sheet (A5 landscape): office, code, date, room and payer, one
  // row per charge (item, period, amount, late fee), totals, discount, the amount received in
  // figures and capitals, tendered and change, payment method, cashier and a signature line.
  // Up to 20 charges fit on one slip.
  static TRepTemplate Layout();
  // The same slip on the 241 by 140 mm continuous three-part form of dot-matrix printers, with a
  // wider margin on the side the parts are named on.
  static TRepTemplate ContinuousLayout();
  // The layout of the receipt form chosen in the settings: 0 the slip, 1 the continuous form.
  static TRepTemplate LayoutOfForm(int form) { return form == 1 ? ContinuousLayout() : Layout(); }

 private:
  TYlClientDataSet m_header;
  TYlClientDataSet m_lines;
};

}  // namespace Papers
