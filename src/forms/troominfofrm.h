#pragma once

#include <functional>

#include "app/twinfrm.h"

class IViewList;
class QAction;
class TylCustomGrid;
class TCommunityList;
class TComboBox;
class THouseList;
class TRoomList;
class TTreeView;
class TDBGrid;
class TDBGridcx;
class TylToolBar;

// The estate register window. It has three views, each a window of its own made by its own
// creator: the rooms under the register tree ("房屋设置"), the buildings of a chosen community
// ("楼宇设置") and the communities ("房产设置"). Each window owns its list object; loading,
// saving and deleting are the list's.
class TRoomInfoFrm : public TWinFrm {
  Q_OBJECT

 public:
  enum class TView { Rooms, Houses, Communities };

  // Layout keys of the grids and report groups of the three views.
  static constexpr int RoomLayout = 1007;
  static constexpr int HouseLayout = 1004;
  static constexpr int CommunityLayout = 1003;
  static constexpr int RoomReport = 1018;
  static constexpr int HouseReport = 1017;
  static constexpr int CommunityReport = 1016;

  // Each creates and shows a new window (freed when it closes).
  static TRoomInfoFrm* OpenRooms(QWidget* parent = nullptr);
  static TRoomInfoFrm* OpenHouses(QWidget* parent = nullptr);
  static TRoomInfoFrm* OpenCommunities(QWidget* parent = nullptr);

  TView View() const { return m_view; }

  TylToolBar* ToolBar1 = nullptr;
  QAction* actAdd1 = nullptr;
  QAction* actEdit1 = nullptr;
  QAction* actDelete1 = nullptr;
  QAction* actRefresh1 = nullptr;
  QAction* actPrint1 = nullptr;
  QAction* actExport1 = nullptr;
  QAction* actClose1 = nullptr;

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

 private:
  TRoomInfoFrm(TView view, QWidget* parent);
  void BuildRooms();
  void BuildHouses();
  void BuildCommunities();
  // The toolbar buttons every view shares, in the views' order: adding, editing, deleting, the
  // view's refresh (none when refresh is empty), printing the list under its report group,
  // exporting and closing.
  void AddListButtons(IViewList& list, TylCustomGrid* grid, const QString& deleteCaption,
                      const QString& refreshCaption, const std::function<void()>& refresh, int reportGroup);

  // Rooms view: the tree's selection filters the rooms.
  void TreeChanged();
  void RefreshRooms();
  // Buildings view: the chosen community filters the buildings.
  void ApplyHouseFilter();

  TView m_view;
};
