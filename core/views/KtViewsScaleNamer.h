#pragma once
// The name of a drawing's scale as the command texts show it (the drawing's
// scale control and the sheet information): a standard row's name, else
// the scale's paper and world lengths. The printing layer, which names
// scales, installs it at start-up; without it the scale text is empty.
#include <string>

class KtTblDrawing;

using KtViewsScaleNamer = std::string (*)(const KtTblDrawing& drawing, double factor);
// Installs the namer; answers the one before.
KtViewsScaleNamer KtViewsSetScaleNamer(KtViewsScaleNamer namer);
KtViewsScaleNamer KtViewsGetScaleNamer();
