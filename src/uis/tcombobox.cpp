/*
 * Fills and reads the lookup combo. Record families go through FillRecords, which clears the list,
 * opens a new set and adds one item per row holding both the record and its key. Choosing by key
 * goes through IntegerKey and then IndexOfKey, which scans the KeyRole data in order. Pick lists
 * and the operator list go through ReplaceItems, which keeps the shown text across the refill.
 * Changed is raised on activation, on Delete in a non-editable combo, and after a pick dialog
 * confirms a record.
 */
#include "uis/tcombobox.h"

#include <QKeyEvent>

#include "data/commatext.h"
#include "objs/tunitnoset.h"
#include "office/tpicklistset.h"
#include "uis/editdialogs.h"
#include "uis/tpickers.h"

TComboBox::TComboBox(QWidget* parent, bool editable) : TylComboBox(parent, editable) {
  // activated fires only on the user's choice, not on setCurrentIndex, so choosing an item from
  // code raises no Changed.
  connect(this, &QComboBox::activated, this, [this] { emit Changed(); });
}

void TComboBox::showPopup() {
  // Emitted before the popup opens, so a handler can refill the items the popup is about to show.
  emit DropDown();
  TylComboBox::showPopup();
}

void TComboBox::keyPressEvent(QKeyEvent* event) {
  TylComboBox::keyPressEvent(event);
  if (event->key() == Qt::Key_Delete && !isEditable()) emit Changed();
}

QVariant TComboBox::IntegerKey(const QVariant& key) {
  // Only integer types pass. A string such as "5" or a double gives null, so a key held as text
  // never selects anything.
  switch (key.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return key.isNull() ? QVariant() : QVariant(key.toInt());
    default:
      return {};
  }
}

template <class Set, class Prepare>
void TComboBox::FillRecords(Prepare prepare) {
  clear();
  Set set;
  prepare(set);
  // When Open answers 0 or less, no rows are added, and the combo is left empty with nothing
  // chosen.
  if (set.Open() > 0)
    for (set.First(); !set.Eof(); set.Next()) AddRecord(set.AsData(), set.NameFld().AsString());
  ChooseNothing();
}

template <class R, class Picker>
void TComboBox::PickRecord(Picker picker) {
  // The current key is where the picker starts. The callback always answers true after selecting
  // the record and raising Changed.
  picker(
      SelectedKey(),
      [this](const R& r) {
        SelectOrAdd(r);
        emit Changed();
        return true;
      },
      window());
}

QVariant TComboBox::SelectedKey() const {
  const int i = currentIndex();
  return i < 0 ? QVariant() : itemData(i, KeyRole);
}

int TComboBox::IndexOfKey(int key) const {
  for (int i = 0; i < count(); ++i) {
    const QVariant k = itemData(i, KeyRole);
    // The first item with a matching key wins. Items added without key data fail isValid and are
    // skipped.
    if (k.isValid() && k.toInt() == key) return i;
  }
  return -1;
}

void TComboBox::ChooseNothing() {
  setCurrentIndex(-1);
}

void TComboBox::SelectKey(const QVariant& key) {
  // Clearing first means that a non-integer or unlisted key leaves nothing chosen rather than the
  // old choice, since IndexOfKey's -1 also clears.
  setCurrentIndex(-1);
  const QVariant k = IntegerKey(key);
  if (k.isValid()) setCurrentIndex(IndexOfKey(k.toInt()));
}

// ---- record families ----------------------------------------------------------------------

void TComboBox::FillCommunity() {
  FillRecords<TCommunitySet>([](TCommunitySet&) {});
}

void TComboBox::PickCommunity() {
  PickRecord<RCommunity>(&TPickers::Community);
}

void TComboBox::FillHouse(const QVariant& communityId) {
  FillRecords<THouseSet>(
      [&](THouseSet& set) { set.Where()->SetValue(QStringLiteral("CommunityId"), IntegerKey(communityId)); });
}

void TComboBox::PickHouse() {
  PickRecord<RHouse>(&TPickers::House);
}

void TComboBox::FillRoom(const QVariant& houseId) {
  FillRecords<TRoomSet>(
      [&](TRoomSet& set) { set.Where()->SetValue(QStringLiteral("HouseId"), IntegerKey(houseId)); });
}

