// The business rights on both engines: one list grants every right the program checks; the work
// of fee items, readings and bills is refused in the core to an operator without its right; an
// older database keeps what its operators could do.
#include <gtest/gtest.h>

#include <QSet>
#include <functional>

#include "bizs/rmeterpos.h"
#include "bizs/tfarebill.h"
#include "bizs/tmeterpospubset.h"
#include "bizs/tmeterposset.h"
#include "data/eylerror.h"
#include "data/trecordset.h"
#include "data/tschema.h"
#include "data/tschemaupgrade.h"
#include "duesfixture.h"
#include "maint/toperatorset.h"
#include "objs/tfareitemset.h"
#include "office/toperator.h"
#include "office/tpicklistset.h"

namespace {

TEST(RightsList, EveryCheckedRightIsGrantableOnceWithACaption) {
  const QVector<int> checked = {Rights::ClearData,      Rights::CompanyInfo,   Rights::Operators,
                                Rights::Print,          Rights::PrintDesign,   Rights::Export,
                                Rights::BackupSettings, Rights::SaveLayout,    Rights::ToolsMenu,
                                Rights::ChooseColumns,  Rights::AuditBill,     Rights::Collect,
                                Rights::Discount,       Rights::AuditReceipt,  Rights::DeleteReceipt,
                                Rights::EditFareItems,  Rights::EnterReadings, Rights::MakeBills};
  const TRightEntries entries = OperatorRightEntries();
  QSet<int> listed;
  for (const TRightEntry& e : entries) {
    EXPECT_FALSE(e.Caption.isEmpty()) << e.Right;
    EXPECT_FALSE(listed.contains(e.Right)) << "listed twice: " << e.Right;
    listed.insert(e.Right);
  }
  for (int right : checked) EXPECT_TRUE(listed.contains(right)) << "not grantable: " << right;
  EXPECT_EQ(entries.size(), checked.size());
  EXPECT_EQ(entries.first().Right, Rights::ClearData) << "the rights text starts with 清除数据";
  EXPECT_EQ(Rights::Caption(Rights::AuditBill), QStringLiteral("物业费单审核"));

  // No right's mark is found inside another's: ",1004," is not part of ",10004,".
  for (const TRightEntry& a : entries)
    for (const TRightEntry& b : entries) {
      if (a.Right == b.Right) continue;
      TOperator op;
      op.LoginId = "li";
      op.Rights = QStringLiteral(",%1,").arg(b.Right);
      EXPECT_FALSE(op.HasRight(a.Right)) << a.Right << " in " << b.Right;
    }
}

class RightsTest : public DuesFixture {
 protected:
  // Every counter right except the one named.
  static QString AllBut(int right) {
    QString text;
    for (int r : Rights::CounterRights())
      if (r != right) text += QStringLiteral(",%1,").arg(r);
    return text;
  }
  static QString Refusal(int right) { return Rights::Refusal(right); }

