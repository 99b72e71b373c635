/*
 * Tests the company record and the keyvalue settings table against each engine, plus a check
 * without an engine that the company name is filled only from eight GBK bytes up. TCompany loads
 * key 0 even from an empty table, inserts on the first save and updates after that. Edit passes a
 * copy to a dialog callback and saves it only on confirm; when the save fails it shows the error,
 * reloads the record and shows the typed values again. TKeyValue2 reads and writes boolean
 * properties by KeyId and creates a missing row on first use. StoreValues updates or inserts a row
 * and patches the loaded copy.
 */
#include <gtest/gtest.h>
#include <QSqlQuery>

#include "data/trecordset.h"
#include "enginefixture.h"
#include "maint/tcompany.h"
#include "maint/tkeyvalue2.h"

namespace {

class CompanyTest : public TEngineTest {
 protected:
  int CompanyRows() {
    TRecordSet rs;
    rs.Open("select count(*) from Company");
    return rs.Fields(0).AsInteger();
  }
  // Makes every update of table Company fail, as a server that refuses the write would.
  void LockCompanyUpdates() {
    QSqlQuery q(Db().Connection());
    if (IsPg()) {
      ASSERT_TRUE(
          q.exec("create function company_locked() returns trigger language plpgsql as "
                 "$$ begin raise exception '公司信息已锁定'; end $$"));
      ASSERT_TRUE(
          q.exec("create trigger company_locked before update on company for each row "
                 "execute function company_locked()"));
    } else {
      ASSERT_TRUE(
          q.exec("create trigger company_locked before update on company "
                 "begin select raise(abort, '公司信息已锁定'); end"));
    }
    Db().ClearStatementCache();
  }
  void UnlockCompanyUpdates() {
    QSqlQuery q(Db().Connection());
    ASSERT_TRUE(q.exec(IsPg() ? "drop trigger company_locked on company" : "drop trigger company_locked"));
    Db().ClearStatementCache();
  }
};
YL_ENGINE_SUITE(CompanyTest);

class KeyValueTest : public TEngineTest {
 protected:
  // "KeyId:Vstr:Vint:Vfloat:Vbool" of every stored row, by key.
  QStringList StoredRows() {
    TRecordSet rs;
    rs.Open("select KeyId, Vstr, Vint, Vfloat, Vbool from keyvalue order by KeyId");
    QStringList out;
    // Each row becomes one string with the boolean as 1 or 0, so a whole table compares as one
    // list.
    for (rs.First(); !rs.Eof(); rs.Next())
      out.append(QStringLiteral("%1:%2:%3:%4:%5")
                     .arg(rs.Fields(0).AsInteger())
                     .arg(rs.Fields(1).AsString())
                     .arg(rs.Fields(2).AsInteger())
                     .arg(rs.Fields(3).AsFloat())
                     .arg(rs.Fields(4).AsBoolean() ? 1 : 0));
    return out;
  }
};
YL_ENGINE_SUITE(KeyValueTest);

// Each Chinese character counts as two bytes and each ASCII letter as one. 阳光物业 reaches exactly 8
// and is filled, while 7 bytes is not.
TEST(Company, HasNameCountsGbkBytes) {
  struct TCase {
    const char* Name;
    int Bytes;
    bool Filled;
  };
  const TCase cases[] = {
      {"", 0, false},        {"阳光园", 6, false},  // three Chinese characters
      {"阳光物业", 8, true},                        // four
      {"ABCDEFG", 7, false}, {"ABCDEFGH", 8, true}, {"物业ABC", 7, false},
      {"物业ABCD", 8, true}, {"😀😀😀😀", 4, false},  // GBK has no code for these: one replacement byte each
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCompany company;
    company.CompanyName = QString::fromUtf8(c.Name);
    EXPECT_EQ(TCompany::AnsiByteLength(company.CompanyName), c.Bytes);
    EXPECT_EQ(company.HasName(), c.Filled);
  }
}

// Load clears the fields even when no row exists, leaving Id 0 and Updated false. Quotes and CRLF
// in the values must come back unchanged.
TEST_P(CompanyTest, EmptyTableLoadsKeyZeroAndFirstSaveInsertsIt) {
  TCompany c;
  c.CompanyName = "旧值";
  c.Load();
  EXPECT_EQ(c.Id, 0);
  EXPECT_TRUE(c.CompanyName.isEmpty());
  EXPECT_FALSE(c.Updated);

  c.CompanyName = "阳光物业管理有限公司";
  c.Manager = "王经理";
  c.Tel = "0571-88886666";
  c.Fax = "0571-88886667";
  c.Address = "杭州市'西湖区'文三路1号";
  c.Zip = "310000";
  c.Profile = "第一行\r\n第二行";
  c.Updated = true;
  c.Save();
  EXPECT_EQ(CompanyRows(), 1);

  TCompany again;
  again.Load();
  EXPECT_EQ(again.Id, 0);
  EXPECT_EQ(again.CompanyName, c.CompanyName);
  EXPECT_EQ(again.Manager, c.Manager);
  EXPECT_EQ(again.Tel, c.Tel);
  EXPECT_EQ(again.Fax, c.Fax);
  EXPECT_EQ(again.Address, c.Address);
  EXPECT_EQ(again.Zip, c.Zip);
  EXPECT_EQ(again.Profile, c.Profile);
  EXPECT_TRUE(again.Updated);

  again.Tel = "12345";
  again.Save();
  EXPECT_EQ(CompanyRows(), 1) << "the second save updates the row";
  c.Load();
  EXPECT_EQ(c.Tel, QStringLiteral("12345"));
}

// Edit shows the dialog once. When the callback returns false, nothing is written and Edit returns
// false. When it returns true, the typed values are stored and copied into c.
TEST_P(CompanyTest, EditSavesWhatWasTypedAndCancelKeepsTheRow) {
  TCompany c;
  c.Load();
  int shown = 0;
  EXPECT_FALSE(c.Edit([&](TCompany& values) {
    ++shown;
    values.CompanyName = "不保存";
    return false;
  }));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(CompanyRows(), 0);

  EXPECT_TRUE(c.Edit([&](TCompany& values) {
    values.CompanyName = "阳光物业";
    values.Zip = "310000";
    return true;
  }));
  EXPECT_EQ(c.CompanyName, QStringLiteral("阳光物业"));
  TCompany stored;
  stored.Load();
  EXPECT_EQ(stored.CompanyName, QStringLiteral("阳光物业"));
  EXPECT_EQ(stored.Zip, QStringLiteral("310000"));
}

// The locked table makes the first save fail. The callback runs a second time while c already
// holds the reloaded old name. Unlocking during that second showing lets the second save succeed,
// and the error is shown exactly once.
TEST_P(CompanyTest, FailedSaveShowsTheErrorReloadsAndShowsTheTypedValuesAgain) {
  TCompany c;
  c.CompanyName = "原名称";
  c.Save();
  c.Load();
  LockCompanyUpdates();

  QStringList namesShown;
  EXPECT_TRUE(c.Edit([&](TCompany& values) {
    namesShown.append(values.CompanyName);
    if (namesShown.size() == 1) {
      values.CompanyName = "新名称";
      return true;
    }
    // Second showing: the copy has been loaded again, the dialog still shows what was typed.
    EXPECT_EQ(c.CompanyName, QStringLiteral("原名称"));
    TCompany stored;
    stored.Load();
    EXPECT_EQ(stored.CompanyName, QStringLiteral("原名称")) << "the database keeps the old values";
    UnlockCompanyUpdates();
    return true;
  }));
  EXPECT_EQ(namesShown, QStringList({"原名称", "新名称"}));
  ASSERT_EQ(Msgs().Shown().size(), 1);
  EXPECT_TRUE(Msgs().LastText().contains(QStringLiteral("公司信息已锁定")))
      << Msgs().LastText().toStdString();
  TCompany stored;
  stored.Load();
  EXPECT_EQ(stored.CompanyName, QStringLiteral("新名称"));
}

// Reading a missing key inserts its row with empty and zero values and reads false. DailyTipPrompt
// uses key 1 and FeedbackPrompt key 0.
TEST_P(KeyValueTest, ReadingAKeyWithoutRowCreatesItAndReadsFalse) {
  TKeyValue2 kv;
  EXPECT_FALSE(kv.DailyTipPrompt());
  EXPECT_EQ(StoredRows(), QStringList({"1::0:0:0"}));
  EXPECT_FALSE(kv.FeedbackPrompt());
  EXPECT_EQ(StoredRows(), QStringList({"0::0:0:0", "1::0:0:0"}));
  EXPECT_TRUE(Msgs().Shown().isEmpty());
}

TEST_P(KeyValueTest, FirstWriteCreatesTheRowThenStoresTheValue) {
  {
    TKeyValue2 kv;
    kv.SetDailyTipPrompt(true);
    EXPECT_TRUE(kv.DailyTipPrompt());
  }
  EXPECT_EQ(StoredRows(), QStringList({"1::0:0:1"}));
  TKeyValue2 fresh;
  EXPECT_TRUE(fresh.DailyTipPrompt());
  EXPECT_FALSE(fresh.GetStartPrompt());
  fresh.SetDailyTipPrompt(false);
  TKeyValue2 again;
  EXPECT_FALSE(again.DailyTipPrompt());
}

// Open returns 0 on success. The quote inside the stored text must round-trip. Locate finds the
// row in the copy already loaded, so no reload is needed.
TEST_P(KeyValueTest, StoreValuesUpdatesOrInsertsAndPatchesTheLoadedCopy) {
  TKeyValue2 kv;
  ASSERT_EQ(kv.Open(), 0);
  EXPECT_TRUE(kv.StoreValues(7, "文本'值", true, 2.5, 42)) << "no row yet: the insert runs";
  ASSERT_TRUE(kv.Locate("KeyId", 7)) << "the loaded copy has the new row";
  EXPECT_EQ(kv.FieldByName("Vstr").AsString(), QStringLiteral("文本'值"));
  EXPECT_EQ(kv.FieldByName("Vint").AsInteger(), 42);

  EXPECT_TRUE(kv.StoreValues(7, "新", false, 1.25, 3));
  EXPECT_EQ(StoredRows(), QStringList({"7:新:3:1.25:0"}));
  ASSERT_TRUE(kv.Locate("KeyId", 7));
  EXPECT_DOUBLE_EQ(kv.FieldByName("Vfloat").AsFloat(), 1.25);

  // Writing a boolean property resets the other columns of its row.
  EXPECT_TRUE(kv.StoreValues(1, "留言", false, 9.5, 9));
  // Setting a boolean rewrites row 1 with an empty Vstr and zeros, so the 9.5 and 9 just stored
  // are gone.
  kv.SetDailyTipPrompt(true);
  EXPECT_EQ(StoredRows(), QStringList({"1::0:0:1", "7:新:3:1.25:0"}));
}

// With the table gone, each statement shows a SQL error message. The read returns false, and so
// does StoreValues.
TEST_P(KeyValueTest, AFailingStatementShowsItsErrorAndReadsFalse) {
  Db().Execute("drop table keyvalue");
  Db().ClearStatementCache();
  TKeyValue2 kv;
  EXPECT_FALSE(kv.DailyTipPrompt());
  ASSERT_FALSE(Msgs().Shown().isEmpty());
  EXPECT_TRUE(Msgs().LastText().contains(QStringLiteral("SQL语句错误"))) << Msgs().LastText().toStdString();
  EXPECT_FALSE(kv.StoreValues(1, "", true, 0, 0));
}

}  // namespace