void TComboBox::FillFarekind() {
  FillRecords<TFarekindSet>([](TFarekindSet&) {});
}

void TComboBox::FillFareItem(int filter) {
  clear();
  TFareItemSet set;
  // Works like FillRecords, except that the filter goes to Open and each item holds LoadRecord's
  // record.
  if (set.Open(filter) > 0)
    for (set.First(); !set.Eof(); set.Next()) AddRecord(set.LoadRecord(), set.NameFld().AsString());
  ChooseNothing();
}

void TComboBox::FillShareStyle() {
  FillRecords<TShareStyleSet>([](TShareStyleSet&) {});
}

// ---- pick lists ----------------------------------------------------------------------------

void TComboBox::ReplaceItems(const QStringList& items) {
  // The text is read before clear empties it. An editable combo gets it back as its edit text; a
  // pick-only combo selects the matching item, or none when findText answers -1.
  const QString text = currentText();
  clear();
  addItems(items);
  ChooseNothing();
  if (isEditable())
    setEditText(text);
  else
    setCurrentIndex(findText(text));
}

void TComboBox::FillPickList(int key) {
  QString text;
  const bool found = TPickListSet::ReadList(key, text);
  // A list that is not found gives no items, but ReplaceItems still keeps the typed text.
  ReplaceItems(found ? SplitCommaText(text) : QStringList());
}

bool TComboBox::EditPickList(int key) {
  QStringList items;
  // The editor starts from the items now shown, not from the stored list.
  for (int i = 0; i < count(); ++i) items.append(itemText(i));
  // A cancel returns here, leaving both the combo and the stored list untouched. On OK the combo
  // is updated first, then the list is written.
  if (!TPickListEditor::Run(TPickListSet::Title(key), items, window())) return false;
  ReplaceItems(items);
  TPickListSet::WriteItems(key, items);
  return true;
}

// ---- fixed lists ---------------------------------------------------------------------------

void TComboBox::FillMonths() {
  clear();
  for (int m = 1; m <= 12; ++m) addItem(QString::number(m));
  ChooseNothing();
}

int TComboBox::Month() const {
  // With nothing chosen the index is -1, so this answers 0.
  return currentIndex() + 1;
}

void TComboBox::SetMonth(int month) {
  if (month >= 1 && month <= 12) setCurrentIndex(month - 1);
}

void TComboBox::FillCounts() {
  // Nothing is cleared here, so a second call appends "1" to "60" again.
  for (int n = 1; n <= 60; ++n) addItem(QString::number(n));
}

QVariant TComboBox::CountValue() const {
  bool ok = false;
  // Reads the text rather than the index, so a typed value counts. For example, " 12 " gives 12
  // and "abc" gives null.
  const int n = currentText().trimmed().toInt(&ok);
  return ok ? QVariant(n) : QVariant();
}

void TComboBox::FillPaidFilter() {
  clear();
  addItems({QStringLiteral("已收"), QStringLiteral("未收"), QStringLiteral("全部")});
  ChooseNothing();
}

QVariant TComboBox::PaidFilter() const {
  const QString t = currentText();
  if (t == QStringLiteral("已收")) return true;
  if (t == QStringLiteral("未收")) return false;
  return {};
}

void TComboBox::FillUnitNo(const QVariant& houseId) {
  const QVariant key = IntegerKey(houseId);
  // A non-integer key returns before clear, so the old items stay.
  if (!key.isValid()) return;
  clear();
  TUnitNoSet units;
  // A failed Open returns after clear, leaving the combo empty.
  if (units.Open(key) < 0) return;
  for (units.First(); !units.Eof(); units.Next()) addItem(units.Fields(0).AsString());
  ChooseNothing();
}

void TComboBox::FillOperators() {
  TRecordSet set;
  QStringList items;
  // A failed query lists no operators, but ReplaceItems still runs and empties the list.
  if (set.Open(QStringLiteral("select LoginId from operator where LoginId<>'sa'")) >= 0)
    for (set.First(); !set.Eof(); set.Next()) items.append(set.Fields(0).AsString());
  ReplaceItems(items);
}
