#include "uis/tmeterpicklist.h"

#include "framework/screenkeys.h"
#include "framework/tylcombobox.h"
#include "objs/tfareitemset.h"
#include "uis/tpickerfrm.h"

bool TMeterPickList::Execute(TMeterPickList& list, QWidget* parent) {
  return TPickerFrm::Execute(list, false, GridLayout::MeterPick, parent);
}

void FillMeteredItems(TylComboBox* combo) {
  TFareItemSet items;
  if (items.Open(1) < 0) return;
  for (items.First(); !items.Eof(); items.Next())
    combo->addItem(items.NameFld().AsString(), items.IdFld().AsInteger());
  combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}
