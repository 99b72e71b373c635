#pragma once

#include <QMetaType>
#include <QVariant>

#include "framework/tylcombobox.h"
#include "objs/tcommunityset.h"
#include "objs/thouseset.h"
#include "objs/troomset.h"

Q_DECLARE_METATYPE(RCommunity)
Q_DECLARE_METATYPE(RHouse)
Q_DECLARE_METATYPE(RRoom)

// The lookup combo box of every screen. One family of members per kind of content:
//  - record lookups (communities, buildings, rooms): each item shows the record's name and holds
//    a copy of the record, freed when the combo is refilled; the choice reads as a record or a
//    key and is set by key, by record (added when missing) or by key and name;
//  - pick lists (table options): filled from a list's comma text, edited with the list editor;
//  - fixed lists: months, counts, the paid filter, unit numbers, operators.
// An editable combo's own text is independent of its items: a pick-list combo shows and returns
// whatever the user typed or chose.
class TComboBox : public TylComboBox {
  Q_OBJECT

 public:
  explicit TComboBox(QWidget* parent = nullptr, bool editable = false);

  // Communities: all of them, in key order.
  void FillCommunity();
  RCommunity Community() const { return Selected<RCommunity>(); }
  QVariant CommunityId() const { return SelectedKey(); }
  void SelectCommunityId(const QVariant& key) { SelectKey(key); }
  void SelectOrAddCommunity(const RCommunity& r) { SelectOrAdd(r); }
  // A null key clears the choice; otherwise selects or adds that community.
  void SetCommunity(const QVariant& key, const QString& name) { SetRecord<RCommunity>(key, name); }
  // The community pick dialog over all communities, starting on the current choice; the row
  // confirmed there is selected (or added) and Changed is raised.
  void PickCommunity();

  // Buildings of a community, all buildings for a null key.
  void FillHouse(const QVariant& communityId);
  RHouse House() const { return Selected<RHouse>(); }
  QVariant HouseId() const { return SelectedKey(); }
  void SelectHouseId(const QVariant& key) { SelectKey(key); }
  void SelectOrAddHouse(const RHouse& r) { SelectOrAdd(r); }
  void SetHouse(const QVariant& key, const QString& name) { SetRecord<RHouse>(key, name); }
  void PickHouse();

  // Rooms of a building (items show the door number), all rooms for a null key.
  void FillRoom(const QVariant& houseId);
  RRoom Room() const { return Selected<RRoom>(); }
  QVariant RoomId() const { return SelectedKey(); }
  void SelectRoomId(const QVariant& key) { SelectKey(key); }
  void SelectOrAddRoom(const RRoom& r) { SelectOrAdd(r); }
  void SetRoom(const QVariant& key, const QString& name) { SetRecord<RRoom>(key, name); }

  // Pick lists: the items of list key (none when it was never written); the text stays.
  void FillPickList(int key);
  // Runs the list editor under the list's title over the items; on OK the items are the edited
  // lines and are written under key. False when cancelled.
  bool EditPickList(int key);

  // "1" to "12"; Month() is the chosen position plus one (0 when none); SetMonth chooses months
  // 1 to 12 and ignores anything else.
  void FillMonths();
  int Month() const;
  void SetMonth(int month);
  // Appends "1" to "60"; CountValue() is the text as a whole number, null when it is none.
  void FillCounts();
  QVariant CountValue() const;
  // "已收", "未收", "全部": true, false, null (also null when nothing is chosen).
  void FillPaidFilter();
  QVariant PaidFilter() const;
  // The distinct unit numbers of a building; nothing happens unless the key is an integer.
  void FillUnitNo(const QVariant& houseId);
  // The login names of the operators (the super user is not listed).
  void FillOperators();

  // The key as a lookup takes it: an integer, or null for anything else.
  static QVariant IntegerKey(const QVariant& key);

 signals:
  // The user chose an item, or a pick dialog chose one.
  void Changed();
  // The list is about to drop down (screens refill dependent lists here).
  void DropDown();

 protected:
  void showPopup() override;
  // Delete on a pick-only list clears the choice, which is a change like any other.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  static constexpr int RecordRole = Qt::UserRole;
  static constexpr int KeyRole = Qt::UserRole + 1;

  // The members of one record family (a record type R with Id and Name, listed by a record set
  // with AsData and NameFld). Each item shows the name and holds a copy of the record.
  template <class R>
  void AddRecord(const R& r, const QString& text);
  // Refills the list from a new set, which prepare may filter before it is opened.
  template <class Set, class Prepare>
  void FillRecords(Prepare prepare);
  template <class R>
  R Selected() const;
  template <class R>
  void SelectOrAdd(const R& r);
  template <class R>
  void SetRecord(const QVariant& key, const QString& name);
  // Runs a pick entry point of TPickers starting on the current choice; the record picked is
  // selected (or added) and Changed is raised.
  template <class R, class Picker>
  void PickRecord(Picker picker);

  QVariant SelectedKey() const;
  // Filling a list chooses nothing (the toolkit would choose the first item).
  void ChooseNothing();
  void SelectKey(const QVariant& key);
  int IndexOfKey(int key) const;
  void ReplaceItems(const QStringList& items);
};

template <class R>
inline void TComboBox::AddRecord(const R& r, const QString& text) {
  addItem(text);
  const int i = count() - 1;
  setItemData(i, QVariant::fromValue(r), RecordRole);
  setItemData(i, r.Id, KeyRole);
}

template <class R>
inline R TComboBox::Selected() const {
  const int i = currentIndex();
  return i < 0 ? R() : itemData(i, RecordRole).value<R>();
}

template <class R>
inline void TComboBox::SelectOrAdd(const R& r) {
  int i = IndexOfKey(r.Id);
  if (i < 0) {
    AddRecord(r, r.Name);
    i = count() - 1;
  }
  setCurrentIndex(i);
}

template <class R>
inline void TComboBox::SetRecord(const QVariant& key, const QString& name) {
  const QVariant k = IntegerKey(key);
  if (!k.isValid()) {
    setCurrentIndex(-1);
    return;
  }
  R r;
  r.Id = k.toInt();
  r.Name = name;
  SelectOrAdd(r);
}
