#pragma once
// The symbol page's command buttons: the first five start their symbol
// command with the page's current symbol; create and fields carry their own
// actions.
#include "core/bars/KtCtl_BitmapButton.h"
#include "core/controls/KtList_Image.h"

class KtCtl_ContentSymbolDraw : public KtCtl_BitmapButton {
public:
    // The current page's DrawSymbol with the button's command.
    void Apply() override;
};
class KtCtl_ContentSymbolPoint : public KtCtl_ContentSymbolDraw {};
class KtCtl_ContentSymbolInsert : public KtCtl_ContentSymbolDraw {};
class KtCtl_ContentSymbolArray : public KtCtl_ContentSymbolDraw {};
class KtCtl_ContentSymbolPathArray : public KtCtl_ContentSymbolDraw {};
class KtCtl_ContentSymbolFillArray : public KtCtl_ContentSymbolDraw {};
// Sends 174 when the active drawing has a selection or a marquee.
class KtCtl_ContentSymbolCreate : public KtCtl_BitmapButton {
public:
    void Apply() override;
};
// Edits the data fields of the page's current symbol.
class KtCtl_ContentSymbolFields : public KtCtl_BitmapButton {
public:
    void Apply() override;
};
