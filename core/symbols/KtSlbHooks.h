#pragma once
// What the lower folders of the drawing core ask of the symbol libraries,
// answered here: an insert's edit table reading a definition from the
// default library, a drawing loading its current symbol from its current
// library, and the symbol table listing the current library's symbols.
// The drawing core installs them at start-up with its other services.
#include <string>

class KtDbDrawing;
class KtDbSymbol;
class KtDwg;

void KtSlbInstallHooks();
// Takes out what KtSlbInstallHooks put in (what others installed stays).
void KtSlbRemoveHooks();

// The hooks themselves.
// The definition named name of the library at path, read into drawing.
KtDbSymbol* KtSlbReadNamedSymbol(KtDbDrawing* drawing, const std::string& library, const std::string& name);
// The symbol at index (when not -1), else by object id, else by name.
KtDbSymbol* KtSlbLoadLibrarySymbol(KtDwg& drawing, const std::string& library, int index, int objectId,
                                   const char* name, bool& opened);
