#pragma once
// The colours the DIB painter recolours button images and pictures to: the
// bars' face, accents, edges and look, the system colours and the sheet
// colour. The bar metrics install them whenever the bar colours are made,
// and the window layer again once it has the desktop's system colours.
#include "core/render/KtBitmap.h"

// The painter's colours as the program has them now.
KtBitmap::PaintColours KtAppPaintColours();
// Hands them to the painter.
void KtAppInstallPaintColours();
