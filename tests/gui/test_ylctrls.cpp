/*
 * Tests the framework's input controls by driving them with Qt's simulated key, mouse and
 * clipboard input and checking the visible result. TylEdit is tested for its per-type key filter,
 * its length limit, its typed getters and setters with their error messages, and Enter navigation
 * with focus colours. Further tests cover TylDateTimePicker's null state through its check box,
 * TylComboBox's Delete key, TylLabel's typed helpers, TylPopupMenu's ordering, and TylListView as
 * a desktop of icons. The TDesktopView fixture shows a fresh view with five placed icons before
 * each mouse test.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>

#include "data/eylerror.h"
#include "framework/focuscolours.h"
#include "framework/ylctrls.h"

namespace {

// Typing into a numeric edit, key by key, as the user does.
TEST(TylEdit, TypedKeysInNumericFields) {
  // Type picks the filter, Keys are typed one at a time, and Expected is the text left afterwards.
  struct TCase {
    TEditType Type;
    const char* Keys;
    const char* Expected;
  };
  // Worked cases: in "1.2.3" the second point is refused, leaving "1.23"; a minus never gets into
  // a numeric field; in etInteger the point is dropped, so "0.5" gives "05"; etFree keeps every
  // key.
  const TCase cases[] = {
      {etNumber, "00", "0"},        {etNumber, "0.05", "0.05"},  {etNumber, ".", ""},
      {etNumber, "-1", "1"},        {etNumber, "1.2.3", "1.23"}, {etNumber, "12a3", "123"},
      {etNumber, "100", "100"},     {etNumber, "0.00", "0.00"},  {etNumber, "0.", "0."},
      {etInteger, "0.5", "05"},     {etInteger, "-7", "7"},      {etInteger, "12x", "12"},
      {etFree, "-a.b 0", "-a.b 0"},
  };
  for (const TCase& c : cases) {
    // Labels any failure with the typed keys, so the failing case in the table can be seen.
    SCOPED_TRACE(c.Keys);
    // A new edit for each case, so text from an earlier case cannot change what the filter allows.
    TylEdit edit(c.Type, nullptr);
    // keyClicks sends one press and release per character, so each key is checked against the text
    // typed so far.
    QTest::keyClicks(&edit, QString::fromLatin1(c.Keys));
    EXPECT_EQ(edit.text(), QString::fromLatin1(c.Expected));
  }
}

TEST(TylEdit, FilterLooksAtTheWholeText) {
  TylEdit edit(etNumber, nullptr);
  edit.setText("12.5");
  // The caret is at the start, so the new point would go before the existing one; it is still
  // refused because the text already holds a point.
  edit.setCursorPosition(0);
  QTest::keyClick(&edit, '.');
  EXPECT_EQ(edit.text(), QStringLiteral("12.5")) << "one point only, wherever the caret is";
  edit.setText("05");
  edit.setCursorPosition(2);
  QTest::keyClick(&edit, '0');
  EXPECT_EQ(edit.text(), QStringLiteral("05")) << "a leading zero without a point blocks further zeros";
  // Backspace removes the character before the caret, turning "05" into "0".
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), QStringLiteral("0"));
  QTest::keyClick(&edit, Qt::Key_Left);
  // Left puts the caret before the only character and Delete removes it, so the edit ends up
  // empty.
  QTest::keyClick(&edit, Qt::Key_Delete);
  EXPECT_TRUE(edit.text().isEmpty()) << "editing keys are never filtered";
}

// A length limit cuts what is typed or pasted on character boundaries: a character outside the
// basic plane (two UTF-16 units) that does not fit is refused whole, never left half in the
// text; NUL characters never reach it. Typed text arrives as one key event per character, as
// an input method sends it; pasted text through insert, which is what paste does.
TEST(TylEdit, LengthLimitKeepsCharactersWholeAndDropsNul) {
  const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // U+1F600, two UTF-16 units
  const QString tree = QString::fromUtf8("\xF0\xA0\x80\x80");   // U+20000, a CJK character
  struct TCase {
    const char* Name;
    int MaxLength;
    QString Start;
    int Cursor;  // -1: at the end
    bool Typed;
    QString Input;
    QString Expected;
  };
  // Worked limits: at 3 units, "ab" leaves one unit, so the two-unit smile is refused whole; at 5
  // units, two trees use 4 units and a third would need 6; at 4 units, "b" inserted at position 1
  // makes "abc", and the smile would bring it to 5.
  const TCase cases[] = {
      {"typed, one unit left", 3, "ab", -1, true, smile, "ab"},
      {"typed, two units left", 4, "ab", -1, true, smile, "ab" + smile},
      {"typed NUL", 4, "ab", -1, true, QString(QChar(0)), "ab"},
      {"pasted across the limit", 3, "", -1, false, "ab" + smile, "ab"},
      {"pasted pair after pair", 5, "", -1, false, tree + tree + tree, tree + tree},
      {"pasted with NUL", 10, "", -1, false, QString("a") + QChar(0) + "b" + QChar(0), "ab"},
      {"pasted into the middle", 4, "ac", 1, false, QString("b") + smile, "abc"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TylEdit edit;
    edit.setMaxLength(c.MaxLength);
    edit.setText(c.Start);
    // A Cursor of -1 becomes the length of the start text.
    edit.setCursorPosition(c.Cursor < 0 ? int(c.Start.size()) : c.Cursor);
    if (c.Typed) {
      // One KeyPress with Key_unknown carries the whole input as its text, so a surrogate pair
      // arrives in a single event.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.Input);
      QApplication::sendEvent(&edit, &press);
    } else {
      edit.insert(c.Input);
    }
    EXPECT_EQ(edit.text(), c.Expected);
    // Checks that no high surrogate is left without a low surrogate after it, whatever the
    // expected text says.
    for (qsizetype i = 0; i < edit.text().size(); ++i) {
      const QChar ch = edit.text().at(i);
      EXPECT_FALSE(ch.isHighSurrogate() &&
                   (i + 1 == edit.text().size() || !edit.text().at(i + 1).isLowSurrogate()))
          << "half a character at " << i;
    }
  }
}

// The editor's own paste takes the clipboard's text through the same rule.
TEST(TylEdit, PasteFromTheClipboardIsCutOnCharacterBoundaries) {
  const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
  TylEdit edit;
  edit.setMaxLength(6);  // the limit cuts first, counting the NUL; then the NUL goes
  // Eight UTF-16 units: "12", NUL, "3" and two smiles. Cutting at 6 leaves "12", NUL, "3" and one
  // smile; removing the NUL then gives "123" and a smile.
  QGuiApplication::clipboard()->setText(QString("12") + QChar(0) + "3" + smile + smile);
  // Skipped where the clipboard did not keep the text, since the paste would then have nothing to
  // check.
  if (QGuiApplication::clipboard()->text().isEmpty()) GTEST_SKIP() << "no clipboard on this platform";
  edit.paste();
  EXPECT_EQ(edit.text(), "123" + smile);
}

TEST(TylEdit, TypedValuesAndTheirErrors) {
  TylEdit edit(etNumber, nullptr);
  // Empty text reads as zero for the numeric getters and as invalid or null for the date and
  // variant getters.
  EXPECT_EQ(edit.AsDouble(), 0);
  EXPECT_EQ(edit.AsInteger(), 0);
  EXPECT_FALSE(edit.AsDate().isValid());
  EXPECT_TRUE(edit.AsVariant().isNull());

  // Writing zero leaves the text empty, so zero and blank look the same in the field.
  edit.SetAsDouble(0);
  EXPECT_TRUE(edit.text().isEmpty());
  edit.SetAsDouble(1234.5678);
  EXPECT_EQ(edit.text(), QStringLiteral("1234.5678"));
  EXPECT_DOUBLE_EQ(edit.AsDouble(), 1234.5678);
  // The sum is 0.30000000000000004, which rounds to "0.3" at fifteen significant digits.
  edit.SetAsDouble(0.1 + 0.2);
  EXPECT_EQ(edit.text(), QStringLiteral("0.3")) << "15 significant digits";
  edit.SetAsInteger(0);
  EXPECT_TRUE(edit.text().isEmpty());
  edit.SetAsInteger(42);
  // In an etNumber edit AsVariant returns a double, even after SetAsInteger.
  EXPECT_EQ(edit.AsVariant(), QVariant(42.0));

  struct TCase {
    const char* Text;
    int Which;  // 0 number, 1 integer, 2 date, 3 date-time
    const char* Error;
  };
  // Which picks the getter to call; Error is the exact message the EYlError must carry. "1,5"
  // fails because a comma is not accepted as the decimal point.
  const TCase bad[] = {
      {"1,5", 0, "\"1,5\" 不是有效的数字."},   {"abc", 1, "\"abc\" 不是有效的整数."},
      {"1.5", 1, "\"1.5\" 不是有效的整数."},   {"2024-13-01", 2, "\"2024-13-01\" 不是有效的日期."},
      {"昨天", 3, "\"昨天\" 不是有效的日期."},
  };
  for (const TCase& c : bad) {
    edit.setText(QString::fromUtf8(c.Text));
    // A getter that returns without throwing fails the case.
    try {
      switch (c.Which) {
        case 0:
          edit.AsDouble();
          break;
        case 1:
          edit.AsInteger();
          break;
        case 2:
          edit.AsDate();
          break;
        default:
          edit.AsDateTime();
      }
      ADD_FAILURE() << c.Text << " was read";
    } catch (const EYlError& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.Error));
    }
  }

  edit.SetAsDate(QDate(2013, 3, 22));
  EXPECT_EQ(edit.text(), QStringLiteral("2013-03-22"));
  EXPECT_EQ(edit.AsDate(), QDate(2013, 3, 22));
  // AsDate also accepts a month and day that are not padded with zeros.
  edit.setText("2013-3-5");
  EXPECT_EQ(edit.AsDate(), QDate(2013, 3, 5));
  edit.SetAsDateTime(QDateTime(QDate(2013, 3, 22), QTime(8, 5, 9)));
  EXPECT_EQ(edit.text(), QStringLiteral("2013-03-22 08:05:09"));
  EXPECT_EQ(edit.AsDateTime(), QDateTime(QDate(2013, 3, 22), QTime(8, 5, 9)));
  // An invalid date writes empty text.
  edit.SetAsDate(QDate());
  EXPECT_TRUE(edit.text().isEmpty());

  // An etFree edit returns its text as a string variant.
  TylEdit free(etFree, nullptr);
  free.setText("A-1");
  EXPECT_EQ(free.AsVariant(), QVariant(QStringLiteral("A-1")));
  free.SetAsVariant(QVariant());
  EXPECT_TRUE(free.text().isEmpty());
  EXPECT_TRUE(free.AsVariant().isNull());
}

TEST(TylEdit, EnterMovesToTheNextFieldAndFocusColours) {
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* a = new TylEdit(etFree, &form);
  auto* b = new TylEdit(etFree, &form);
  auto* c = new TylEdit(etFree, &form);
  // The read-only third field checks the colour used for a focused read-only edit.
  c->setReadOnly(true);
  layout->addWidget(a);
  layout->addWidget(b);
  layout->addWidget(c);
  form.show();
  form.activateWindow();
  // Focus and focus colours need the window to be active first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  // b's colour is taken before it ever has focus; this is what a should return to after losing
  // focus.
  const QColor before = FocusColours::Background(b);
  a->setFocus();
  EXPECT_EQ(FocusColours::Background(a), FocusColours::Aqua);
  QTest::keyClick(a, Qt::Key_Return);
  EXPECT_TRUE(b->hasFocus());
  EXPECT_EQ(FocusColours::Background(a), before) << "back to the colour it had";
  QTest::keyClick(b, Qt::Key_Return);
  EXPECT_TRUE(c->hasFocus());
  // A read-only field takes the ReadOnly colour on focus, not Aqua.
  EXPECT_EQ(FocusColours::Background(c), FocusColours::ReadOnly);
  // Shift with Return moves focus back to the previous field.
  QTest::keyClick(c, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_TRUE(b->hasFocus());
}

TEST(TylDateTimePicker, NullThroughTheCheckBox) {
  // true gives the picker a check box, and the box is what makes the value null.
  TylDateTimePicker picker(nullptr, true, TylDateTimePicker::dtkDateTime);
  EXPECT_FALSE(picker.Checked()) << "starts unchecked";
  EXPECT_EQ(picker.Editor()->date(), QDate::currentDate()) << "on the current date";
  EXPECT_FALSE(picker.AsDate().isValid());
  EXPECT_FALSE(picker.AsTime().isValid());
  EXPECT_FALSE(picker.AsDateTime().isValid());

  const QDateTime when(QDate(2012, 12, 31), QTime(23, 59, 58));
  picker.SetAsDateTime(when);
  EXPECT_FALSE(picker.Checked()) << "writing a date leaves the box as it was";
  EXPECT_FALSE(picker.AsDateTime().isValid());
  picker.CheckBox()->click();
  EXPECT_EQ(picker.AsDateTime(), when);
  EXPECT_EQ(picker.AsDate(), QDate(2012, 12, 31));
  EXPECT_EQ(picker.AsTime(), QTime(23, 59, 58));

  // A null date unchecks the box and puts the editor back on the current date.
  picker.SetAsDate(QDate());
  EXPECT_FALSE(picker.Checked()) << "null unchecks";
  EXPECT_FALSE(picker.AsDate().isValid());
  EXPECT_EQ(picker.Editor()->date(), QDate::currentDate());

  picker.SetChecked(true);
  // A null time also unchecks the box.
  picker.SetAsTime(QTime());
  EXPECT_FALSE(picker.Checked());
  picker.SetChecked(true);
  // After Reset the picker reads null even though it was checked.
  picker.Reset();
  EXPECT_FALSE(picker.AsDateTime().isValid());
}

TEST(TylDateTimePicker, WithoutCheckBoxNullIsNow) {
  // With no check box the picker reads as checked, so it always yields a date.
  TylDateTimePicker picker(nullptr, false, TylDateTimePicker::dtkDate);
  EXPECT_TRUE(picker.Checked());
  EXPECT_EQ(picker.AsDate(), QDate::currentDate());
  picker.SetAsDate(QDate(2000, 1, 2));
  EXPECT_EQ(picker.AsDate(), QDate(2000, 1, 2));
  picker.SetAsDate(QDate());
  EXPECT_EQ(picker.AsDate(), QDate::currentDate()) << "null shows the current date";
  // A null time still reads back as a valid time.
  picker.SetAsTime(QTime());
  EXPECT_TRUE(picker.AsTime().isValid());
}

TEST(TylComboBox, DeleteClearsAPickOnlyList) {
  TylComboBox combo;
  combo.addItems({"甲", "乙"});
  combo.setCurrentIndex(1);
  int changes = 0;
  // Counting the signal shows that Delete changes the index exactly once.
  QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { ++changes; });
  QTest::keyClick(&combo, Qt::Key_Delete);
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_EQ(changes, 1);

  // true makes the combo editable; there Delete edits the text and the current index stays.
  TylComboBox editable(nullptr, true);
  EXPECT_EQ(editable.completer(), nullptr) << "no automatic completion";
  editable.addItems({"甲", "乙"});
  editable.setCurrentIndex(0);
  QTest::keyClick(&editable, Qt::Key_Delete);
  EXPECT_EQ(editable.currentIndex(), 0);
}

TEST(TylLabel, TypedHelpers) {
  TylLabel label;
  EXPECT_TRUE(label.AsDate().isNull());
  label.SetAsDate(QDate(2013, 3, 22));
  EXPECT_EQ(label.text(), QStringLiteral("2013-03-22"));
  // AsDate returns a QVariant, which holds the date once the text parses as one.
  EXPECT_EQ(label.AsDate(), QVariant(QDate(2013, 3, 22)));
  label.SetAsNumber(12.5);
  EXPECT_EQ(label.AsNumber(), QVariant(12.5));
  // After a number is written, the text is no longer a date, so AsDate is null.
  EXPECT_TRUE(label.AsDate().isNull());
  label.SetAsNumber(QVariant());
  EXPECT_TRUE(label.text().isEmpty());
  EXPECT_TRUE(label.AsNumber().isNull());
}

TEST(TylPopupMenu, ItemsSeparatorsAndClearing) {
  TylPopupMenu menu;
  int hits = 0;
  menu.AddItem("顶对齐", false, [&] { ++hits; });
  menu.AddItem("-");
  QAction* first = menu.AddItem("打开", true, [&] { hits += 10; });
  menu.AddSeparator(1);
  // Trace: the first item, then "-" as a separator, then "打开" put first because of true, then a
  // separator at index 1. This gives 打开, separator, 顶对齐, separator. Triggering index 2 adds 1 and
  // first adds 10, so hits is 11.
  ASSERT_EQ(menu.actions().size(), 4);
  EXPECT_EQ(menu.actions().at(0), first);
  EXPECT_TRUE(menu.actions().at(1)->isSeparator());
  EXPECT_TRUE(menu.actions().at(3)->isSeparator());
  menu.actions().at(2)->trigger();
  first->trigger();
  EXPECT_EQ(hits, 11);
  // An item added without a command is disabled.
  EXPECT_FALSE(menu.AddItem("设置我的桌面")->isEnabled()) << "an item without a command";
  menu.ClearItems();
  EXPECT_TRUE(menu.actions().isEmpty());
}

// A desktop of icons shown on screen, for mouse tests.
class TDesktopView : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each icon i is placed at (20 + 110i, 30 + 10i), so icon 1 sits at (130, 40) and icon 4 at
    // (460, 70).
    m_view.resize(700, 400);
    m_view.SetIconMoving(true);
    for (int i = 0; i < 5; ++i) {
      auto* a = new QAction(QStringLiteral("功能%1").arg(i), &m_view);
      a->setObjectName(QStringLiteral("Action%1").arg(i));
      // Each AddAction adds one item, so item(i) belongs to action i.
      m_view.AddAction(a);
      m_view.SetItemPosition(m_view.item(i), QPoint(20 + i * 110, 30 + i * 10));
    }
    m_view.show();
    // Mouse positions only map to icons once the view is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
  }
  // The centre of icon i in viewport coordinates, which is where the mouse events are sent.
  QPoint Centre(int i) { return m_view.visualItemRect(m_view.item(i)).center(); }

  TylListView m_view;
};

TEST_F(TDesktopView, DraggingThreeSelectedIconsMovesAllByTheSameOffset) {
  QList<QPoint> before;
  for (int i = 0; i < 5; ++i) before.append(m_view.ItemPosition(m_view.item(i)));
  for (int i : {0, 2, 3}) m_view.item(i)->setSelected(true);
  int moves = 0;
  QObject::connect(&m_view, &TylListView::ItemsMoved, [&] { ++moves; });

  QWidget* vp = m_view.viewport();
  const QPoint start = Centre(2);
  // Pressing on icon 2, which is selected, and moving first by a small step and then to (40, 70)
  // drags all three selected icons by the final offset. ItemsMoved is emitted once, on release.
  QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, start);
  QTest::mouseMove(vp, start + QPoint(10, 10));
  QTest::mouseMove(vp, start + QPoint(40, 70));
  QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, start + QPoint(40, 70));

  EXPECT_EQ(moves, 1);
  for (int i = 0; i < 5; ++i) {
    const QPoint expected = (i == 0 || i == 2 || i == 3) ? before[i] + QPoint(40, 70) : before[i];
    EXPECT_EQ(m_view.ItemPosition(m_view.item(i)), expected) << i;
  }
  EXPECT_EQ(m_view.selectedItems().size(), 3) << "the icons stay selected";

  // A click on one of them without moving selects it alone and moves nothing.
  const QPoint at = Centre(3);
  // A press and release at one spot is a click, not a drag.
  QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(m_view.selectedItems(), QList<QListWidgetItem*>{m_view.item(3)});
  EXPECT_EQ(m_view.ItemPosition(m_view.item(3)), before[3] + QPoint(40, 70));
}

TEST_F(TDesktopView, PositionsSurviveAResizeAndMovingStopsAtTheEdges) {
  m_view.resize(300, 300);
  // Lets the resize events run before positions are read.
  QTest::qWait(20);
  // 20 + 4 × 110 = 460 and 30 + 4 × 10 = 70: the icon keeps its place even though it is now
  // outside the smaller view.
  EXPECT_EQ(m_view.ItemPosition(m_view.item(4)), QPoint(460, 70));
  EXPECT_EQ(m_view.visualItemRect(m_view.item(4)).topLeft(), QPoint(460, 70)) << "drawn where it was placed";
  m_view.item(1)->setSelected(true);
  // Icon 1 at (130, 40) moved by (-500, -500) is held at the top-left edge, (0, 0).
  m_view.MoveSelectedBy(QPoint(-500, -500));
  EXPECT_EQ(m_view.ItemPosition(m_view.item(1)), QPoint(0, 0));
}

TEST_F(TDesktopView, AlignOnlyWithTwoOrMoreSelected) {
  m_view.item(1)->setSelected(true);
  m_view.AlignSelectedTop();
  m_view.AlignSelectedLeft();
  EXPECT_EQ(m_view.ItemPosition(m_view.item(1)), QPoint(130, 40)) << "one icon: nothing happens";

  m_view.item(3)->setSelected(true);
  m_view.item(4)->setSelected(true);
  // The focus on the third icon does not matter: the first selected one in list order leads.
  const QPoint third = m_view.ItemPosition(m_view.item(3));
  // NoUpdate makes icon 3 current without changing the selection.
  m_view.setCurrentItem(m_view.item(3), QItemSelectionModel::NoUpdate);
  m_view.AlignSelectedTop();
  // Icon 1 comes first in list order, so its y of 40, and later its x of 130, is used for all
  // three.
  for (int i : {1, 3, 4}) EXPECT_EQ(m_view.ItemPosition(m_view.item(i)).y(), 40) << i;
  EXPECT_EQ(m_view.ItemPosition(m_view.item(3)).x(), third.x()) << "aligning the top keeps the left";
  m_view.AlignSelectedLeft();
  for (int i : {1, 3, 4}) EXPECT_EQ(m_view.ItemPosition(m_view.item(i)).x(), 130) << i;
  EXPECT_EQ(m_view.ItemPosition(m_view.item(0)), QPoint(20, 30)) << "unselected icons stay";
}

TEST_F(TDesktopView, ItemsFollowTheirAction) {
  // Found by the object name set in SetUp.
  auto* a = m_view.findChild<QAction*>("Action2");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(TylListView::ActionName(m_view.item(2)), QStringLiteral("Action2"));
  EXPECT_EQ(m_view.FindAction("Action2"), m_view.item(2));
  // Renaming the action renames its icon.
  a->setText("新名字");
  EXPECT_EQ(m_view.item(2)->text(), QStringLiteral("新名字"));
  a->setEnabled(false);
  // Disabling the action leaves the icon selectable.
  EXPECT_TRUE(m_view.item(2)->flags() & Qt::ItemIsSelectable) << "still selectable and movable";
}

}  // namespace