  // Runs the action; the refusal raised as EYlError or answered in message counts as refused.
  static QString Outcome(const std::function<bool(QString*)>& action) {
    QString msg;
    try {
      if (action(&msg)) return QStringLiteral("ok");
    } catch (const EYlError& e) {
      return e.Message();
    }
    return msg.isEmpty() ? QStringLiteral("refused") : msg;
  }
};

TEST_P(RightsTest, FeeItemsReadingsAndBillsNeedTheirRights) {
  AddReading(5, 80, QVariant());
  AddShare(7, 10, 20, QVariant());
  Db().Execute(
      "insert into fareitems(Id, Name, KindId, Price, Periods, FineRate)values(4, '停车费', 1, 100, 1, 0)");
  const struct {
    const char* Name;
    int Right;
    std::function<bool(QString*)> Action;
    const char* CountSql;  // what the action changes
  } actions[] = {
      {"save a fee item", Rights::EditFareItems,
       [](QString* msg) {
         RFareItem item;
         item.Name = QStringLiteral("保洁费");
         item.KindId = 1;
         item.Price = 10.0;
         item.Periods = 1;
         return TFareItemSet::SaveDocument(item, msg);
       },
       "select count(*) from fareitems"},
      {"delete a fee item", Rights::EditFareItems, [](QString*) { return TFareItemSet::DeleteRecord(4); },
       "select count(*) from fareitems"},
      {"enter a reading", Rights::EnterReadings,
       [](QString*) {
         RMeterpos r;
         r.MeterId = 60;
         r.PrePos = 12.0;
         r.ThePos = 20.0;
         r.UsePos = 8.0;
         r.Price = 2.0;
         r.Fund = 16.0;
         r.Readman = QStringLiteral("wang");
         r.ReadTime = QDateTime(QDate(2013, 4, 2), QTime(9, 0));
         return TMeterposSet::SaveDocument(r);
       },
       "select count(*) from meterpos"},
      {"delete a reading", Rights::EnterReadings, [](QString*) { return TMeterposSet::DeleteRecord(5); },
       "select count(*) from meterpos"},
      {"share a public reading", Rights::EnterReadings,
       [](QString*) {
         RMeterposhares shares;
         RMeterposhare s;
         s.RoomId = 20;
         s.QtyShare = 5;
         s.FundShare = 2.5;
         shares.append(s);
         return TMeterpospubSet::SaveShares(1007, shares);
       },
       "select count(*) from meterposhare where RoomId=20"},
      {"make a bill", Rights::MakeBills,
       [](QString* msg) {
         TFareBill bill;
         RFare h;
         h.FareId = 1;
         h.Periods = 1;
         h.Billman = CurrentOperator().LoginId;
         return bill.Generate(h, msg) && bill.Save(msg);
       },
       "select count(*) from farebill"},
  };
  for (const auto& a : actions) {
    SCOPED_TRACE(a.Name);
    const int before = Value(QString::fromLatin1(a.CountSql)).toInt();
    LogIn("wang", AllBut(a.Right));
    EXPECT_EQ(Outcome(a.Action), Refusal(a.Right));
    EXPECT_EQ(Value(QString::fromLatin1(a.CountSql)).toInt(), before) << "nothing was written";
    LogIn("wang", QStringLiteral(",%1,").arg(a.Right));
    EXPECT_EQ(Outcome(a.Action), QStringLiteral("ok"));
    EXPECT_NE(Value(QString::fromLatin1(a.CountSql)).toInt(), before);
  }

  // A bill of another maker is deleted by nobody, and without the right not even tried.
  TFareBill bill;
  ASSERT_TRUE(bill.Load(Value("select max(Id) from farebill").toInt()));
  LogIn("wang", AllBut(Rights::MakeBills));
  QString msg;
  EXPECT_FALSE(bill.Delete(&msg));
  EXPECT_EQ(msg, Refusal(Rights::MakeBills));
  LogIn("wang");
  EXPECT_TRUE(bill.Delete(&msg)) << msg.toStdString();
}

// A database made before the counter's rights: its operators keep collecting, discounting up to
// the whole amount, auditing and deleting receipts, editing fee items, entering readings and
// making bills; the bill audit stays with those who had it. The new columns and the payment
// methods arrive with the upgrade.
TEST_P(RightsTest, AnOlderDatabaseKeepsWhatItsOperatorsCouldDo) {
  auto& db = Db();
  db.Execute("alter table receipt drop column Paykind");
  db.Execute("alter table operator drop column DiscountLimit");
  db.Execute("delete from options");
  db.Execute("insert into operator(LoginId, Name, Rights)values('li', '李', ',10002,')");
  db.Execute("insert into operator(LoginId, Name, Rights)values('wu', '吴', null)");
  db.Execute("update schemaversion set Version=4");
  db.ClearStatementCache();
  ASSERT_FALSE(TSchema::HasColumn("receipt", "Paykind"));

  QString message;
  ASSERT_TRUE(TSchemaUpgrade::Upgrade(db, &message)) << message.toStdString();
  EXPECT_TRUE(TSchema::HasColumn("receipt", "Paykind"));
  EXPECT_TRUE(TSchema::HasColumn("operator", "DiscountLimit"));
  for (const char* login : {"li", "wu"}) {
    SCOPED_TRACE(login);
    TOperator op;
    op.Load(QString::fromLatin1(login));
    for (int right : Rights::CounterRights()) EXPECT_TRUE(op.HasRight(right)) << right;
    EXPECT_FALSE(op.HasRight(Rights::AuditBill));
    EXPECT_DOUBLE_EQ(op.DiscountCap(250), 250);
  }
  TOperator li;
  li.Load("li");
  EXPECT_TRUE(li.HasRight(Rights::Print)) << "the rights it had stay";
  TOperator sa;
  sa.Load("sa");
  EXPECT_TRUE(sa.Rights.isEmpty()) << "the super user needs no marks";
  EXPECT_EQ(TPickListSet::ReadItems(TPickListSet::PayMethod), TPickListSet::DefaultPayMethods());

  // A new operator starts with nothing: the counter's work is granted by the super user.
  TOperatorSet set;
  set.Open();
  set.InsertOperator("new", QString(), QString(), QString(), QString(), QStringLiteral("新人"));
  TOperator fresh;
  fresh.Load("new");
  EXPECT_FALSE(fresh.HasRight(Rights::Collect));
  EXPECT_DOUBLE_EQ(fresh.DiscountCap(250), 0);
}

YL_ENGINE_SUITE(RightsTest);

}  // namespace
