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
  RCommunity Community() const;
  QVariant CommunityId() const;
  void SelectCommunityId(const QVariant& key);
  void SelectOrAddCommunity(const RCommunity& r);
  // A null key clears the choice; otherwise selects or adds that community.
  void SetCommunity(const QVariant& key, const QString& name);
  // The community pick dialog over all communities, starting on the current choice; the row
  // confirmed there is selected (or added) and Changed is raised.
  void PickCommunity();

  // Buildings of a community, all buildings for a null key.
  void FillHouse(const QVariant& communityId);
  RHouse House() const;
  QVariant HouseId() const;
  void SelectHouseId(const QVariant& key);
  void SelectOrAddHouse(const RHouse& r);
  void SetHouse(const QVariant& key, const QString& name);
  void PickHouse();

  // Rooms of a building (items show the door number), all rooms for a null key.
  void FillRoom(const QVariant& houseId);
  RRoom Room() const;
  QVariant RoomId() const;
  void SelectRoomId(const QVariant& key);
  void SelectOrAddRoom(const RRoom& r);
  void SetRoom(const QVariant& key, const QString& name);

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
  template <class R>
  void AddRecord(const R& r, const QString& text);
  template <class R>
  R Selected() const;
  QVariant SelectedKey() const;
  // Filling a list chooses nothing (the toolkit would choose the first item).
  void ChooseNothing();
  void SelectKey(const QVariant& key);
  int IndexOfKey(int key) const;
  void ReplaceItems(const QStringList& items);
};
