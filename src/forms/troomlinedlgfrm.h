#pragma once

#include <QFormLayout>
#include <QHBoxLayout>
#include <QToolButton>

#include "framework/commandguard.h"
#include "framework/tlayoutkit.h"
#include "framework/trecorddlgfrm.h"
#include "framework/tyldatetimepicker.h"
#include "framework/tylmemo.h"
#include "objs/roomtext.h"
#include "uis/tcombobox.h"

// The dialog of a record that belongs to a room (an owner, a resident): the room's door number,
// layout, orientation and area shown read only at the top of the form, the record's own inputs
// below them (added by the dialog to Form()). Self is the dialog itself (see TRecordDlgFrm).
template <class R, class Self>
class TRoomLineDlgFrm : public TRecordDlgFrm<R, Self> {
 public:
  explicit TRoomLineDlgFrm(QWidget* parent = nullptr) : TRecordDlgFrm<R, Self>(parent) {
    QWidget* body = this->Body();
    m_form = new QFormLayout(body);
    txtRoomNo1 = InfoLabel(body, QStringLiteral("txtRoomNo1"));
    txtRoomtype1 = InfoLabel(body, QStringLiteral("txtRoomtype1"));
    txtOrientation1 = InfoLabel(body, QStringLiteral("txtOrientation1"));
    txtBuildArea1 = InfoLabel(body, QStringLiteral("txtBuildArea1"));
    m_form->addRow(QStringLiteral("房屋编号:"), txtRoomNo1);
    m_form->addRow(QStringLiteral("房间户型:"), txtRoomtype1);
    m_form->addRow(QStringLiteral("朝向:"), txtOrientation1);
    m_form->addRow(QStringLiteral("建筑面积:"), txtBuildArea1);
    this->Bind(txtRoomNo1,
               [](const R& r) { return RoomTitle(r.CommunityName, r.HouseName, r.UnitNo, r.RoomNo); });
    this->Bind(txtRoomtype1, [](const R& r) { return r.Roomtype; });
    this->Bind(txtOrientation1, [](const R& r) { return r.Orientation; });
    this->Bind(txtBuildArea1, [](const R& r) { return AreaText(r.BuildArea); });
  }

  QLabel* txtRoomNo1;
  QLabel* txtRoomtype1;
  QLabel* txtOrientation1;
  QLabel* txtBuildArea1;

 protected:
  QFormLayout* Form() const { return m_form; }

  // A text input of at most 50 characters (every text column of these tables).
  TylEdit* Text50(const QString& name) { return TextInput(this->Body(), name, 50); }
  TylDateTimePicker* DateInput(const QString& name) {
    auto* d = new TylDateTimePicker(this->Body(), true, TylDateTimePicker::dtkDate);
    d->setObjectName(name);
    return d;
  }
  // An editable combo over a pick list with its "..." button, which edits the list; the row to
  // put in the form.
  QHBoxLayout* PickListRow(const QString& name, int listKey, TComboBox*& combo, QToolButton*& button) {
    QWidget* body = this->Body();
    combo = new TComboBox(body, true);
    combo->setObjectName(name);
    button = MoreButton(body, QStringLiteral("btn") + name.mid(3));
    combo->FillPickList(listKey);
    TComboBox* c = combo;
    QObject::connect(button, &QToolButton::clicked, c, Guarded([c, listKey] { c->EditPickList(listKey); }));
    return WithButton(combo, button);
  }
  TylMemo* MemoInput(const QString& name) {
    auto* m = new TylMemo(this->Body());
    m->setObjectName(name);
    m->setTabChangesFocus(true);
    m->setFixedHeight(72);
    return m;
  }

 private:
  QFormLayout* m_form;
};
