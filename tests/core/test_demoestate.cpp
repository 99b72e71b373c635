#include <gtest/gtest.h>

#include <QHash>

#include "bizs/tfarequery.h"
#include "bizs/treceiptbill.h"
#include "data/recordconventions.h"
#include "data/tclock.h"
#include "data/tmoney.h"
#include "data/trecordset.h"
#include "maint/tdemobills.h"
#include "maint/tdemoestate.h"
#include "maint/tdemoestateoffice.h"
#include "maint/tdemoreceipts.h"
#include "maint/tdemosample.h"
#include "maint/tdemoscale.h"
#include "objs/tfareitemset.h"
#include "objs/tmeterset.h"
#include "objs/troomset.h"
#include "office/toperator.h"
#include "office/tpicklistset.h"
#include "registerfixture.h"

namespace {

class DemoEstateTest : public TEngineTest {
 protected:
  int Count(const QString& sql) {
    TRecordSet rs;
    rs.Open(sql);
    return rs.Fields(0).AsInteger();
  }

  // The demo's documents were made in the past year: each code carries the month it was made in
  // and follows the month's sequence, and each audit lies after the making and before today, on
  // either engine (the server's clock must not date them today).
  void ExpectDatedInTheirOwnMonths(const QString& table, const QDate& today) {
    TRecordSet rs;
    ASSERT_GT(rs.Open(QStringLiteral("select Code, BillTime, CheckTime from %1 order by Code").arg(table)),
              0);
    int wrongMonth = 0, wrongAudit = 0, audited = 0;
    QHash<QString, qint64> last;  // per month, the highest sequence seen
    for (rs.First(); !rs.Eof(); rs.Next()) {
      const QString code = rs.Fields(0).AsString();
      const QDateTime made = rs.Fields(1).AsDateTime();
      if (code.mid(2, 4) != made.toString(QStringLiteral("yyMM"))) ++wrongMonth;
      const qint64 number = DocumentSequenceNumber(code.mid(6));
      EXPECT_EQ(number, last.value(code.left(6)) + 1)
          << code.toStdString() << ": the month's sequence has no gap";
      last[code.left(6)] = number;
      if (rs.Fields(2).IsNull()) continue;
      ++audited;
      const QDateTime checked = rs.Fields(2).AsDateTime();
      if (checked < made || checked.date() >= today) ++wrongAudit;
    }
    EXPECT_EQ(wrongMonth, 0) << table.toStdString() << ": codes of the month the document was made in";
    EXPECT_GT(audited, 0);
    EXPECT_EQ(wrongAudit, 0) << table.toStdString() << ": audited after making, before today";
  }

