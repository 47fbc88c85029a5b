#pragma once
// The drawing core's fill pages as the content bar makes them: the solid
// page (6) and the hatch page (7) with their tab pictures, and the extended
// hatch page under the program's page id.
class KtContentPage;
class KtDwg;
class KtHatchExPage;

// Commands a page starts come from the content bar (source 5).
inline constexpr int kFillPageSource = 5;

// The page of pageId (6 or 7) and its tab picture; null for another id.
KtContentPage* KtMakeFillPage(int pageId, int* picture);
// An extended hatch page of that page id (the planner's kind 8).
KtHatchExPage* KtMakeHatchExPage(int pageId);

// What the fill pages and their list ask of the program: the active
// drawing (null: none), and whether a command of theirs is greyed.
KtDwg* KtFillPageDrawing();
bool KtFillPageCommandDisabled(int command);
