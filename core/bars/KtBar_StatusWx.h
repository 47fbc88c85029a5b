#pragma once
// The status bar's window: the frame's status bar, with the panes, tray,
// tooltips and clicks of KtBar_Status, and its properties sheet.
class KtBar_Status;
class wxWindow;

// Makes bar's window the status bar of frame (a wxFrame) and registers the
// bar at entry 0; false when it cannot be made. The window owns the bar
// from here on (also when it fails: the bar is gone then).
bool KtMakeStatusBarWindow(KtBar_Status& bar, wxWindow* frame);
// Runs the Status Bar Properties sheet (dialogs 2116 and 2130).
void KtRunStatusSheet(KtBar_Status& bar, bool startOnCoordinates);
