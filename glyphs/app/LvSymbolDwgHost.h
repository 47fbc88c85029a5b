#pragma once
// What the symbol editor's drawings ask of the program: the landscape
// programs' answers (core/landscape/LvDwgHost.h), with the editor's symbol
// drawing for every document.
#include "core/landscape/LvDwgHost.h"

class LvSymbolApp;

class LvSymbolDwgHost : public LvDwgHost {
public:
    explicit LvSymbolDwgHost(LvSymbolApp& app);
    std::unique_ptr<KtDwg> GetDrawingObject(KtDwg* parent, uint32_t flags) override;

private:
    LvSymbolApp& m_app;
};