  // The collection checked the way an auditor would: no charge paid twice, each line pointing at
  // one charge that exists, each late fee the one the program computes for the moment the receipt
  // was made, no charge paid before it was billed or read, stored totals the sums of the lines,
  // enough received and the change right, receipts made before today on their payment day.
  void ExpectCollectionAddsUp(const QDate& today, int lines, int receipts) {
    // No charge is paid twice and each line points at exactly one charge that exists.
    for (const char* column : {"FaredlId", "PosId", "PoshareId"})
      EXPECT_EQ(Count(QStringLiteral("select count(0) from (select %1 from receiptdls where %1>0 group by %1 "
                                     "having count(0)>1) x")
                          .arg(QLatin1String(column))),
                0)
          << column;
    EXPECT_EQ(Count("select count(0) from receiptdls where (case when FaredlId>0 then 1 else 0 end) + (case "
                    "when PosId>0 then 1 else 0 end) + (case when PoshareId>0 then 1 else 0 end)<>1"),
              0);

    // Each line with its charge: amount, deadline, rate, the charge's day and the receipt's.
    TRecordSet paid;
    ASSERT_EQ(
        paid.Open("select d.MastId, d.Finefund, w.Fund, w.Payline, i.FineRate, w.Posdate1, t.BillTime "
                  "from receiptdls d inner join faredls w on w.dlId=d.FaredlId inner join farebill b on "
                  "b.Id=w.MastId inner join fareitems i on i.Id=b.FareId inner join receipt t on "
                  "t.Id=d.MastId "
                  "union all select d.MastId, d.Finefund, p.Fund, p.Payline, i.FineRate, p.ReadTime, "
                  "t.BillTime from receiptdls d inner join meterpos p on p.Id=d.PosId inner join meters "
                  "m on m.Id=p.MeterId inner join fareitems i on i.Id=m.ItemId inner join receipt t on "
                  "t.Id=d.MastId "
                  "union all select d.MastId, d.Finefund, s.FundShare, p.Payline, i.FineRate, "
                  "p.ReadTime, t.BillTime from receiptdls d inner join meterposhare s on "
                  "s.Id=d.PoshareId inner join meterpos p on p.Id=s.PosId inner join meters m on "
                  "m.Id=p.MeterId inner join fareitems i on i.Id=m.ItemId inner join receipt t on "
                  "t.Id=d.MastId"),
        lines)
        << "every line's charge exists";
    QHash<int, std::pair<qint64, qint64>> sums;  // per receipt: charges and late fees, in cents
    int wrongFee = 0, early = 0;
    for (paid.First(); !paid.Eof(); paid.Next()) {
      const double fund = paid.Fields(2).AsFloat();
      const QDateTime madeAt = paid.Fields(6).AsDateTime();
      const QVariant expected =
          TFareQuery::LateFee(paid.Fields(3).Value(), fund, paid.Fields(4).AsFloat(), madeAt);
      if (MoneyCents(expected.toDouble()) != MoneyCents(paid.Fields(1).AsFloat())) ++wrongFee;
      if (paid.Fields(5).AsDateTime() > madeAt) ++early;
      auto& sum = sums[paid.Fields(0).AsInteger()];
      sum.first += MoneyCents(fund);
      sum.second += MoneyCents(paid.Fields(1).AsFloat());
    }
    EXPECT_EQ(wrongFee, 0) << "each late fee is the one due on the day of payment";
    EXPECT_EQ(early, 0) << "no charge is paid before it was billed or read";

    TRecordSet made;
    ASSERT_EQ(made.Open("select Id, Farefund, Finefund, Disfund, Payfund, Retfund, Bizdate, BillTime from "
                        "receipt"),
              receipts);
    int wrongTotal = 0, short_ = 0, wrongChange = 0, late = 0;
    for (made.First(); !made.Eof(); made.Next()) {
      const auto sum = sums.value(made.Fields(0).AsInteger());
      if (MoneyCents(made.Fields(1).AsFloat()) != sum.first ||
          MoneyCents(made.Fields(2).AsFloat()) != sum.second)
        ++wrongTotal;
      const qint64 due = sum.first + sum.second - MoneyCents(made.Fields(3).AsFloat());
      const qint64 paid = MoneyCents(made.Fields(4).AsFloat());
      if (paid < due) ++short_;
      if (!made.Fields(5).IsNull() && MoneyCents(made.Fields(5).AsFloat()) != paid - due) ++wrongChange;
      if (made.Fields(6).AsDateTime().date() >= today ||
          made.Fields(7).AsDateTime().date() != made.Fields(6).AsDateTime().date())
        ++late;
    }
    EXPECT_EQ(wrongTotal, 0) << "stored totals are the sums of the lines";
    EXPECT_EQ(short_, 0);
    EXPECT_EQ(wrongChange, 0);
    EXPECT_EQ(late, 0) << "receipts are made before today, on their payment day";
  }

