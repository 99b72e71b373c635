#pragma once

#include <QVariant>

#include "objs/tcheckinset.h"
#include "objs/tcommunityset.h"
#include "objs/thouseset.h"
#include "objs/troomset.h"
#include "uis/iviewlist.h"

class QWidget;

// The pick entry points: each creates its list object, sets the pick handler and filter, opens
// it, makes a row current, runs the pick dialog over it and frees the list when the dialog has
// closed. Each answers whether the dialog closed with OK.
class TPickers {
 public:
  // All communities, one row, starting on the community with key current.
  static bool Community(const QVariant& current, const TPickHandler<RCommunity>& handler, QWidget* parent);
  // All buildings, one row, starting on the building with key current.
  static bool House(const QVariant& current, const TPickHandler<RHouse>& handler, QWidget* parent);
  // The rooms of a community and building (null: no restriction), several rows, from the first.
  static bool Rooms(const QVariant& communityId, const QVariant& houseId, const TPickHandler<RRoom>& handler,
                    QWidget* parent);
  // The residents' rows of a community and building, several rows, from the first.
  static bool Residents(const QVariant& communityId, const QVariant& houseId,
                        const TPickHandler<RCheckin>& handler, QWidget* parent);
};
