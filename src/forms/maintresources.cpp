/*
 * Registers the maint resource file once, through a function-local static.
 */
#include "forms/maintresources.h"

#include <QtGlobal>

static void RegisterMaintQrc() {
  Q_INIT_RESOURCE(maint);
}

void InitMaintResources() {
  static const bool done = (RegisterMaintQrc(), true);
  Q_UNUSED(done);
}
