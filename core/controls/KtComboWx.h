#pragma once
// The drop-down list on the screen: a borderless popup above every window
// that paints the list's rows through the table and passes the mouse, the
// wheel and its timers on to the list. The keyboard stays with the owner
// control, which passes its keys on (KtComboForwardKey).
#include <wx/event.h>

class KtCtl;
class KtComboToolkit;

// The window layer of every drop-down list (installed by KtComboInstallWx).
KtComboToolkit& KtComboWxToolkit();
// Installs the list as the table controls' drop-down with its wx window.
void KtComboInstallWx();
// A key event of owner's window while its list is open: passed on to the
// list (true), or not the list's (false: the control handles it).
bool KtComboForwardKey(KtCtl& owner, wxKeyEvent& event, bool down);
