#pragma once

class Tmall;

// Tells the facade what each command opens. Every module that brings a screen adds its line
// here; a command left out is shown disabled in the main window.
void RegisterScreens(Tmall& mall);