  // The amounts an office must be able to trust, long after the demo was made (at `later`): no
  // paid charge shows a late fee other than the one stored on its receipt line (none stored
  // reads 0), no reading or share has a negative usage or amount, and every public reading's
  // shares add up to its amount in cents and to its usage.
  void ExpectAmountsTrusted(const QDateTime& later) {
    QHash<QString, qint64> storedFee;  // "F12", "P3", "S40" -> cents of the paying line
    TRecordSet lines;
    ASSERT_GE(lines.Open("select FaredlId, PosId, PoshareId, Finefund from receiptdls"), 1);
    for (lines.First(); !lines.Eof(); lines.Next()) {
      const QString key =
          lines.Fields(0).AsInteger() > 0   ? QStringLiteral("F%1").arg(lines.Fields(0).AsInteger())
          : lines.Fields(1).AsInteger() > 0 ? QStringLiteral("P%1").arg(lines.Fields(1).AsInteger())
                                            : QStringLiteral("S%1").arg(lines.Fields(2).AsInteger());
      storedFee.insert(key, MoneyCents(lines.Fields(3).AsFloat()));
    }
    {
      const TFixedClock clock(later);
      TFareQuery paid;
      paid.Where()->SetValue("IsPaid", true);
      ASSERT_EQ(paid.Open(), storedFee.size());
      int wrong = 0, empty = 0;
      for (paid.First(); !paid.Eof(); paid.Next()) {
        const int bill = paid.FieldByName("FaredlId").AsInteger();
        const int reading = paid.FieldByName("PosId").AsInteger();
        const QString key = bill > 0 ? QStringLiteral("F%1").arg(bill)
                            : reading > 0
                                ? QStringLiteral("P%1").arg(reading)
                                : QStringLiteral("S%1").arg(paid.FieldByName("PoshareId").AsInteger());
        if (paid.FieldByName("FinefundCalc").IsNull()) ++empty;
        if (MoneyCents(paid.FieldByName("FinefundCalc").AsFloat()) != storedFee.value(key, -1)) ++wrong;
      }
      EXPECT_EQ(wrong, 0) << "a paid charge shows the late fee stored when it was paid";
      EXPECT_EQ(empty, 0);
    }

    EXPECT_EQ(Count("select count(0) from meterpos where UsePos<0 or Fund<0 or ThePos<PrePos"), 0);
    EXPECT_EQ(Count("select count(0) from meterposhare where QtyShare<0 or FundShare<0"), 0);

    QHash<int, std::pair<qint64, qint64>> shared;  // reading -> cents and hundredths of its shares
    TRecordSet rs;
    ASSERT_GE(rs.Open("select PosId, FundShare, QtyShare from meterposhare"), 1);
    for (rs.First(); !rs.Eof(); rs.Next()) {
      auto& sum = shared[rs.Fields(0).AsInteger()];
      sum.first += MoneyCents(rs.Fields(1).AsFloat());
      sum.second += MoneyCents(rs.Fields(2).AsFloat());
    }
    ASSERT_GE(rs.Open("select p.Id, p.Fund, p.UsePos from meterpos p inner join meters m on m.Id=p.MeterId "
                      "where m.RoomId is null and p.Id in (select PosId from meterposhare)"),
              1);
    EXPECT_EQ(rs.RecordCount(), shared.size()) << "every share belongs to a public reading";
    int off = 0;
    for (rs.First(); !rs.Eof(); rs.Next()) {
      const auto sum = shared.value(rs.Fields(0).AsInteger());
      if (sum.first != MoneyCents(rs.Fields(1).AsFloat()) || sum.second != MoneyCents(rs.Fields(2).AsFloat()))
        ++off;
    }
    EXPECT_EQ(off, 0) << "public readings whose shares do not add up to them";
  }
};
YL_ENGINE_SUITE(DemoEstateTest);

TEST_P(DemoEstateTest, FillsAnEmptyRegisterThenRefusesToFillItAgain) {
  TPickListSet::WriteItems(TPickListSet::Orientation, {"正北"});
  QString message;
  TDemoEstate::TSummary s;
  ASSERT_TRUE(TDemoEstate::Fill(message, 1, &s)) << message.toStdString();
  EXPECT_TRUE(message.startsWith(QStringLiteral("已生成演示数据"))) << message.toStdString();
  EXPECT_GE(s.Communities, 2);
  EXPECT_GE(s.Houses, 6);
  EXPECT_GE(s.Rooms, 300);
  EXPECT_EQ(Count("select count(0) from rooms"), s.Rooms);
  EXPECT_EQ(Count("select count(0) from sales"), s.Owners);
  EXPECT_EQ(Count("select count(0) from checkins"), s.Residents);
  EXPECT_GT(s.Owners, s.Rooms * 8 / 10) << "most rooms have an owner";
  EXPECT_GT(s.Residents, s.Rooms * 7 / 10) << "and a resident";
  EXPECT_EQ(Count("select count(0) from rooms where HouseId is null or FloorNo is null or BuildArea is null"),
            0);
  EXPECT_EQ(Count("select count(0) from (select RoomId from checkins group by RoomId having count(0)>1) x"),
            0)
      << "one resident row per room";
  for (int key : {0, 1, 2, 3, 4, 8}) EXPECT_FALSE(TPickListSet::ReadItems(key).isEmpty()) << key;
  EXPECT_EQ(TPickListSet::ReadItems(TPickListSet::Orientation).first(), QStringLiteral("正北"))
      << "items the office entered are kept";
  EXPECT_EQ(Count("select count(0) from operator where LoginId<>'sa' and Rights like '%,10002,%'"), 2)
      << "a cashier and an accountant who may print";
  EXPECT_EQ(Count("select count(0) from link where lpFile='IEXPLORE.EXE'"), 1);

  message.clear();
  EXPECT_FALSE(TDemoEstate::Fill(message));
  EXPECT_TRUE(message.contains(QString::number(s.Rooms))) << message.toStdString();
  EXPECT_EQ(Count("select count(0) from rooms"), s.Rooms) << "nothing changed";
  EXPECT_EQ(Count("select count(0) from community"), s.Communities);
}

// The fee side: an item of every charging method, a tiered water price, room meters for most
// rooms and public meters that share among rooms, all readable through the fee and meter sets.
TEST_P(DemoEstateTest, FillsFeeItemsAndMeters) {
  QString message;
  TDemoEstate::TSummary s;
  ASSERT_TRUE(TDemoEstate::Fill(message, 1, &s)) << message.toStdString();
  EXPECT_EQ(Count("select count(distinct KindId) from fareitems"), 5) << "every charging method";
  EXPECT_EQ(Count("select count(0) from fareitems"), s.FareItems);
  EXPECT_EQ(Count("select count(0) from meters"), s.Meters);
  EXPECT_EQ(Count("select count(0) from metershares"), s.MeterShares);
  EXPECT_EQ(Count("select count(0) from fareitems where Periods<1 or FineRate<0 or FineRate>1"), 0);

  TFareItemSet metered;
  ASSERT_EQ(metered.Open(1), 2);
  RFareItem water;
  for (metered.First(); !metered.Eof(); metered.Next())
    if (metered.AsData().Prices.size() > 1) water = metered.AsData();
  ASSERT_EQ(water.Prices.size(), 3) << "a tiered water price";
  EXPECT_DOUBLE_EQ(TierPrice(water, 10), 2.8);
  EXPECT_DOUBLE_EQ(TierPrice(water, 20), 3.5);
  EXPECT_DOUBLE_EQ(TierPrice(water, 40), 4.8);

  const int roomMeters = Count("select count(distinct RoomId) from meters where not (RoomId is null)");
  EXPECT_GT(roomMeters, s.Rooms * 9 / 10) << "most rooms have a meter";
  EXPECT_EQ(Count("select count(0) from meters where ItemId in (select Id from fareitems where KindId<>2)"),
            0)
      << "only metered items are given to meters";
  TMeterSet publics;
  publics.Where()->SetValue("ShareIf", true);
  ASSERT_GE(publics.Open(), 3);
  for (publics.First(); !publics.Eof(); publics.Next()) {
    const RMeter m = publics.AsData();
    EXPECT_FALSE(m.Shares.isEmpty()) << m.Code.toStdString();
    EXPECT_FALSE(m.ShareStyleId.isNull()) << m.Code.toStdString();
    EXPECT_GT(m.Shares.first().BuildArea, 0);
  }

  // Reading entry can step through the water meters from the first to the last.
  RMeter m;
  int steps = 1;
  ASSERT_TRUE(TMeterSet::LoadDocument(
      Count("select min(Id) from meters where ItemId=" + QString::number(water.Id) + " and Code='S000001'"),
      m));
  while (TMeterSet::FindNextByCode(m.Code, water.Id, false, m, m.Id)) ++steps;
  EXPECT_EQ(steps, Count("select count(0) from meters where not (RoomId is null) and ItemId=" +
                         QString::number(water.Id)));
}

}  // namespace

