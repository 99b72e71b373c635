#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

#include "data/tmoney.h"

// A fee bill's header (物业费单据): one fee item charged to a set of rooms.
struct RFare {
  int Id = 0;  // 0: not saved yet
  QString Code;
  QString Title;
  QVariant CommunityId;  // null: the bill covers every community
  QVariant HouseId;      // null: every building
  QString CommunityName;
  QString HouseName;
  int FareId = 0;
  int FarekindId = 0;
  QString FareName;
  QString FarekindName;
  int Periods = 0;
  QString Billman;
  QString Checkman;
  QVariant BillTime;
  QVariant CheckTime;  // null while not audited
  QString Notes;
  QVariant FloorFrom;    // generation only: lowest floor of the rooms billed
  QVariant CheckinOnly;  // generation only: true bills only rooms with a resident
  // Generation only: the first day of the month to bill. Every line then starts on that day, and a
  // month some selected room is already billed for is refused. Null continues each room after its
  // latest period billed.
  QVariant Period;

  bool operator==(const RFare&) const = default;
};

// One line of a bill: one room charged for one period.
struct RFaredl {
  int dlId = 0;  // below 1: not saved yet
  int MastId = 0;
  int RoomId = 0;
  QString RoomName;
  QString HouseName;
  QString CommunityName;
  QString RoomUnitNo;
  QVariant BuildArea;
  QVariant UseArea;
  QVariant Price;
  TCents Fund;  // the line's amount
  QVariant Posdate1;
  QVariant Posdate2;
  QVariant Payline;

  bool operator==(const RFaredl&) const = default;
};
using RFaredls = QVector<RFaredl>;
