#pragma once
// The content bar (slot 11): the bar whose pages browse symbols, pictures,
// hatches and textures. Its pages come with a later piece of work; until
// then activating a page does nothing and the bar shows no symbol library.
// The programs reach it through KtGetContentBar, which answers null while
// no content bar is registered.
#include "core/bars/KtBar.h"

class KtBar_Content : public KtBar {
public:
    // The pages the symbol editor activates.
    static constexpr int kPageSymbols = 1;
    static constexpr int kPageUser = 5;

    KtBar_Content();
    ~KtBar_Content() override;

    // Brings page (1-based) to the front; nothing yet.
    virtual void ActivatePage(int page);
    // The index of the symbol library the bar shows; -1 (none) yet.
    virtual int SymbolLibrary() const;
    // The bar's most recently used width (the one every bar keeps).
    void SetMRUWidth(unsigned width) { SetMruWidth(width); }
};

// The application's content bar; null while there is none.
KtBar_Content* KtGetContentBar();
