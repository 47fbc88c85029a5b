#pragma once
// The editing and inquiry windows, registered as the layouts and window
// makers of their dialog ids, so that the commands and models of the folders
// below open them through the dialog runner.

// Registers every window of this folder; called once at start-up.
void KtEditWxInstall();

// Whether the windows are registered: the program's start check asks it.
bool KtEditWxInstalled();
