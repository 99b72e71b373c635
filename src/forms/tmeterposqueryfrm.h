#pragma once

#include "forms/tlistfrm.h"

class QLabel;
class QPushButton;
class TComboBox;
class TDBGrid;
class TMeterposList;
class TMeterpospubList;
class TMeterposWhere;
class TylComboBox;
class TylDateTimePicker;
class TylEdit;
class Tmall;

// The reading queries: "抄表查询" over room readings and "公摊抄表查询" over public readings. The
// filter inputs sit above the list; the list stays closed until "查找".
class TMeterposQueryFrm : public TListFrm {
  Q_OBJECT

 public:
  TMeterposQueryFrm(bool isPublic, QWidget* parent = nullptr);
  static TMeterposQueryFrm* Open(bool isPublic, QWidget* parent = nullptr);
  static void Register(Tmall& mall);

  bool IsPublic() const { return m_public; }
  // Resets the filter object, copies every input into it (empty inputs give null) and opens.
  void Find();
  // Empties every input.
  void Clear();

  QWidget* pnlPrivate1 = nullptr;
  QWidget* pnlPub1 = nullptr;
  TylDateTimePicker* edtBilldate1;
  TylDateTimePicker* edtBilldate2;
  TylComboBox* edtItem1;
  TComboBox* edtCommunity1;
  TComboBox* edtHouse1;
  TylEdit* edtRoomkey1 = nullptr;
  TComboBox* edtReadman1;
  TylEdit* edtMeterCode1;
  TylEdit* edtUsepos1;
  TylEdit* edtUsepos2;
  QPushButton* btnFind1;
  QPushButton* btnClear1;
  QLabel* lblFooter1 = nullptr;
  TDBGrid* DBGrid1 = nullptr;
  TDBGrid* DBGrid2 = nullptr;
  TMeterposList* PosList = nullptr;
  TMeterpospubList* PubList = nullptr;

 private:
  TMeterposWhere* Where();
  int OpenList();

  bool m_public;
  QVariant m_housesOf;
};
