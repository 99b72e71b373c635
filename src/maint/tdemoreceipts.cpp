#include "maint/tdemoreceipts.h"

#include <QVector>

#include "bizs/tfarequery.h"
#include "bizs/treceiptbill.h"
#include "data/tclock.h"
#include "data/tdatabase.h"
#include "data/tdatatable.h"
#include "data/tmoney.h"
#include "data/toperator.h"
#include "data/trecordset.h"
#include "maint/tdemodice.h"
#include "maint/tdemoestateoffice.h"
#include "maint/tdemosample.h"

namespace {

// One open charge of a room: the receipt line the cashier would see, its daily late-fee rate and
// the day it became known (the period's start for a bill line, the reading day for a reading or a
// share).
struct TDue {
  RReceiptdl Line;
  double Rate = 0;
  QDateTime Known;
  bool Paid = false;
};

// The login the saves write as maker and auditor, for the life of the object.
class TActingOperator {
 public:
  TActingOperator() : m_previous(CurrentOperator()) {}
  ~TActingOperator() { CurrentOperator() = m_previous; }
  TActingOperator(const TActingOperator&) = delete;
  TActingOperator& operator=(const TActingOperator&) = delete;
  // Acts as the stored operator, rights and discount limit included.
  void Act(const char* login) {
    CurrentOperator().Clear();
    CurrentOperator().Load(QString::fromLatin1(login));
  }

 private:
  TOperator m_previous;
};

int Count(const QString& sql) {
  TRecordSet& rs = SharedRecordSet();
  return rs.Open(sql) > 0 ? rs.Fields(0).AsInteger() : 0;
}

// The room's open charges through the dues query, as the cashier's screen reads them.
QVector<TDue> OpenCharges(TFareQuery& q, int roomId) {
  q.Where()->Reset();
  q.Where()->SetValue(QStringLiteral("RoomId"), roomId);
  q.Where()->SetValue(QStringLiteral("IsPaid"), false);
  QVector<TDue> out;
  if (q.Open() < 0) return out;
  const RReceiptdls lines = q.DueLines();
  out.reserve(lines.size());
  int i = 0;
  for (q.First(); !q.Eof(); q.Next(), ++i) {
    TDue d;
    d.Line = lines.at(i);
    d.Rate = q.FieldByName(QStringLiteral("Finerate")).AsFloat();
    const QVariant known = d.Line.Posdate1.isNull() ? d.Line.Posdate2 : d.Line.Posdate1;
    d.Known = TDataTable::ToDateTime(known);
    out.append(d);
  }
  q.Close();
  return out;
}

}  // namespace

