#pragma once

class Tmall;

// Tells the facade about the maintenance screens: operators (right 100001), backup settings and
// restore (right 10005), data initialisation (right 100) and the automatic backup when the
// program closes.
void RegisterMaintScreens(Tmall& mall);
