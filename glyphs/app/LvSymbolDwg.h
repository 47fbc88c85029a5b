#pragma once
// The symbol editor's drawing: a landscape drawing that remembers which
// library symbol it holds, whose layer table starts with the editor's
// layers and fields only, and whose variables are the defaults for drawing
// one symbol in the user's measurement system, at the default scale.
#include <string>

#include "base/hv/HvFile.h"
#include "core/landscape/LvDwg.h"

class LvSymbolDwg : public LvDwg {
public:
    // The program kind of the symbol editor.
    static constexpr int kAppSymbolEditor = 4;
    // The drawing's flag: it holds a library symbol.
    static constexpr uint32_t kFlagLibrarySymbol = 0x1000;

    LvSymbolDwg(LvApp* app, KtDwg* parent, uint32_t flags);
    ~LvSymbolDwg() override;

    int InitTables() override;
    int InitVariables(const char* templateName) override;
    int Open(KtDwgFileInfo* info) override;
    int Save(KtDwgFileInfo* info) override;
    void ActivateDrawing(bool active, KtDwg* other) override;

    // The library symbol the drawing holds; valid while the flag is set.
    bool HoldsLibrarySymbol() const;
    void SetLibrarySymbol(int library, int objectId, const std::string& name);
    int SymbolLibrary() const { return m_library; }
    int SymbolObjectId() const { return m_objectId; }
    const std::string& SymbolName() const { return m_name; }

private:
    HvFile m_libraryFile;
    int m_library = -1;
    std::string m_name;
    int m_objectId = -1;
};
