/*
 * Loads the fee items opened with 1 into a combo box, name shown and key as data, then chooses the
 * first one.
 */
#include "uis/tmeterpicklist.h"

#include "framework/tylcombobox.h"
#include "objs/tfareitemset.h"

void FillMeteredItems(TylComboBox* combo) {
  TFareItemSet items;
  if (items.Open(1) < 0) return;
  for (items.First(); !items.Eof(); items.Next())
    combo->addItem(items.NameFld().AsString(), items.IdFld().AsInteger());
  combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}
