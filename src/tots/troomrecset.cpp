/*
 * Per-room collection analysis built on TStatSet's shared room query and columns; charges of rooms
 * left out by the room filter find no row and are skipped.
 */
#include "tots/troomrecset.h"

TRoomrecSet::TRoomrecSet(QObject* owner) : TRecSet(owner) {
  DeclareColumns();
}

QVector<TFieldDef> TRoomrecSet::RowColumns() const {
  return RoomColumns();
}

TStatSet::TStatement TRoomrecSet::RowStatement() {
  return RoomStatement();
}

bool TRoomrecSet::ReadRows(QVector<QVector<QVariant>>& rows) {
  return ReadRooms(rows);
}

TStatSet::TChargeRead TRoomrecSet::ChargeRead() const {
  TChargeRead read;
  read.Key = TKey::Room;
  read.Flags = true;
  read.ItemId = true;
  return read;
}