bool TDemoReceipts::Fill(QString& message, const QDate& day, TSummary* summary) {
  const QDate today = day.isValid() ? day : BusinessToday();
  if (Count(QStringLiteral("select count(0) from receipt")) > 0) {
    message = QStringLiteral("数据库中已有收款单,未生成演示收款。");
    return false;
  }
  QVector<int> rooms;
  {
    TRecordSet rs;
    if (rs.Open(QStringLiteral("select Id from rooms order by Id")) < 0) {
      message = QStringLiteral("无法读取房屋,未生成演示收款。");
      return false;
    }
    rooms.reserve(rs.RecordCount());
    for (rs.First(); !rs.Eof(); rs.Next()) rooms.append(rs.Fields(0).AsInteger());
  }

  TSummary done;
  TDemoDice dice(20130415);
  TActingOperator acting;
  TFareQuery dues;
  // Pay days run over the billed year up to yesterday: the months of the demo bills start a year
  // before this month.
  const QDate first(today.year() - 1, today.month(), 1);
  const int months = 13;
  const QDate auditBefore = QDate(today.year(), today.month(), 1).addMonths(-2);
  QVector<std::pair<int, QDate>> toAudit;  // receipt and the day it was paid
  int withCharges = 0;
  for (int roomId : rooms) {
    QVector<TDue> dueList = OpenCharges(dues, roomId);
    if (dueList.isEmpty()) continue;
    ++withCharges;
    const TDemoHabit habit = DrawDemoHabit(dice, {45, 20, 15, 10, 5, 5});
    for (int k : DemoPayMonths(habit, dice, months)) {
      const QDate payDay = first.addMonths(k).addDays(5 + dice.Below(20));
      const QDateTime paidAt(payDay, QTime(8, 30).addSecs(60 * dice.Below(9 * 60)));
      if (payDay >= today) break;
      RReceipt r;
      r.RoomId = roomId;
      r.Bizdate = QDateTime(payDay, QTime(0, 0));
      QVector<int> taken;
      qint64 due = 0;
      for (int i = 0; i < dueList.size(); ++i) {
        TDue& d = dueList[i];
        if (d.Paid || !d.Known.isValid() || d.Known > paidAt) continue;
        RReceiptdl l = d.Line;
        l.Finefund = TFareQuery::LateFee(l.Payline, l.Farefund.toDouble(), d.Rate, paidAt);
        due += MoneyCents(l.Farefund.toDouble()) + MoneyCents(l.Finefund.toDouble());
        r.Lines.append(l);
        taken.append(i);
      }
      if (r.Lines.isEmpty()) continue;
      const TDemoPayment pay = DemoPayment(dice, due, habit == TDemoHabit::Lump);
      r.Disfund = pay.Disfund;
      r.Payfund = pay.Payfund;
      r.Notes = pay.Notes;
      r.Paykind = pay.Paykind;
      // A discount beyond the cashier's limit is the accountant's to give.
      const bool cashier = dice.Chance(85) && MoneyCents(pay.Disfund.toDouble()) * 100 <=
                                                  qint64(TDemoEstateOffice::CashierDiscountLimit) * due;
      acting.Act(cashier ? TDemoEstateOffice::Cashier : TDemoEstateOffice::Accountant);
      QString why;
      const TFixedClock at(paidAt, TClockScope::Everywhere);
      if (!TReceiptBill::Save(r, &why)) {
        message = QStringLiteral("生成演示收款失败:\r\n") + why;
        return false;
      }
      for (int i : taken) dueList[i].Paid = true;
      ++done.Receipts;
      done.Lines += int(r.Lines.size());
      for (const RReceiptdl& l : r.Lines)
        if (MoneyCents(l.Finefund.toDouble()) > 0) ++done.LateLines;
      if (MoneyCents(r.Disfund.toDouble()) > 0) ++done.Discounted;
      if (payDay < auditBefore) toAudit.append({r.Id, payDay});
    }
    for (const TDue& d : dueList)
      if (!d.Paid) ++done.Unpaid;
  }
  if (withCharges == 0) {
    message = QStringLiteral("没有可收取的费用,未生成演示收款。");
    return false;
  }
  // The accountant checks the receipts of the months before last, early in the following month.
  acting.Act(TDemoEstateOffice::Accountant);
  for (const auto& [id, paidOn] : toAudit) {
    QString why;
    const TFixedClock checkedOn(
        QDateTime(QDate(paidOn.year(), paidOn.month(), 1).addMonths(1).addDays(2), QTime(10, 0)),
        TClockScope::Everywhere);
    if (!TReceiptBill::ToggleAudit(id, &why)) {
      message = QStringLiteral("审核演示收款单失败:\r\n") + why;
      return false;
    }
    ++done.Audited;
  }
  if (summary) *summary = done;
  message =
      QStringLiteral("已生成演示收款单%1张,收取费用%2笔(其中逾期%3笔),%4张有优惠,%5张已审核;未收费用%6笔。")
          .arg(done.Receipts)
          .arg(done.Lines)
          .arg(done.LateLines)
          .arg(done.Discounted)
          .arg(done.Audited)
          .arg(done.Unpaid);
  return true;
}