TEST_P(DemoEstateTest, AYearOfBillsForEveryBilledItem) {
  QString message;
  EXPECT_FALSE(TDemoBills::Fill(message, QDate(2013, 3, 15)));  // no rooms yet
  ASSERT_TRUE(TDemoEstate::Fill(message)) << message.toStdString();
  ASSERT_TRUE(TDemoBills::Fill(message, QDate(2013, 3, 15))) << message.toStdString();
  TRecordSet rs;
  // Monthly items: twelve bills, March 2012 to February 2013, every room once per month.
  rs.Open(
      "select a.Periods, count(distinct b.Id), count(d.dlId), min(d.Posdate1), max(d.Posdate2) from farebill "
      "b "
      "inner join fareitems a on a.Id=b.FareId inner join faredls d on d.MastId=b.Id group by a.Id, "
      "a.Periods");
  ASSERT_GT(rs.RecordCount(), 0);
  const int rooms = Count("select count(0) from rooms");
  for (rs.First(); !rs.Eof(); rs.Next()) {
    const int periods = rs.Fields(0).AsInteger();
    EXPECT_EQ(rs.Fields(1).AsInteger(), (12 + periods - 1) / periods);
    EXPECT_EQ(rs.Fields(2).AsInteger(), rs.Fields(1).AsInteger() * rooms);
    EXPECT_EQ(rs.Fields(3).AsDateTime().date(), QDate(2012, 3, 1));
  }
  // The bills of the months that ended two months ago or earlier are audited.
  EXPECT_GT(Count("select count(0) from farebill where CheckTime is not null"), 0);
  EXPECT_GT(Count("select count(0) from farebill where CheckTime is null"), 0);
  ExpectDatedInTheirOwnMonths(QStringLiteral("farebill"), QDate(2013, 3, 15));
  EXPECT_FALSE(TDemoBills::Fill(message, QDate(2013, 3, 15)));
}

