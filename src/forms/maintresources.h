#pragma once

// Registers the pictures of the maintenance screens (operators, backups) once; the library is
// static, so its resources are registered by hand before the first use.
void InitMaintResources();
