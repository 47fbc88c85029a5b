#pragma once
// Fills a list or combo box with the names of the symbols a drawing can
// place: its own definitions, then those of the default symbol library it
// does not have; selects one and makes it the drawing's current symbol.
#include <string>

#include "core/util/KtStatus.h"

class KtDwg;
class PfWindow;

// The items of the list being filled, apart from its window.
class KtSymbolListItems {
public:
    virtual ~KtSymbolListItems() = default;
    virtual void Clear() = 0;
    virtual void Add(const std::string& name) = 0;
    virtual void Select(int index) = 0;
};

// name: the symbol to select, and the name selected on return; an empty
// name selects the drawing's first symbol; none (null) or a drawing without
// symbols asks for one (the Symbol Explorer). KT_STATUS_OK, 8675 when the
// chosen symbol cannot be loaded, 8683 when the user chose none.
KtStatus CAD_FillSymbolList(KtDwg* drawing, KtSymbolListItems* items, std::string* name);
// The same on a window: a combo box (isComboBox) or a list box; no window is
// success, and the wait cursor shows meanwhile.
KtStatus CAD_FillSymbolList(KtDwg* drawing, PfWindow* window, bool isComboBox, std::string* name);
