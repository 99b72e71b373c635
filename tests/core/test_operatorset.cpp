/*
 * Tests the rights editor's list and the operator list. RightsText writes one ",n," per ticked
 * entry in the order of OperatorRightEntries, not the order in which the entries were ticked.
 * SetRightsText ticks entries back from such text, matching whole numbers only. TOperatorSet lists
 * operators other than "sa". Its insert, update and delete calls write to the database and to the
 * set's own rows together: passwords are hashed, an empty password keeps the stored hash, a taken
 * login throws EYlError, and a row gone from the database makes the update or delete return false.
 */
#include <gtest/gtest.h>

#include "data/eylerror.h"
#include "enginefixture.h"
#include "maint/toperatorset.h"
#include "office/toperator.h"

namespace {

class OperatorSetTest : public TEngineTest {};
YL_ENGINE_SUITE(OperatorSetTest);

// Returns a new list on each call, so ticks set for one case never carry into the next.
TRightEntries EditorEntries() {
  return OperatorRightEntries();
}

TEST(OperatorRights, TextFollowsTheListOrder) {
  struct TCase {
    QList<int> Ticked;
    const char* Text;
  };
  const TCase cases[] = {
      {{100, 10002}, ",100,,10002,"},
      {{10007, 10000, 100}, ",100,,10000,,10007,"},
      {{100001, 10008, 10006}, ",100001,,10008,,10006,"},
      {{1001, 1002, 10002, 1007}, ",10002,,1002,,1007,,1001,"},
      {{}, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TRightEntries entries = EditorEntries();
    for (TRightEntry& e : entries) e.Checked = c.Ticked.contains(e.Right);
    EXPECT_EQ(RightsText(entries), QString::fromLatin1(c.Text));

    TRightEntries back = EditorEntries();
    SetRightsText(back, QString::fromLatin1(c.Text));
    // Reading the text back must tick exactly the entries that produced it.
    for (int i = 0; i < back.size(); ++i) EXPECT_EQ(back[i].Checked, entries[i].Checked) << back[i].Right;
  }
  const TRightEntries all = EditorEntries();
  // The list has 18 entries at fixed positions. Rights texts depend on this order, so moving an
  // entry changes every text written from then on.
  ASSERT_EQ(all.size(), 18);
  EXPECT_EQ(all[2].Caption, QStringLiteral("操作员及权限管理"));
  EXPECT_EQ(all[2].Right, 100001);
  EXPECT_EQ(all[9].Right, 10007);
  EXPECT_EQ(all.last().Right, 1001);

  // Whole numbers only: ",1000," ticks neither 100 nor 10000, ",10001," neither 1001 nor 100001.
  TRightEntries partial = EditorEntries();
  SetRightsText(partial, QStringLiteral(",1000,,10001,"));
  for (const TRightEntry& e : partial) EXPECT_FALSE(e.Checked) << e.Right;
}

TEST_P(OperatorSetTest, ListsEveryoneButTheSuperUser) {
  TOperatorSet set;
  // A fresh database holds "sa", yet Open counts 0 rows, so the list leaves that login out.
  EXPECT_EQ(set.Open(), 0);
  // Arguments in order: login, password, rights, note, contact, name. The insert also appends to
  // this set's own rows, as RecordCount of 2 shows below.
  set.InsertOperator("wang", "pw1", ",10002,", "夜班", "13800000000", "王出纳");
  set.InsertOperator("li", "", ",100,", "", "", "李会计");
  TOperatorSet again;
  ASSERT_EQ(again.Open(), 2);
  again.First();
  // "li" comes first although it was inserted second.
  EXPECT_EQ(again.UserIdField().AsString(), QStringLiteral("li"));
  EXPECT_EQ(again.NameField().AsString(), QStringLiteral("李会计"));
  again.Next();
  EXPECT_EQ(again.UserIdField().AsString(), QStringLiteral("wang"));
  EXPECT_EQ(again.ContactField().AsString(), QStringLiteral("13800000000"));
  EXPECT_EQ(again.NoteField().AsString(), QStringLiteral("夜班"));
  EXPECT_EQ(again.RightsField().AsString(), QStringLiteral(",10002,"));
  EXPECT_EQ(set.RecordCount(), 2) << "the local copy got both rows";

  TOperator wang;
  wang.Load("wang");
  EXPECT_NE(wang.Password, QStringLiteral("pw1")) << "stored as a hash";
  EXPECT_TRUE(wang.CheckPassword("pw1"));
  TOperator li;
  li.Load("li");
  EXPECT_FALSE(li.HasPassword()) << "an empty password sets none";
}

TEST_P(OperatorSetTest, EmptyPasswordFieldsKeepTheStoredHash) {
  TOperatorSet set;
  set.Open();
  set.InsertOperator("wang", "旧密码", ",10002,", "", "", "王出纳");
  TOperator before;
  before.Load("wang");

  // An empty password leaves the stored hash both in the database and in the set's current row. A
  // non-empty one replaces both.
  ASSERT_TRUE(set.UpdateOperator("wang", "", ",100,,10002,", "备注", "电话", "王会计"));
  TOperator kept;
  kept.Load("wang");
  EXPECT_EQ(kept.Password, before.Password);
  EXPECT_TRUE(kept.CheckPassword("旧密码"));
  EXPECT_EQ(kept.Name, QStringLiteral("王会计"));
  EXPECT_EQ(kept.Rights, QStringLiteral(",100,,10002,"));
  ASSERT_TRUE(set.Locate("LoginId", "wang"));
  EXPECT_EQ(set.NameField().AsString(), QStringLiteral("王会计"));
  EXPECT_EQ(set.PasswdField().AsString(), before.Password);

  ASSERT_TRUE(set.UpdateOperator("wang", "新密码", ",10002,", "", "", "王会计"));
  TOperator changed;
  changed.Load("wang");
  EXPECT_FALSE(changed.CheckPassword("旧密码"));
  EXPECT_TRUE(changed.CheckPassword("新密码"));
  EXPECT_EQ(set.PasswdField().AsString(), changed.Password);
}

TEST_P(OperatorSetTest, TakenLoginNameIsRefusedInWords) {
  TOperatorSet set;
  set.Open();
  set.InsertOperator("wang", "a", ",10002,", "", "", "王出纳");
  // "sa" is refused too, although it is not in the list. A refused insert adds no local row and
  // leaves the existing operator as it was.
  for (const char* login : {"wang", "sa"}) {
    SCOPED_TRACE(login);
    try {
      set.InsertOperator(QString::fromLatin1(login), "b", ",100,", "", "", "重名");
      FAIL() << "a taken name must be refused";
    } catch (const EYlError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("登陆名 %1 已经存在,请换一个登陆名.").arg(login));
    }
  }
  EXPECT_EQ(set.RecordCount(), 1);
  TOperator wang;
  wang.Load("wang");
  EXPECT_EQ(wang.Name, QStringLiteral("王出纳"));
  EXPECT_TRUE(wang.CheckPassword("a"));
}

TEST_P(OperatorSetTest, RowDeletedElsewhereIsReportedNotSaved) {
  TOperatorSet set;
  set.Open();
  set.InsertOperator("wang", "", ",10002,", "", "", "王出纳");
  set.InsertOperator("li", "", "", "", "", "李会计");
  // Another workstation removes the operator while this list still shows it.
  Db().Execute("delete from operator where LoginId=:LoginId", {MakeParam("LoginId", "wang")});
  // The update returns false once the row is gone from the database, and the set drops the row
  // from its own copy.
  EXPECT_FALSE(set.UpdateOperator("wang", "", ",100,", "", "", "王会计"));
  EXPECT_FALSE(set.Locate("LoginId", "wang")) << "the local copy drops the row that is gone";
  EXPECT_EQ(set.RecordCount(), 1);

  // DeleteOperator returns true once; a second call for the same login returns false.
  EXPECT_TRUE(set.DeleteOperator("li"));
  EXPECT_EQ(set.RecordCount(), 0);
  EXPECT_FALSE(set.DeleteOperator("li"));
  TOperator sa;
  sa.Load("sa");
  EXPECT_FALSE(sa.IsEmpty());
}

}  // namespace
