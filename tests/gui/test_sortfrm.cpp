#include <gtest/gtest.h>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTreeWidget>

#include "framework/tsortfrm.h"
#include "gridfixture.h"

namespace {

const QVector<TSortFrm::TField> Fields{
    {"Id", "Id"}, {"UnitNo", "单元"}, {"RoomNo", "门牌编号"}, {"BuildArea", "建筑面积"}};

QStringList Rows(const TSortFrm& frm) {
  QStringList out;
  for (int i = 0; i < frm.List()->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = frm.List()->topLevelItem(i);
    out << item->text(0) + u'/' + item->text(1);
  }
  return out;
}

struct TReadCase {
  const char* Text;
  QStringList Rows;
  const char* SortString;
};

// The dialog shows a sort text: named fields move to the top in the text's order.
TEST(SortFrm, ShowsTheDataSetsSortText) {
  const TReadCase cases[] = {
      {"RoomNo DESC", {"门牌编号/降序", "Id/", "单元/", "建筑面积/"}, "RoomNo DESC"},
      {"BuildArea ASC,UnitNo DESC",
       {"建筑面积/升序", "单元/降序", "Id/", "门牌编号/"},
       "BuildArea ASC,UnitNo DESC"},
      {"RoomNo DESC , UnitNo", {"门牌编号/降序", "单元/升序", "Id/", "建筑面积/"}, "RoomNo DESC,UnitNo ASC"},
      {"Gone DESC, unitno", {"单元/升序", "Id/", "门牌编号/", "建筑面积/"}, "UnitNo ASC"},
      {"", {"Id/", "单元/", "门牌编号/", "建筑面积/"}, ""},
  };
  for (const TReadCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TSortFrm frm(Fields);
    frm.SetSortString(QString::fromLatin1(c.Text));
    EXPECT_EQ(Rows(frm), c.Rows);
    EXPECT_EQ(frm.SortString(), QString::fromLatin1(c.SortString));
  }
  TSortFrm frm(Fields);
  frm.SetSortString("RoomNo DESC,BuildArea");
  EXPECT_EQ(frm.SortLabels(), QStringLiteral("门牌编号 降序,建筑面积 升序"));
  EXPECT_EQ(frm.windowTitle(), QStringLiteral("排序"));
}

// A double click cycles a row: none, ascending, descending, none.
TEST(SortFrm, DoubleClickCyclesTheDirection) {
  TSortFrm frm(Fields);
  frm.show();
  QTreeWidget* list = frm.List();
  const QPoint at = list->visualItemRect(list->topLevelItem(2)).center();
  QStringList seen;
  for (int i = 0; i < 3; ++i) {
    MouseDoubleClick(list->viewport(), at);
    seen << list->topLevelItem(2)->text(1);
  }
  EXPECT_EQ(seen, QStringList({"升序", "降序", ""}));
}

// "上移" and "下移" move the selected row with its direction; they are enabled away from the ends.
TEST(SortFrm, MoveButtonsKeepTheRowSelected) {
  TSortFrm frm(Fields);
  frm.SetSortString("BuildArea DESC");
  QTreeWidget* list = frm.List();
  list->setCurrentItem(list->topLevelItem(0));
  EXPECT_FALSE(frm.UpButton()->isEnabled());
  EXPECT_TRUE(frm.DownButton()->isEnabled());
  frm.DownButton()->click();
  frm.DownButton()->click();
  frm.DownButton()->click();
  EXPECT_EQ(list->currentItem()->text(0), QStringLiteral("建筑面积"));
  EXPECT_FALSE(frm.DownButton()->isEnabled());
  EXPECT_TRUE(frm.UpButton()->isEnabled());
  frm.CycleRow(0);  // Id ascending
  EXPECT_EQ(frm.SortString(), QStringLiteral("Id ASC,BuildArea DESC"));
  frm.UpButton()->click();
  EXPECT_EQ(frm.SortString(), QStringLiteral("Id ASC,BuildArea DESC"));
  EXPECT_EQ(Rows(frm), QStringList({"Id/升序", "单元/", "建筑面积/降序", "门牌编号/"}));
}

}  // namespace

namespace {

// Rows keep one height whatever they hold (a Latin caption, an empty direction, Chinese text)
// and wherever they are moved: the sort dialog and the export wizard move rows about.
TEST(SortFrm, RowsKeepTheirHeightWhenMoved) {
  TSortFrm frm(Fields);
  frm.show();
  QTreeWidget* list = frm.List();
  auto heights = [list] {
    QSet<int> out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      out.insert(list->visualItemRect(list->topLevelItem(i)).height());
    return out;
  };
  const QSet<int> before = heights();
  EXPECT_EQ(before.size(), 1) << "rows of different heights";
  frm.CycleRow(1);
  list->setCurrentItem(list->topLevelItem(1));
  frm.UpButton()->click();  // the row with "升序" becomes the first
  QTest::qWait(10);
  EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("升序"));
  EXPECT_EQ(heights(), before);
}

}  // namespace
