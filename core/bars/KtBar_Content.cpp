#include "core/bars/KtBar_Content.h"

#include "core/bars/KtBars.h"

KtBar_Content::KtBar_Content() : KtBar("Content", kBarSlotContent, nullptr) {}

KtBar_Content::~KtBar_Content() = default;

void KtBar_Content::ActivatePage(int /*page*/) {}

int KtBar_Content::SymbolLibrary() const
{
    return -1;
}

KtBar_Content* KtGetContentBar()
{
    KtBars* bars = KtGetBars();
    return bars ? dynamic_cast<KtBar_Content*>(bars->GetContentBar()) : nullptr;
}
