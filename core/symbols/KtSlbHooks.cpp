/*
 * Serves three symbol-library callbacks of the drawing core, each by opening a KtSlbRO for the
 * length of one call, so no library file stays open between calls and no state is kept here.
 * KtSlbInstallHooks registers all three, and KtSlbRemoveHooks withdraws them.
 */
#include "core/symbols/KtSlbHooks.h"

#include <vector>

#include "core/document/KtDwg.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbInsert.h"
#include "core/symbols/KtSlbRO.h"
#include "core/tables/KtTblSymbol.h"

namespace {

// Reads names and object ids from the directory alone; no definition is loaded. A drawing that is
// not a KtDwg, or one without a current library, gives an empty list.
std::vector<KtTblLibrarySymbol> LibrarySymbols(KtTblDrawing* drawing)
{
    std::vector<KtTblLibrarySymbol> symbols;
    auto* dwg = dynamic_cast<KtDwg*>(drawing);
    if (!dwg)
        return symbols;
    const std::string path = dwg->CurrentLibraryFile();
    if (path.empty())
        return symbols;
    KtSlbRO library(path);
    for (int i = 0; i < library.GetCount(); ++i)
        symbols.push_back({library.Name(i), library.ObjectID(i)});
    return symbols;
}

} // namespace

KtDbSymbol* KtSlbReadNamedSymbol(KtDbDrawing* drawing, const std::string& library, const std::string& name)
{
    // The entities know their drawing by its entity host.
    auto* host = dynamic_cast<KtDwgEntityHost*>(drawing);
    KtDwg* dwg = host ? &host->Drawing() : nullptr;
    if (!dwg || library.empty())
        return nullptr;
    KtSlbRO slb(library);
    const int index = slb.FindSymbol(name.c_str());
    return index >= 0 ? slb.LoadSymbol(dwg, index, KtSlbRO::eOpNone) : nullptr;
}

KtDbSymbol* KtSlbLoadLibrarySymbol(KtDwg& drawing, const std::string& library, int index, int objectId,
                                   const char* name, bool& opened)
{
    // Set before the first return, so the caller can tell a library that did not open (false) from
    // a symbol that was not found (true with a null result).
    opened = false;
    if (library.empty())
        return nullptr;
    KtSlbRO slb(library);
    opened = slb.IsOpen();
    if (!opened)
        return nullptr;
    if (index == -1)
        index = slb.FindSymbol(objectId, name);
    return slb.IsIndexValid(index) ? slb.LoadSymbol(&drawing, index, KtSlbRO::eOpNone) : nullptr;
}

void KtSlbInstallHooks()
{
    KtDbSetLibrarySymbolReader(&KtSlbReadNamedSymbol);
    KtDwgSetLibraryLoader(&KtSlbLoadLibrarySymbol);
    KtTblSetSymbolLibrary(&LibrarySymbols);
}

void KtSlbRemoveHooks()
{
    // The setter answers the function it replaces, so clearing the slot also shows who held it; a
    // function other than ours is put straight back.
    if (KtDbLibrarySymbolReader held = KtDbSetLibrarySymbolReader(nullptr); held != &KtSlbReadNamedSymbol)
        KtDbSetLibrarySymbolReader(held);
    if (KtDwgLibraryLoader held = KtDwgSetLibraryLoader(nullptr); held != &KtSlbLoadLibrarySymbol)
        KtDwgSetLibraryLoader(held);
    if (KtTblSymbolLibrary held = KtTblSetSymbolLibrary(nullptr); held != &LibrarySymbols)
        KtTblSetSymbolLibrary(held);
}