// The office's collection over the demo year, checked the way an auditor would: every stored
// total is what its lines add up to, no charge is paid twice, each late fee is the one the
// program computes for the day the receipt was made, receipts come after their charges, and the
// recent months keep open charges for the dues query and the payment notices. A year later the
// amounts still add up.
TEST_P(DemoEstateTest, ReceiptsPayMostChargesSomeLateAndLeaveRecentOnesOpen) {
  const QDate today(2013, 3, 15);
  const TFixedClock clock(QDateTime(today, QTime(10, 0)));  // the readings' year ends with last month too
  QString message;
  EXPECT_FALSE(TDemoReceipts::Fill(message, today)) << "nothing to collect yet";
  ASSERT_TRUE(TDemoEstate::Fill(message)) << message.toStdString();
  ASSERT_TRUE(TDemoBills::Fill(message, today)) << message.toStdString();
  TDemoReceipts::TSummary s;
  ASSERT_TRUE(TDemoReceipts::Fill(message, today, &s)) << message.toStdString();
  EXPECT_TRUE(message.startsWith(QStringLiteral("已生成演示收款单"))) << message.toStdString();
  EXPECT_EQ(Count("select count(0) from receipt"), s.Receipts);
  EXPECT_EQ(Count("select count(0) from receiptdls"), s.Lines);

  // Readings of public meters are no charges of their own: their shares are.
  const int charges = Count("select count(0) from faredls") +
                      Count(
                          "select count(0) from meterpos p inner join meters m on m.Id=p.MeterId where "
                          "m.RoomId is not null") +
                      Count("select count(0) from meterposhare");
  EXPECT_GT(s.Lines, charges * 3 / 4) << "most charges are paid";
  EXPECT_GT(s.Unpaid, 0);
  EXPECT_EQ(s.Lines + s.Unpaid, charges);
  EXPECT_GT(s.LateLines, 0);
  EXPECT_GT(s.Discounted, 0);
  EXPECT_GT(s.Audited, 0);
  EXPECT_LT(s.Audited, s.Receipts);
  EXPECT_EQ(Count("select count(0) from receiptdls where Finefund>0"), s.LateLines);
  EXPECT_EQ(Count("select count(0) from receipt where Disfund>0"), s.Discounted);
  const QString cashier = QString::fromLatin1(TDemoEstateOffice::Cashier);
  const QString accountant = QString::fromLatin1(TDemoEstateOffice::Accountant);
  EXPECT_EQ(
      Count("select count(0) from receipt where CheckTime is not null and Checkman='" + accountant + "'"),
      s.Audited);
  EXPECT_EQ(
      Count("select count(0) from receipt where Billman not in ('" + cashier + "', '" + accountant + "')"), 0)
      << "the demo cashiers take the money";
  EXPECT_EQ(Count("select count(distinct Billman) from receipt"), 2);
  EXPECT_EQ(Count("select count(distinct Code) from receipt"), s.Receipts);

  ExpectCollectionAddsUp(today, s.Lines, s.Receipts);
  ExpectDatedInTheirOwnMonths(QStringLiteral("receipt"), today);
  EXPECT_GT(Count("select count(0) from receipt where Retfund>0"), 0) << "cash with change";

  // The dues query sees the same split, and the last month keeps more open charges than the first.
  TFareQuery open;
  open.Where()->SetValue("IsPaid", false);
  EXPECT_EQ(open.Open(), s.Unpaid);
  auto openIn = [](const QString& from, const QString& to) {
    TFareQuery q;
    q.Where()->SetValue("IsPaid", false);
    q.Where()->SetValue("Payline1", QDateTime::fromString(from, Qt::ISODate));
    q.Where()->SetValue("Payline2", QDateTime::fromString(to, Qt::ISODate));
    return q.Open();
  };
  EXPECT_GT(openIn("2013-03-01T00:00:00", "2013-03-31T00:00:00"),
            2 * openIn("2012-04-01T00:00:00", "2012-04-30T00:00:00"));

  // Looked at a year later: no paid charge shows a late fee that was not stored (there are charges
  // paid in time, whose lines stored none), no usage is negative, every public reading's shares
  // add up to it.
  EXPECT_GT(Count("select count(0) from receiptdls where Finefund is null"), 100);
  ExpectAmountsTrusted(QDateTime(today.addYears(1), QTime(9, 0)));

  EXPECT_FALSE(TDemoReceipts::Fill(message, today));
  EXPECT_EQ(Count("select count(0) from receipt"), s.Receipts) << "a second run changes nothing";
}

