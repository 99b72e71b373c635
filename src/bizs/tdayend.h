#pragma once

#include <QMap>
#include <QString>

#include "data/tylclientdataset.h"
#include "reports/treptemplate.h"

class TRepData;
class TReceiptWhere;

namespace Papers {

// The day-end report ("收款日报", the cashier's hand-over sheet): the receipts the receipt list's
// filter selects, summed per day and cashier, with the amount received by payment method, and the
// receipts deleted in the same days (by the same cashier when one is chosen).
//
// Data sets: d0 one row of the range, the cashier and the totals (received also in capitals); d1
// one row per day and cashier; d2 one row per day, cashier and payment method; d3 one row per
// payment method over the whole range; d4 the deleted receipts.
class TDayEndReport {
 public:
  // Sums in whole cents. Received is what the office kept of each receipt: charges plus late fees
  // less the discount.
  struct TTotals {
    int Receipts = 0;
    qint64 Farefund = 0;
    qint64 Finefund = 0;
    qint64 Disfund = 0;
    qint64 Received = 0;
    QMap<QString, qint64> ReceivedByMethod;  // a receipt without a method counts under "未填"
    int Deleted = 0;
    qint64 DeletedReceived = 0;
  };

  TDayEndReport();

  // Reads the receipts of the filter (the receipt list's own conditions) and the deletions of its
  // date range and cashier. False after a failed read (its message has been shown).
  bool Open(TReceiptWhere& where);

  const TTotals& Totals() const { return m_totals; }
  TDataTable* Header() { return &m_header; }
  TDataTable* Days() { return &m_days; }
  TDataTable* DayMethods() { return &m_dayMethods; }
  TDataTable* Methods() { return &m_methods; }
  TDataTable* Deleted() { return &m_deleted; }
  // Registers d0 to d4 and the company's variables.
  void AddTo(TRepData& data);

  // An A4 page: title, range and cashier, the totals with the received amount in capitals, the
  // table per day and cashier with its sums, the amounts by payment method, the deleted receipts
  // and the signature lines of cashier and checker.
  static TRepTemplate Layout();

  static inline const QString NoMethod = QStringLiteral("未填");

 private:
  TYlClientDataSet m_header;
  TYlClientDataSet m_days;
  TYlClientDataSet m_dayMethods;
  TYlClientDataSet m_methods;
  TYlClientDataSet m_deleted;
  TTotals m_totals;
};

}  // namespace Papers
