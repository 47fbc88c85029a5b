#pragma once
// The system colours the drawing core paints its lists, swatches and frames
// with, numbered as the toolkit numbers them (window, menu, highlight, button
// faces and edges). They start as the classic desktop colours; the window
// layer fills them from the toolkit's theme when the main frame is set.
#include <cstdint>

#include "platform/PfGdiTypes.h"

enum KtSysColor : int {
    kSysColorScrollbar = 0,
    kSysColorBackground = 1,
    kSysColorActiveCaption = 2,
    kSysColorInactiveCaption = 3,
    kSysColorMenu = 4,
    kSysColorWindow = 5,
    kSysColorWindowFrame = 6,
    kSysColorMenuText = 7,
    kSysColorWindowText = 8,
    kSysColorCaptionText = 9,
    kSysColorActiveBorder = 10,
    kSysColorInactiveBorder = 11,
    kSysColorAppWorkspace = 12,
    kSysColorHighlight = 13,
    kSysColorHighlightText = 14,
    kSysColorBtnFace = 15,
    kSysColorBtnShadow = 16,
    kSysColorGrayText = 17,
    kSysColorBtnText = 18,
    kSysColorInactiveCaptionText = 19,
    kSysColorBtnHighlight = 20,
    kSysColor3DDkShadow = 21,
    kSysColor3DLight = 22,
    kSysColorInfoText = 23,
    kSysColorInfoBk = 24,
    kSysColorListBox = 25,
    kSysColorHotLight = 26,
    kSysColorGradientActiveCaption = 27,
    kSysColorGradientInactiveCaption = 28,
    kSysColorMenuHilight = 29,
    kSysColorMenuBar = 30,
    kSysColorCount = 31,
};

// The colour of index; black for an index outside the table.
PfColorRef KtGetSysColor(int index);
// Sets the colour of index; an index outside the table is ignored.
void KtSetSysColor(int index, PfColorRef color);
// Back to the classic desktop colours.
void KtResetSysColors();
