#pragma once
// The drawing's views as the drawing drives them: every view window of every
// open document that shows the drawing, so that what the drawing asks of all
// its views (a redraw when it redraws by itself, the rulers, the working
// planes, the rubber band) reaches each pane on the screen.
#include <functional>

class KtDwg;
class KtDwgView;

// Visits each pane showing drawing; a pane's object lives for the visit.
void KtViewsForEachDwgView(KtDwg& drawing, const std::function<void(KtDwgView&)>& visit);
