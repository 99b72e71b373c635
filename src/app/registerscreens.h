#pragma once

class Tmall;

// Tells the facade what each command opens. Every module that brings a screen adds its line
// here; a command left out is shown disabled in the main window.
void RegisterScreens(Tmall& mall);
// Tells the lists, pickers and combos (src/uis) which screen edits what they show: each edit
// dialog they open is registered here, as they may not include the screens. The program's start
// and the widget tests call it before a list opens a dialog; calling it again changes nothing.
void RegisterEditDialogs();
