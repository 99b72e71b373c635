#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

#include "data/tmoney.h"

// One receipt line in memory: the charge it pays (exactly one of FaredlId, PosId, PoshareId is
// above 0) with what the cashier saw of it, and the late fee charged on it.
struct RReceiptdl {
  int dlId = 0;  // below 1: not saved yet
  int MastId = 0;
  QString FareName;
  QString Farekind;
  int FarePeriod = 0;
  QVariant Price;
  QVariant UsePos;
  TCents Farefund;  // the charge's amount
  TCents Finefund;  // the late fee
  QVariant Posdate1;
  QVariant Posdate2;
  QVariant Payline;
  QString Billman;
  QVariant FaredlId;
  QVariant PosId;
  QVariant PoshareId;

  bool operator==(const RReceiptdl&) const = default;
};
using RReceiptdls = QVector<RReceiptdl>;

// A receipt: one payment of a room at the cashier's desk.
struct RReceipt {
  int Id = 0;  // 0: not saved yet
  QString Code;
  QVariant RoomId;
  QString CommunityName;
  QString HouseName;
  QString UnitNo;
  QString RoomNo;
  QString Dwellman;
  QString Dwelltel;
  QVariant Bizdate;
  TCents Farefund;  // the lines' charges
  TCents Finefund;  // the lines' late fees
  TCents Payfund;   // received
  TCents Disfund;   // null: no discount was set
  TCents Retfund;   // the change; null while nothing was stored
  QString Billman;
  QString Checkman;
  QVariant BillTime;
  QVariant CheckTime;
  QString Notes;
  QString Paykind;  // the payment method: 现金, 刷卡, 微信 ...
  RReceiptdls Lines;
};
