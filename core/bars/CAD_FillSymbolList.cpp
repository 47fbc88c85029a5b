#include "core/bars/CAD_FillSymbolList.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/utils.h>

#include <vector>

#include "core/dialogs/KtDlgWindow.h"
#include "core/document/KtDwg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtWalkDrawing.h"
#include "core/document/KtDwgHost.h"
#include "core/tables/KtTblSymbol.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtGet.h"
#include "geometry/records/KtGeInsert.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr KtStatus kStatusNotFound = (kIdsSomethingNotFound << 16) | kMsgWarning;
constexpr KtStatus kStatusCanceled = (kIdsUserCanceledOperation << 16) | kMsgWarning;

// The drawing's symbol names in table order, then the default library's it
// has not; the items get the same.
std::vector<std::string> Fill(KtDwg& drawing, KtSymbolListItems& items, std::string* name)
{
    items.Clear();
    std::vector<std::string> names;
    KtDbDrawing* host = drawing.EntityHost();
    KtWalkDrawing* walks = host ? host->Walks() : nullptr;
    KtGet* context = walks ? walks->GetContext(0) : nullptr;
    if (context) {
        CAD_EntResetContext(walks, *context);
        KtGeSymbol record;
        while (CAD_EntGetNextSymbol(walks, 0, &record, nullptr, nullptr, nullptr) == KT_STATUS_OK) {
            names.push_back(record.m_name);
            record = KtGeSymbol();
        }
    }
    if (name && name->empty() && !names.empty())
        *name = names.front();
    // The library's names as the drawing loads its symbols from it: the
    // default symbol library, or the one the content bar shows.
    const KtTblSymbolLibrary library = KtTblSetSymbolLibrary(nullptr);
    KtTblSetSymbolLibrary(library);
    if (library)
        for (const KtTblLibrarySymbol& symbol : library(&drawing))
            if (CAD_EntFindSymbol(walks, symbol.name.c_str(), nullptr) != KT_STATUS_OK)
                names.push_back(symbol.name);
    for (const std::string& n : names)
        items.Add(n);
    return names;
}

// The first name beginning with text, case ignored; -1 when none does.
int FindPrefix(const std::vector<std::string>& names, const std::string& text)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].size() >= text.size() && CAD_StrCompare(names[i].substr(0, text.size()).c_str(), kStrCmpEq, text.c_str()))
            return int(i);
    return -1;
}

// Makes name the drawing's current symbol and loads it.
KtStatus MakeCurrent(KtDwg& drawing, const std::string& name)
{
    drawing.SetCurrentSymbolFromControl(-1, 0, name.c_str());
    return drawing.FindOrLoadCurrentSymbol() ? KT_STATUS_OK : kStatusNotFound;
}

KtStatus FillAndSelect(KtDwg& drawing, KtSymbolListItems& items, std::string* name, int depth)
{
    const std::vector<std::string> names = Fill(drawing, items, name);
    // Each refill below has a name that a fill gives the list; one more is
    // the most any path takes.
    const bool mayRefill = depth < 2;
    if (!names.empty()) {
        if (name && !name->empty()) {
            const int at = FindPrefix(names, *name);
            if (at < 0) {
                if (!mayRefill)
                    return kStatusNotFound;
                name->clear();
                return FillAndSelect(drawing, items, name, depth + 1);
            }
            items.Select(at);
            *name = names[size_t(at)];
            return MakeCurrent(drawing, *name);
        }
        if (!KtDwgGetHost().RunSymbolExplorer(drawing) || !mayRefill)
            return kStatusCanceled;
        std::string current = drawing.CurrentName();
        const KtStatus status = FillAndSelect(drawing, items, &current, depth + 1);
        if (name)
            *name = current;
        return status;
    }
    // A current symbol made sure of: the explorer, "Select Symbol From
    // Library".
    if (!KtDwgGetHost().RunSymbolExplorer(drawing) || !mayRefill)
        return kStatusCanceled;
    // The chosen symbol loaded first, so that the list has it.
    std::string current = drawing.CurrentName();
    if (current.empty() || !drawing.FindOrLoadCurrentSymbol())
        return kStatusNotFound;
    const KtStatus status = FillAndSelect(drawing, items, &current, depth + 1);
    if (name)
        *name = current;
    return status;
}

// A combo box or choice, or a list box, as the items.
class WindowItems : public KtSymbolListItems {
public:
    explicit WindowItems(wxItemContainer& items) : m_items(items) {}
    void Clear() override { m_items.Clear(); }
    void Add(const std::string& name) override { m_items.Append(wxString::FromUTF8(name)); }
    void Select(int index) override { m_items.SetSelection(index); }

private:
    wxItemContainer& m_items;
};

} // namespace

KtStatus CAD_FillSymbolList(KtDwg* drawing, KtSymbolListItems* items, std::string* name)
{
    if (!items)
        return KT_STATUS_OK;
    if (!drawing) {
        items->Clear();
        return kStatusNotFound;
    }
    return FillAndSelect(*drawing, *items, name, 0);
}

KtStatus CAD_FillSymbolList(KtDwg* drawing, PfWindow* window, bool isComboBox, std::string* name)
{
    wxWindow* w = KtWx(window);
    if (!w)
        return KT_STATUS_OK;
    wxItemContainer* container = nullptr;
    if (isComboBox) {
        if (auto* combo = dynamic_cast<wxComboBox*>(w))
            container = combo;
        else if (auto* choice = dynamic_cast<wxChoice*>(w))
            container = choice;
    } else if (auto* list = dynamic_cast<wxListBox*>(w)) {
        container = list;
    }
    if (!container)
        return KT_STATUS_OK;
    wxBusyCursor wait;
    WindowItems items(*container);
    return CAD_FillSymbolList(drawing, &items, name);
}
