#pragma once

#include "forms/tlistfrm.h"

class QAction;
class TCommunityList;
class TComboBox;
class THouseList;
class TRoomList;
class TTreeView;
class TDBGrid;
class TDBGridcx;
class Tmall;

// The estate register window. It has three views, each a window of its own made by its own
// creator: the rooms under the register tree ("房屋设置"), the buildings of a chosen community
// ("楼宇设置") and the communities ("房产设置"). Each window owns its list object; loading,
// saving and deleting are the list's.
class TRoomInfoFrm : public TListFrm {
  Q_OBJECT

 public:
  enum class TView { Rooms, Houses, Communities };

  // Each creates and shows a new window (freed when it closes).
  static TRoomInfoFrm* OpenRooms(QWidget* parent = nullptr);
  static TRoomInfoFrm* OpenHouses(QWidget* parent = nullptr);
  static TRoomInfoFrm* OpenCommunities(QWidget* parent = nullptr);
  static void Register(Tmall& mall);

  TView View() const { return m_view; }

  // Rooms view
  QWidget* pnlRoom1 = nullptr;
  QAction* actCommunities1 = nullptr;
  QAction* actHouses1 = nullptr;
  TTreeView* TreeView1 = nullptr;
  TDBGrid* DBGrid3 = nullptr;
  TRoomList* RoomList = nullptr;

  // Buildings view
  QWidget* pnlHouse1 = nullptr;
  TComboBox* edtCommunity21 = nullptr;
  TDBGrid* DBGrid2 = nullptr;
  THouseList* HouseList = nullptr;

  // Communities view
  QWidget* pnlCommunity1 = nullptr;
  TDBGridcx* Gridcx1 = nullptr;
  TCommunityList* CommunityList = nullptr;

  TRoomInfoFrm(TView view, QWidget* parent);

 private:
  void BuildRooms();
  void BuildHouses();
  void BuildCommunities();

  // Rooms view: rebuilds the tree, selects the same node again and reloads.
  void RefreshRooms();
  // Buildings view: the chosen community filters the buildings.
  void ApplyHouseFilter();

  TView m_view;
};
