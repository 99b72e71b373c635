#pragma once

#include "data/tcustomwhere.h"

// The filter of the reading lists, shared by room and public readings; a null value (an empty
// text) does not filter. ReadMonth and ReadYear are carried for callers and add no condition.
// Typed texts, dates and usage bounds are bound as parameters.
class TMeterposWhere : public TCustomWhere {
  Q_OBJECT

 public:
  explicit TMeterposWhere(QObject* owner = nullptr);

  // Room readings, in this order: Id, ItemId, MeterCode (part of the number), CommunityId and
  // HouseId (the room's), RoomId, Roomkey (exact door number, or part of the resident's name or
  // telephone), ReadDate1, ReadDate2, Readman, Usepos1, Usepos2.
  QString Condition();
  // Public readings: the same filters without the room ones; community and building are the
  // public meter's own placement.
  QString PubCondition();

 private:
  void AndCommon(QString& cond, bool ofRoom);
  void AndDate(QString& cond, const QString& filter, const char* fragment);
  void AndUsage(QString& cond, const QString& filter, const char* fragment);
};
