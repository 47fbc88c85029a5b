#pragma once
// The symbol editor's drawing: a landscape drawing that remembers which
// library symbol it holds, whose layer table starts with the editor's
// layers and fields only, and whose variables are the defaults for drawing
// one symbol in the user's measurement system, at the default scale.
#include <cstdint>
#include <string>

#include "base/hv/HvFile.h"
#include "core/landscape/LvDwg.h"

class LvSymbolDwg : public LvDwg {
public:
    // The program kind of the symbol editor.
    static constexpr int kAppSymbolEditor = 4;
    // The drawing's flag: it holds a library symbol.
    static constexpr uint32_t kFlagLibrarySymbol = 0x1000;
    // The layers InitTables makes for the editor.
    static constexpr int kSymbolLayers = 12;

    LvSymbolDwg(LvApp* app, KtDwg* parent, uint32_t flags);
    ~LvSymbolDwg() override;

    int InitTables() override;
    int InitVariables(const char* templateName) override;
    int Open(KtDwgFileInfo* info) override;
    int Save(KtDwgFileInfo* info) override;
    void ActivateDrawing(bool active, KtDwg* other) override;
    int AppKind() const override { return kAppSymbolEditor; }

    // The library symbol the drawing holds; valid while the flag is set.
    bool HoldsLibrarySymbol() const { return (m_symbolFlags & kFlagLibrarySymbol) != 0; }
    // Sets the flag and remembers the symbol.
    void SetLibrarySymbol(int library, int objectId, const std::string& name);
    uint32_t SymbolFlags() const { return m_symbolFlags; }
    int SymbolLibrary() const { return m_library; }
    int SymbolObjectId() const { return m_objectId; }
    const std::string& SymbolName() const { return m_name; }

    // The drawing scale of a new symbol drawing: 1/192 (1/16" = 1') in U.S.
    // units, 1/100 in metric ones, unless the scale name is one the scale
    // lists know; then its factor.
    static double NewDrawingScale(bool us, const std::string& scaleName);

private:
    HvFile m_libraryFile;
    int m_library = -1;
    std::string m_name;
    int m_objectId = -1;
    uint32_t m_symbolFlags = 0;
};
