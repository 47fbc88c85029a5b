// The symbol table as the drawing's walks know it, for drawings that answer
// it there.
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtWalkDrawing.h"

KtDbEntity* KtDbDrawing::FindSymbolDefinition(const std::string& name)
{
    KtWalkDrawing* walks = Walks();
    return walks ? walks->FindSymbol(name) : nullptr;
}

std::vector<KtDbEntity*> KtDbDrawing::SymbolDefinitions()
{
    std::vector<KtDbEntity*> all;
    KtWalkDrawing* walks = Walks();
    if (!walks)
        return all;
    const std::int32_t first = walks->SymbolFirstRow();
    const std::int32_t count = walks->SymbolRowCount();
    for (std::int32_t row = first; row < first + count; ++row) {
        KtDbEntity* symbol = nullptr;
        if (walks->SymbolRow(row, symbol) && symbol)
            all.push_back(symbol);
    }
    return all;
}
