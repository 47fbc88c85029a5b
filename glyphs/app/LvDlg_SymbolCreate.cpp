/*
 * Gathers where and under what name a symbol is to be saved, and holds the answers in members for
 * the caller to read after OK. OnInitDialog seeds those members from the drawing or the content
 * bar, then fills the library list and, from its result, the category list. Edits arrive through
 * OnCommand, which keeps the OK button and the link controls in step with them. OnOK reads the
 * controls again, checks them in turn and passes on to the base only when all is answered. A
 * library, category or object id of -1 means none throughout.
 */
#include "glyphs/app/LvDlg_SymbolCreate.h"

#include <exception>

#include "base/hv/HvArray.h"
#include "base/lexifile/Lexifile.h"
#include "core/bars/KtBar_Content.h"
#include "core/bars/KtContentPage.h"
#include "core/entities/KtDbSymbol.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvDbObject.h"
#include "core/landscape/LvObjects.h"
#include "core/landscape/LvSymbols.h"
#include "core/symbols/LvLibrarian.h"
#include "core/tables/KtTblSymbol.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "glyphs/app/LvSymbolDwg.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned kAskYesNo = CADMSG_BOX | (KtMsgKind_Question << 8) | KtMsgButtons_YesNo;

// At most max characters of text, cut at a character.
std::string Cut(const std::string& text, int max)
{
    // The limit counts characters while substr counts bytes, so it is converted first; a plain cut
    // at max bytes could split a multi-byte character.
    return text.substr(0, PfTextCodec::CharsToBytes(text, size_t(max)));
}

} // namespace

LvDlg_SymbolCreate::LvDlg_SymbolCreate(LvSymbolDwg& drawing, bool saveAs, PfWindow* parent)
    : KtDlg(kDialogId, parent), m_drawing(drawing), m_saveAs(saveAs)
{
}

LvDlg_SymbolCreate::~LvDlg_SymbolCreate() = default;

LvApp* LvDlg_SymbolCreate::App() const
{
    return m_drawing.App();
}

namespace {
// The page kind of the symbols page, which follows the current library.
constexpr int kSymbolsPageKind = 1;
} // namespace

int LvDlg_SymbolCreate::ContentBarLibrary() const
{
    KtBar_Content* bar = KtGetContentBar();
    const int library = bar ? bar->SymbolLibrary() : -1;
    LvApp* app = App();
    LvLibrarian* librarian = app ? app->Librarian() : nullptr;
    // Without a librarian a phantom library cannot be told from a real one, so the bar's number is
    // returned as it is.
    if (!librarian || !librarian->IsPhantomLibrary(library))
        return library;
    // The search, assemblies and favourites lists are no files to save
    // into: the symbols page's library instead.
    const KtContentSymbolCalls& calls = KtGetContentSymbolCalls();
    KtContentPage* symbols = bar ? bar->GetPage(kSymbolsPageKind) : nullptr;
    const int own = symbols && calls.library ? calls.library(symbols) : -1;
    // A missing page or callback has already made own -1, so that case ends as no library too.
    return librarian->IsPhantomLibrary(own) ? -1 : own;
}

bool LvDlg_SymbolCreate::OnInitDialog()
{
    KtDlg::OnInitDialog();
    if (m_saveAs)
        SetCaption(Kt_LoadString(nullptr, kIdsSaveSymbolAs));
    SetCheckBox(kLink, m_link);
    if (m_drawing.HoldsLibrarySymbol()) {
        m_library = m_drawing.SymbolLibrary();
        m_objectId = m_drawing.SymbolObjectId();
        m_name = m_drawing.SymbolName();
        m_proposedName = m_name;
        // The description stays empty when the drawing's symbol pointer is no symbol table or the
        // table does not find the symbol.
        if (auto* table = dynamic_cast<KtTbl_SYMBOL*>(m_drawing.GetSymbolPtr()))
            if (KtDbSymbol* symbol = table->FindSymbol(m_objectId, m_name.c_str()))
                m_description = symbol->SymbolDescription();
    }
    if (m_library == -1)
        m_library = ContentBarLibrary();
    if (m_saveAs) {
        SetText(kName, std::string(), kMaxText);
        // Emptied along with the field, so that OnOK sees any typed name as different from the
        // proposal and looks up its object id.
        m_proposedName.clear();
        Disable(kOk);
    } else {
        SetText(kName, m_name, kMaxText);
    }
    // Must be taken before FillLibraries, which may reset m_library to -1. FillCategories comes
    // last because it reads the library that is left.
    m_proposedLibrary = m_library;
    SetText(kDescription, m_description, kMaxText);
    FillLibraries();
    FillCategories();
    m_replace = false;
    // The name is what the user types first: the field has the focus, its
    // text selected so that typing replaces it.
    if (PfWindow* name = Item(kName)) {
        PfUi& ui = PfGetUi();
        ui.SetFocus(name);
        ui.SelectAllText(name);
        return false;
    }
    return true;
}

// An entry's position in names is its library number. The number is also kept in m_libraryData, in
// list order, for SelectedData to read back.
void LvDlg_SymbolCreate::FillLibraries()
{
    PfWindow* list = Item(kLibraryList);
    PfUi& ui = PfGetUi();
    m_libraryData.clear();
    if (list)
        ui.ClearList(list);
    HvStringArray names;
    if (LvApp* app = App())
        app->LibraryNames(names);
    int selected = -1;
    for (int i = 0; i < names.GetSize(); ++i) {
        if (list)
            ui.AddListEntry(list, names[i]);
        m_libraryData.push_back(i);
        if (i == m_library)
            selected = i;
    }
    if (list)
        ui.SetListIndex(list, selected);
    // A library the list does not hold (a phantom list, one gone from the
    // folder) is no choice the user sees: none is chosen.
    if (selected == -1)
        m_library = -1;
}