// The large estate at its smallest: one building per community, a year of charges and receipts
// written in bulk, then read by the program's own queries and extended by its own saves.
TEST_P(DemoEstateTest, ScaleGeneratorWritesWhatTheProgramReadsAndExtends) {
  const QDate today(2013, 3, 15);
  TDemoScale::TOptions options;
  options.HousesPerCommunity = 1;
  options.Today = today;
  QStringList progress;
  TDemoScale::TSummary s;
  QString message;
  ASSERT_TRUE(TDemoScale::Fill(message, options, &s, [&](const QString& line) { progress.append(line); }))
      << message.toStdString();
  EXPECT_EQ(progress.size(), 5) << progress.join('\n').toStdString();

  int rooms = 0;
  for (const TDemoCommunityPlan& plan : DemoCommunities())
    rooms += plan.Units * plan.Floors * int(plan.PerFloor.size());
  EXPECT_EQ(s.Rooms, rooms);
  const std::pair<const char*, qint64> counts[] = {
      {"select count(0) from community", s.Communities},
      {"select count(0) from houses", s.Houses},
      {"select count(0) from rooms", s.Rooms},
      {"select count(0) from sales", s.Owners},
      {"select count(0) from checkins", s.Residents},
      {"select count(0) from meters", s.Meters},
      {"select count(0) from farebill", s.Bills},
      {"select count(0) from faredls", s.BillLines},
      {"select count(0) from meterpos", s.Readings},
      {"select count(0) from meterpos p inner join meters m on m.Id=p.MeterId where m.RoomId is not null",
       s.RoomReadings},
      {"select count(0) from meterposhare", s.Shares},
      {"select count(0) from receipt", s.Receipts},
      {"select count(0) from receiptdls", s.ReceiptLines},
      {"select count(0) from receiptdls where Finefund>0", s.LateLines},
      {"select count(distinct Code) from receipt", s.Receipts},
      {"select count(distinct Code) from farebill", s.Bills},
  };
  for (const auto& [sql, expected] : counts) EXPECT_EQ(Count(sql), expected) << sql;
  EXPECT_EQ(s.Communities, 3);
  EXPECT_EQ(s.FareItems, Count("select count(0) from fareitems"));
  EXPECT_GT(s.Residents, s.Rooms / 2);
  // A year of charges of all three kinds, about half paid, some late.
  EXPECT_GT(s.BillLines, s.Rooms * 12);
  EXPECT_GT(s.RoomReadings, s.Rooms * 11);
  EXPECT_GT(s.Shares, s.Rooms * 12);
  EXPECT_GT(s.ReceiptLines, s.Charges() * 35 / 100);
  EXPECT_LT(s.ReceiptLines, s.Charges() * 65 / 100);
  EXPECT_GT(s.LateLines, 0);
  EXPECT_GT(Count("select count(0) from receipt where Disfund>0"), 0);
  EXPECT_GT(Count("select count(0) from receipt where CheckTime is not null"), 0);
  ExpectCollectionAddsUp(today, int(s.ReceiptLines), int(s.Receipts));
  ExpectDatedInTheirOwnMonths(QStringLiteral("receipt"), today);
  ExpectDatedInTheirOwnMonths(QStringLiteral("farebill"), today);
  ExpectAmountsTrusted(QDateTime(today.addMonths(7), QTime(9, 0)));

  // The dues query finds every charge, paid and open, also those of a single room.
  TFareQuery dues;
  EXPECT_EQ(dues.Open(), s.Charges());
  dues.Where()->SetValue("IsPaid", false);
  EXPECT_EQ(dues.Open(), s.Charges() - s.ReceiptLines);
  // A room that has paid some of its charges and not others.
  const int room = Count(
      "select min(w.RoomId) from faredls w left join receiptdls e on e.FaredlId=w.dlId where e.dlId is null "
      "and w.RoomId in (select RoomId from receipt)");
  dues.Where()->Reset();
  dues.Where()->SetValue("RoomId", room);
  const int ofRoom = dues.Open();
  EXPECT_EQ(ofRoom, Count(QStringLiteral("select count(0) from faredls where RoomId=%1").arg(room)) +
                        Count(QStringLiteral("select count(0) from meterpos p inner join meters m on "
                                             "m.Id=p.MeterId where m.RoomId=%1")
                                  .arg(room)) +
                        Count(QStringLiteral("select count(0) from meterposhare where RoomId=%1").arg(room)));
  EXPECT_GT(ofRoom, 30);

  // The program goes on from here: a new room takes the next key, a receipt the next key and code.
  RRoom r;
  r.Name = QStringLiteral("999");
  r.HouseId = Count("select min(Id) from houses");
  ASSERT_TRUE(TRoomSet::SaveRecord(r));
  EXPECT_EQ(r.Id, s.Rooms + 1);
  dues.Where()->Reset();
  dues.Where()->SetValue("RoomId", room);
  dues.Where()->SetValue("IsPaid", false);
  ASSERT_GT(dues.Open(), 0);
  RReceipt receipt;
  receipt.RoomId = room;
  receipt.Bizdate = QDateTime(today, QTime(0, 0));
  receipt.Lines = dues.DueLines().mid(0, 1);
  receipt.Payfund = 100000.0;
  const TOperator before = CurrentOperator();
  CurrentOperator().Load(QString::fromLatin1(TDemoEstateOffice::Cashier));
  const TFixedClock clock(QDateTime(today, QTime(11, 0)));
  const int codesThisMonth = Count("select count(0) from receipt where Code like 'FK1303%'");
  QString why;
  const bool saved = TReceiptBill::Save(receipt, &why);
  CurrentOperator() = before;
  ASSERT_TRUE(saved) << why.toStdString();
  EXPECT_EQ(receipt.Id, s.Receipts + 1);
  if (!IsPg()) {  // the server's own clock names the month there
    EXPECT_EQ(receipt.Code, QStringLiteral("FK1303%1").arg(codesThisMonth + 1, 4, 10, QLatin1Char('0')));
  }

  message.clear();
  EXPECT_FALSE(TDemoScale::Fill(message, options));
  EXPECT_EQ(Count("select count(0) from rooms"), s.Rooms + 1) << "a second run changes nothing";
}
