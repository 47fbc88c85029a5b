#pragma once
// The tip window: a pop-up that takes neither activation nor focus, drawn in
// the system's info colours and GUI font, shown after "ToolTipDelay" while
// the pointer rests over its item. The screen is never saved or read back:
// hiding hides the pop-up.
#include <memory>

#include "core/views/KtTip.h"
#include "platform/PfGdiTypes.h"

class wxWindow;
class KtTipWindow;

// The application's one tip window, made by the main frame (null before and
// after it lives).
KtTipWindow* KtTheTipWindow();
// Makes the tip window for the main frame; it goes with the frame.
KtTipWindow* KtCreateTipWindow(wxWindow* mainFrame);

// Hides a shown tip and stops its timer; how 153 is the repaint option,
// which here is the same as hiding.
void KtHideTip(unsigned how = 0);

// Schedules a tip (rect null: the window's screen rectangle; text null: none).
void CAD_ShowWindowTip(void* owner, wxWindow* window, const PfRect* rect, const char* text);
void CAD_ShowCommandTip(void* owner, int commandId, const PfRect* rect);
void CAD_ShowTextTip(void* owner, const char* text, const char* statusText, const PfRect* rect);
void CAD_ShowHatchTip(void* owner, int hatchEntry, const char* text, const char* statusText, const PfRect* rect);
void CAD_ShowPictureTip(void* owner, const char* pictureFile, int value, const char* text, const char* statusText,
                        const PfRect* rect);
// Whether a shown tip covers clientRect of window (turned into screen
// coordinates in place).
bool CAD_TipOverlaps(wxWindow* window, PfRect* clientRect);
// When a tip is shown: checks the pointer at once and answers true.
bool CAD_TipRecheck();

// What the tip window shows, for the program's own checks.
struct KtTipState {
    bool shown = false;
    PfRect rect;
    std::string text;
};
KtTipState KtTipShownState();