void LvDlg_SymbolCreate::FillCategories()
{
    PfWindow* list = Item(kCategoryList);
    PfUi& ui = PfGetUi();
    m_categoryData.clear();
    if (list)
        ui.ClearList(list);
    // With no library chosen the category list stays empty, and the link box and m_link keep their
    // state.
    if (m_library == -1)
        return;
    LvApp* app = App();
    LvLibrarian* librarian = app ? app->Librarian() : nullptr;
    LvDbObject* database = app ? app->ObjectDatabase() : nullptr;
    LvObjects* objects = app ? app->Objects() : nullptr;
    HvIntArray ids;
    if (librarian && database) {
        try {
            // The catalogue names a subcategory's library by its file name
            // without the extension.
            database->LibrarySubcategories(librarian->Name(m_library, false), ids);
        } catch (const std::exception&) {
            // The data layer has told the user; the library cannot be linked.
            ids.RemoveAll();
        }
    }
    if (ids.GetSize() > 0) {
        for (int i = 0; i < ids.GetSize(); ++i) {
            // An entry is added even when its name is unknown, so that list positions still match
            // m_categoryData.
            if (list)
                ui.AddListEntry(list, objects ? objects->SubcategoryName(ids[i]) : std::string());
            m_categoryData.push_back(ids[i]);
        }
        if (list)
            ui.SetListIndex(list, 0);
        Enable(kLink);
        // Each fill that finds categories turns the link on again and selects the first one,
        // whatever the user had set for the previous library.
        m_link = true;
    } else {
        if (list)
            ui.SetListIndex(list, -1);
        Disable(kLink);
        m_link = false;
    }
    SetCheckBox(kLink, m_link);
    ShowLink();
}

void LvDlg_SymbolCreate::ShowLink()
{
    Enable(kCategoryLabel, m_link);
    Enable(kCategoryList, m_link);
}

int LvDlg_SymbolCreate::SelectedData(int list, const std::vector<int>& data) const
{
    PfWindow* item = Item(list);
    const int index = item ? PfGetUi().GetListIndex(item) : -1;
    // With data {40, 57, 61}, index 2 gives 61; index -1 (no selection) or 3 gives -1.
    return index >= 0 && size_t(index) < data.size() ? data[size_t(index)] : -1;
}

bool LvDlg_SymbolCreate::OnCommand(int id, int code)
{
    // The dialog's own answers first; the base's handling (a control's
    // hook, OK and Cancel) follows for every command.
    bool handled = true;
    if (id == kName && code == kDlgCodeEditChange) {
        NameChanged();
    } else if (id == kLibraryList && code == kDlgCodeListSelChange) {
        LibraryChanged();
    } else if (id == kLink) {
        m_link = GetCheckBox(kLink, m_link);
        ShowLink();
    } else {
        handled = false;
    }
    // The base call stands first in the expression because || would skip it once handled is true.
    return KtDlg::OnCommand(id, code) || handled;
}

void LvDlg_SymbolCreate::NameChanged()
{
    // A name with no library chosen enables OK only while the link is off; OnOK then reports the
    // missing library.
    Enable(kOk, !IsEmpty(kName) && !(m_library == -1 && m_link));
}

void LvDlg_SymbolCreate::LibraryChanged()
{
    m_library = SelectedData(kLibraryList, m_libraryData);
    // NameChanged runs only on name edits, so a name typed before any library was chosen would
    // otherwise leave OK disabled after the choice.
    if (m_proposedLibrary == -1 && m_library != -1 && !IsEmpty(kName))
        Enable(kOk);
    FillCategories();
}

// Each failed check returns before the base's OnOK is reached. Members may already hold new values
// by then, so they count as the answer only after the base call.
void LvDlg_SymbolCreate::OnOK()
{
    if (IsEmpty(kName)) {
        ShowError(kName, Kt_LoadString(nullptr, kIdsYouMustEnterASymbolName));
        return;
    }
    m_name = Cut(GetText(kName), kMaxText);
    const int library = SelectedData(kLibraryList, m_libraryData);
    if (library == -1) {
        ShowError(kLibraryList, Kt_LoadString(nullptr, kIdsYouMustSelectALibrary));
        return;
    }
    m_library = library;
    const int category = SelectedData(kCategoryList, m_categoryData);
    if (m_link && category == -1) {
        ShowError(kCategoryList, Kt_LoadString(nullptr, kIdsYouMustSelectACategoryToLink10039));
        return;
    }
    // An unlinked symbol carries -1 even if the list still shows a selected category.
    m_categoryId = m_link ? category : -1;
    LvApp* app = App();
    // The comparison ignores case: with "Oak" proposed in library 2, "OAK" there needs no lookup,
    // while "Oak" in library 3 does.
    if (PfTextCodec::CompareNoCase(m_name, m_proposedName) != 0 || m_library != m_proposedLibrary)
        m_objectId = app ? app->LookupObjectID(m_name.c_str(), m_library) : -1;
    LvSymbols* symbols = m_drawing.Symbols();
    if (symbols && symbols->IsExisting(m_library, m_objectId, m_name.c_str())) {
        const std::string file = app && app->Librarian() ? app->Librarian()->Name(m_library, true) : std::string();
        // Any answer but Yes leaves m_replace unset and returns to the dialog, where another name
        // or library can be chosen.
        if (CAD_MsgDispatch(kAskYesNo, int(kIdsSymbolAlreadyExistsInLibraryDoYou), m_name.c_str(), file.c_str()) !=
            KT_IDYES)
            return;
        m_replace = true;
    }
    m_description = Cut(GetText(kDescription), kMaxText);
    KtDlg::OnOK();
}
