#pragma once
// Edit > Copy (command 145): the selection, or the whole drawing when
// nothing is selected, goes on the desktop's clipboard as the program's own
// format, together with what the application adds to a copy
// (KtApp::CopyToClipboard, told whether Shift was held in the copy's own
// event: the planner adds a picture of the drawing).
#include <cstdint>

struct KtClipboardOffer;
class KtDwg;
class KtView;

// The forms of a copy of drawing, seen in view (null: none), into offer:
// the own format when the program has one and the drawing could be
// written, then the application's. The number of forms added.
int KtEditCopyOffer(KtDwg* drawing, KtView* view, bool shiftDown, KtClipboardOffer& offer);
// The command on the active view's drawing: 1 when the clipboard took the
// copy; 0 with the warning sound when there was nothing to copy or the
// clipboard would not take it.
long KtEditCopyCommand(int id, int code, long value);
// Registers and removes the command's performer.
void KtInstallEditCopy();
void KtRemoveEditCopy();
