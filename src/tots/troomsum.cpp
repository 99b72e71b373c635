/*
 * Per-room fee summary whose columns, query and rows all come from TStatSet's shared room helpers.
 */
#include "tots/troomsum.h"

TRoomSum::TRoomSum(QObject* owner) : TFareSum(owner) {
  DeclareColumns();
}

QVector<TFieldDef> TRoomSum::RowColumns() const {
  return RoomColumns();
}

TStatSet::TStatement TRoomSum::RowStatement() {
  return RoomStatement();
}

bool TRoomSum::ReadRows(QVector<QVector<QVariant>>& rows) {
  return ReadRooms(rows);
}
