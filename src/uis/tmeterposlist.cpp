/*
 * Carries out the commands of the room and public reading lists. Both save through StoreReading
 * and then patch the saved reading into their own rows. Edits and deletes first check payment,
 * room readings with IsUnpaid and public ones with SharesUnpaid, and show the paid warning instead
 * when that check fails. A delete refused afterwards with EReadingPaid also ends in the warning.
 */
#include "uis/tmeterposlist.h"

#include "data/listpatch.h"
#include "data/messageservice.h"
#include "framework/printreport.h"
#include "framework/screenkeys.h"
#include "uis/editdialogs.h"

namespace {

const QString DeleteQuestion = QStringLiteral("\r\n确定要删除该抄表记录吗?\t");

}  // namespace

void ShowPaidWarning(const QString& text) {
  Messages().Ask(text, IMessageService::TIcon::Warning, IMessageService::TButtons::Ok);
}

bool StoreReading(RMeterpos& r) {
  try {
    // Only EReadingPaid is caught here; any other exception passes on to the caller.
    return TMeterposSet::SaveDocument(r);
  } catch (const EReadingPaid& e) {
    ShowPaidWarning(e.Message());
    return false;
  }
}

bool TMeterposList::Store(RMeterpos& r) {
  if (!StoreReading(r)) return false;
  // The row with this Id is patched in place rather than the list being reloaded.
  PatchListRow(*this, QStringLiteral("Id"), r.Id, [&] { WriteRow(r); });
  return true;
}

void TMeterposList::Add() {
  TNewRoomReadings::Run([this](RMeterpos& r) { return Store(r); }, DialogParent(), true);
}

void TMeterposList::Edit() {
  if (!Active() || IsEmpty()) return;
  // A paid room reading does not open at all.
  if (!IsUnpaid(IdFld().AsInteger())) {
    ShowPaidWarning(EReadingPaid::OnChange().Message());
    return;
  }
  TEditRoomReading::Run(
      ReadRow(), [this](RMeterpos& r) { return Store(r); }, DialogParent());
}

void TMeterposList::Delete() {
  if (!Active() || IsEmpty()) return;
  const int id = IdFld().AsInteger();
  if (!IsUnpaid(id)) {
    ShowPaidWarning(EReadingPaid::OnDelete().Message());
    return;
  }
  if (!ConfirmWarning(DeleteQuestion)) return;
  try {
    // The set's own Delete runs only when DeleteRecord reports success.
    if (DeleteRecord(id)) TMeterposSet::Delete();
  } catch (const EReadingPaid& e) {
    ShowPaidWarning(e.Message());
  }
}

void TMeterposList::Print() {
  PrintReport({this, Where()}, ReportGroup::ReadingQuery, DialogParent());
}

bool TMeterpospubList::Store(RMeterpos& r) {
  if (!StoreReading(r)) return false;
  PatchListRow(*this, QStringLiteral("Id"), r.Id, [&] { WriteRow(r); });
  return true;
}

void TMeterpospubList::Add() {
  TNewPublicReadings::Run([this](RMeterpos& r) { return Store(r); }, DialogParent(), true);
}

void TMeterpospubList::Edit() {
  if (!Active() || IsEmpty()) return;
  const int id = IdFld().AsInteger();
  const bool editable = SharesUnpaid(id);
  // Unlike a room reading, a paid public reading still opens after the warning, with editable
  // false.
  if (!editable) ShowPaidWarning(EReadingPaid::OnChange().Message());
  RMeterpos r;
  // The reading is loaded by id rather than taken from the row, so the dialog gets the stored
  // document with its shares.
  if (LoadDocument(id, r))
    TEditPublicReading::Run(
        r, editable, [this](RMeterpos& x) { return Store(x); }, DialogParent());
}

void TMeterpospubList::Delete() {
  if (!Active() || IsEmpty()) return;
  const int id = IdFld().AsInteger();
  if (!SharesUnpaid(id)) {
    ShowPaidWarning(EReadingPaid::OnDelete().Message());
    return;
  }
  if (!ConfirmWarning(DeleteQuestion)) return;
  try {
    if (DeleteWithShares(id)) TMeterpospubSet::Delete();
  } catch (const EReadingPaid& e) {
    ShowPaidWarning(e.Message());
  }
}

void TMeterpospubList::Print() {
  PrintReport({this, Where()}, ReportGroup::PublicReadingQuery, DialogParent());
}
