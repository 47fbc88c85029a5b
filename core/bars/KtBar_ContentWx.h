#pragma once
// The content bar's windows: the bar's pane window with its caption, the
// client below the caption that holds the tab strip and the pages'
// controls, and the tab strip with its spin button.
#include "core/bars/KtBarWx.h"

class KtBar_Content;
class KtTab_Content;

// The window the pages' controls are made in: the content window's client,
// or the bar's own window when another maker made it.
wxWindow* KtBar_ContentClientWindow(KtBar_Content& bar);
// The height of the frame's side docks; 0 without the frame's docking.
int KtBar_ContentDockHeight();
// The tab strip's window in parent.
wxWindow* KtMakeTabStripWindow(KtTab_Content& tabs, wxWindow* parent);
KtBarWindow* KtMakeContentBarWnd(KtBar_Content& bar, wxWindow* parent, uint32_t style, int id);
