#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include "data/eylerror.h"
#include "data/tmoney.h"

// One room's part of a public reading (公表分摊). The room's names and areas are read from the
// room for the screen and the allocation; only the room key and the two parts are stored.
struct RMeterposhare {
  int Id = 0;  // below 1: not stored yet
  int PosId = 0;
  int RoomId = 0;
  QString RoomName;  // door number
  QString UnitNo;
  QString HouseName;
  QString CommunityName;
  QVariant BuildArea;  // null when the room has none
  QVariant UseArea;
  double QtyShare = 0;
  TCents FundShare = TCents::FromCents(0);

  bool operator==(const RMeterposhare&) const = default;
};
using RMeterposhares = QVector<RMeterposhare>;

// One meter reading (抄表记录). A reading of a room meter is a charge of the room; a reading of a
// public meter is shared out among rooms by its share rows.
struct RMeterpos {
  int Id = 0;  // 0: not stored yet
  QVariant MeterId;
  QString MeterCode;
  int ItemId = 0;
  QString ItemName;
  QString RoomName;
  QString UnitNo;
  QString HouseName;
  QString CommunityName;
  QVariant PrePos;
  QVariant ThePos;
  QVariant UsePos;
  QVariant Price;
  TCents Fund;
  QString Readman;
  QVariant ReadTime;
  QVariant Payline;  // null: no payment deadline
  RMeterposhares Shares;
  int ShareStyleId = 1;
  QString ShareStyleName;

  bool operator==(const RMeterpos&) const = default;
};

// A reading, or a share of it, is referenced by a receipt line: it is paid and stays as it is.
class EReadingPaid : public EYlError {
 public:
  using EYlError::EYlError;
  static EReadingPaid OnChange() {
    return EReadingPaid(QStringLiteral("\r\n抄表记录已收款, 不能进行修改操作!\t"));
  }
  static EReadingPaid OnDelete() {
    return EReadingPaid(QStringLiteral("\r\n抄表记录已收款, 不能进行删除操作!\t"));
  }
};
