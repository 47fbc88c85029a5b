// The commands that make the drawing program a symbol editor: a new symbol,
// a library symbol opened as editable entities, and the drawing saved back
// into a library as a symbol definition with its catalogue object.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtCmd_Simple.h"
#include "core/bars/KtBar_Content.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtSet.h"
#include "core/landscape/LvObjects.h"
#include "core/landscape/LvSymbols.h"
#include "core/polys/CAD_Convert.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/symbols/LvLibrarian.h"
#include "core/tables/KtTblDrawing.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtDialog.h"
#include "core/util/KtStatus.h"
#include "core/views/KtDoc.h"
#include "core/views/KtDocTemplate.h"
#include "core/views/KtViewsState.h"
#include "geometry/records/KtGeInsert.h"
#include "glyphs/app/LvDlg_SymbolCreate.h"
#include "glyphs/app/LvSymbolApp.h"
#include "glyphs/app/LvSymbolDwg.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"
#include "util/editor/COEMainDialog.h"

namespace {

// The change kind SendSymbolChanged announces for a saved symbol, and what
// UpdateSymbolPages refreshes.
constexpr int kSymbolChangeSaved = 2;
constexpr int kSymbolPagesOfLibrary = 20;
// The question before a changed symbol is closed.
constexpr unsigned kAskYesNoCancel = CADMSG_BOX | (KtMsgKind_Question << 8) | KtMsgButtons_YesNoCancel;
// The exclamation box of a catalogue object that cannot be made.
constexpr unsigned kExclamationBox = 48;
// The most names a message of symbols left lists; the rest are counted.
constexpr size_t kNamesShown = 20;

// The document that holds the drawing; null when none does.
KtDoc* DocOf(const KtDwg* drawing)
{
    if (!drawing)
        return nullptr;
    for (KtDocTemplate* docTemplate : KtViews().templates)
        for (KtDoc* doc : docTemplate ? docTemplate->GetDocuments() : std::vector<KtDoc*>())
            if (doc && doc->GetDwg() == drawing)
                return doc;
    return nullptr;
}

void ActivateContentPage(int page)
{
    if (KtBar_Content* bar = KtGetContentBar())
        bar->ActivatePage(page);
}

std::vector<KtDbInsert*> SelectedInserts(KtDwgSelection& selection)
{
    std::vector<KtDbInsert*> inserts;
    KtSet* set = selection.GetSet(0);
    if (!set)
        return inserts;
    for (KtDbEntity* entity : set->Entities())
        if (entity && entity->Type() == KtDbInsert::kType)
            inserts.push_back(static_cast<KtDbInsert*>(entity));
    return inserts;
}

// The inserts a definition holds in either of its lists.
std::vector<const KtDbInsert*> InsertsOf(const KtDbSymbol& symbol)
{
    std::vector<const KtDbInsert*> inserts;
    for (eSymList kind : {kSymList2D, kSymList3D}) {
        const KtDbList* list = symbol.GetEntList(kind);
        if (!list)
            continue;
        for (const KtDbEntity* entity : *list)
            if (entity && entity->Type() == KtDbInsert::kType)
                inserts.push_back(static_cast<const KtDbInsert*>(entity));
    }
    return inserts;
}

// How deep the symbols below an insert nest (1: its definition holds no
// insert); -1 when its definition is missing, holds itself through others
// or nests deeper than the limit. A walk with its own stack, so that a
// chain of any depth needs no call stack, and each definition is measured
// once.
class NestingDepth {
public:
    int Of(const KtDbInsert& insert)
    {
        const KtDbSymbol* top = insert.GetDefinition();
        if (!top)
            return -1;
        struct Frame {
            const KtDbSymbol* symbol;
            std::vector<const KtDbInsert*> inserts;
            size_t next = 0;
            int deepest = 0;
        };
        std::vector<Frame> stack;
        auto enter = [&](const KtDbSymbol* symbol) {
            m_state[symbol] = kVisiting;
            stack.push_back(Frame{symbol, InsertsOf(*symbol)});
        };
        if (int known = Known(top); known != 0)
            return known;
        enter(top);
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == frame.inserts.size()) {
                const int depth = frame.deepest + 1;
                const bool tooDeep = depth > LvSymbolApp::kMaxSymbolNesting;
                m_state[frame.symbol] = kDone;
                m_depth[frame.symbol] = tooDeep ? -1 : depth;
                stack.pop_back();
                if (stack.empty())
                    return tooDeep ? -1 : depth;
                if (tooDeep)
                    return Fail(stack);
                stack.back().deepest = std::max(stack.back().deepest, depth);
                continue;
            }
            const KtDbSymbol* child = frame.inserts[frame.next++]->GetDefinition();
            if (!child)
                return Fail(stack);
            const int known = Known(child);
            if (known < 0)
                return Fail(stack);
            if (known > 0) {
                frame.deepest = std::max(frame.deepest, known);
                continue;
            }
            if (m_state[child] == kVisiting)
                return Fail(stack);
            enter(child);
        }
        return -1;
    }

private:
    enum eState { kNew, kVisiting, kDone };
    // The depth measured before (-1 failed), 0 when not measured.
    int Known(const KtDbSymbol* symbol) const
    {
        const auto found = m_depth.find(symbol);
        return found == m_depth.end() ? 0 : found->second;
    }
    template <class Stack>
    int Fail(Stack& stack)
    {
        for (const auto& frame : stack) {
            m_state[frame.symbol] = kDone;
            m_depth[frame.symbol] = -1;
        }
        stack.clear();
        return -1;
    }

    std::map<const KtDbSymbol*, eState> m_state;
    std::map<const KtDbSymbol*, int> m_depth;
};

// The names of the inserts, each once, in their order.
std::string NameList(const std::vector<std::string>& names)
{
    std::vector<std::string> unique;
    std::set<std::string> seen;
    for (const std::string& name : names)
        if (seen.insert(name).second)
            unique.push_back(name);
    std::string text;
    for (size_t i = 0; i < unique.size() && i < kNamesShown; ++i)
        text += (i ? "\n" : "") + unique[i];
    if (unique.size() > kNamesShown)
        text += "\n(" + std::to_string(unique.size() - kNamesShown) + " more)";
    return text;
}

// A message of the drawing core's own texts, formatted with one text.
void ShowCoreMessage(PfWindow* owner, unsigned id, const std::string& argument)
{
    char text[4096] = {};
    CAD_MsgFormat(text, sizeof text, Kt2_Module(), id, argument.c_str());
    CAD_MsgBox(owner, 0, kMsgErrorBox, kMsgIdLiteral, text);
}

void ReportInsertsLeft(const std::vector<std::string>& names)
{
    ShowCoreMessage(nullptr, kKt2IdsSymbolInsertsLeft, NameList(names));
}

// The catalogue editor, as the symbol commands make a symbol's object: it
// is opened by the symbol editor, on the main window.
class CatalogueEditorMaker : public LvSymbolObjectMaker {
public:
    CatalogueEditorMaker() : m_before(LvSetSymbolObjectMaker(this)) {}
    ~CatalogueEditorMaker() override { LvSetSymbolObjectMaker(m_before); }
    CatalogueEditorMaker(const CatalogueEditorMaker&) = delete;
    CatalogueEditorMaker& operator=(const CatalogueEditorMaker&) = delete;

    int CreateNewObjectFromSymbol(const char* name, int subcategoryId, const char* widthText,
        const char* lengthText) override
    {
        COEMainDialog editor(-1, MainWindow(), COEMainDialog::kAppSymbolEditor);
        return editor.CreateNewObjectFromSymbol(name, subcategoryId, widthText, lengthText);
    }
    void EditObject(int objectId) override
    {
        COEMainDialog editor(objectId, MainWindow(), COEMainDialog::kAppSymbolEditor);
        editor.DoModal();
    }

private:
    static PfWindow* MainWindow()
    {
        KtApp* app = KtGetApp();
        return app ? app->GetFrame() : nullptr;
    }
    LvSymbolObjectMaker* m_before;
};

// Installed while the editor's library is loaded.
const CatalogueEditorMaker kCatalogueEditorMaker;

} // namespace

LvSymbolDwg* LvSymbolApp::SymbolDwg() const
{
    return dynamic_cast<LvSymbolDwg*>(KtTblDrawing::Active());
}

long LvSymbolApp::SendCommand(int id)
{
    if (IsCommandDisabled(id, kCmdCodeProgram))
        return 0;
    return CommandSend(id, kCmdCodeProgram, 0, 0);
}

int LvSymbolApp::IsCommandDisabled(int id, int context)
{
    if (id == kCmdAbout) {
        CAD_MsgLoadString(nullptr, kIdsItIsDisabledForTheCurrentApplication, m_reason, sizeof m_reason);
        return 1;
    }
    return LvApp::IsCommandDisabled(id, context);
}

long LvSymbolApp::CommandExec(int id, int code, long value, unsigned int param)
{
    switch (id) {
    case kCmdNewSymbol: return NewSymbol() ? 1 : 0;
    case kCmdSaveSymbol:
    case kCmdSaveSymbolAs:
    case kCmdSaveAsAlias:
        // An editor started for one symbol ends once that symbol is saved.
        if (SaveSymbol(id != kCmdSaveSymbol) && m_singleSymbol)
            SendCommand(kCmdExit);
        return 1;
    case kCmdAbout:
        // The About box is not there yet: nothing was shown.
        return 0;
    case kCmdInquireDrawing:
        // The symbol editor lists its drawing in the drawing core's summary,
        // not in the planner's drawing inquiry.
        return KtApp::CommandExec(id, code, value, param);
    default: return LvApp::CommandExec(id, code, value, param);
    }
}

bool LvSymbolApp::NewSymbol()
{
    if (LvSymbolDwg* drawing = SymbolDwg()) {
        KtDoc* doc = DocOf(drawing);
        if (doc && doc->IsModified()) {
            std::string title = doc->GetTitle();
            if (title.empty())
                title = LoadStringA(kIdsUntitled, nullptr);
            const int answer = CAD_MsgBox(GetFrame(), 0, kAskYesNoCancel, int(kIdsHasBeenChangedSaveFileBeforeClosing),
                title.c_str());
            if (answer != KT_IDYES && answer != KT_IDNO)
                return false;
            if (answer == KT_IDYES && !SaveSymbol(false))
                return false;
            if (answer == KT_IDNO)
                doc->SetDrawingModifiedFlag(false);
        }
        SendCommand(kCmdCloseSymbol);
    }
    const std::string name = KtIni::GetString(kDefaultTemplate);
    if (!CAD_TemplateRun(name.c_str())) {
        // A template that does not open (gone, a folder, not a drawing):
        // the user is told and gets an empty drawing instead.
        if (name.empty())
            return false;
        ShowCoreMessage(GetFrame(), kKt2IdsSymbolTemplateNotOpened, name);
        if (!CAD_TemplateRun(""))
            return false;
    }
    SendCommand(kCmdNewSymbolDone);
    SendCommand(kCmdZoomSheet);
    return true;
}

bool LvSymbolApp::EditThisSymbol(int objectId, bool ask)
{
    if (ask && !NewSymbol())
        return false;
    if (!SymbolDwg())
        return false;
    LvLibrarian* librarian = Librarian();
    int library = -1;
    if (librarian)
        librarian->FindObjectID(objectId, &library);
    if (library < 0)
        return false;
    ActivateContentPage(KtBar_Content::kPageSymbols);
    SymbolLibraryChanged(librarian->File(library).Text().c_str());
    const std::string name = CommonName(objectId);
    EditThisSymbol(library, objectId, name.c_str(), false);
    return true;
}

bool LvSymbolApp::EditThisSymbol(int library, int objectId, const char* name, bool ask)
{
    if (ask && !NewSymbol())
        return false;
    LvSymbolDwg* drawing = SymbolDwg();
    if (!drawing)
        return false;
    auto* symbol = dynamic_cast<KtDbSymbol*>(drawing->FindOrLoadSymbol(library, objectId, name ? name : ""));
    const std::string symbolName = symbol ? symbol->Name() : std::string(name ? name : "");
    // The definition's own object, so that saving it back replaces it.
    const int symbolObject = symbol && symbol->ObjectID() != -1 ? symbol->ObjectID() : objectId;
    KtDoc* doc = DocOf(drawing);
    if (doc)
        doc->SetTitle(symbolName);
    drawing->SetLibrarySymbol(library, symbolObject, symbolName);
    drawing->SetCurrentSymbolFromControl(-1, symbol ? symbol->ObjectID() : -1, symbolName.c_str());
    if (!symbol)
        return true;

    KtGeInsert record;
    record.m_name = symbolName;
    record.SetScaleFactors(1, 1, 1);
    auto* insert = new KtDbInsert;
    if (insert->SetOBJ(record) != KT_STATUS_OK || !insert->SetDefinition(symbol) ||
        insert->AddToDwg(drawing->EntityHost(), nullptr, 0) < 0 || !insert->GetList()) {
        if (!insert->GetList())
            delete insert;
        return true;
    }
    if (KtDwgSelection* selection = drawing->Selection()) {
        selection->UserClear(true, false);
        selection->UserAdd(insert, false);
        // The symbol's entities take the insert's place, editable one by one.
        CAD_ExplodeSelection(drawing);
    }
    if (doc)
        doc->SetDrawingModifiedFlag(false);
    // The grips of the new selection hold its extent only once they are
    // brought up to date, which a redraw would do later: the zoom to the
    // selection needs it now, or it falls back to the sheet.
    KtGripsUpdate(drawing);
    SendCommand(kCmdZoomDrawing);
    return true;
}

bool LvSymbolApp::BreakNestedSymbols(LvSymbolDwg& drawing)
{
    auto* sets = dynamic_cast<KtSets*>(drawing.Selection());
    if (!sets)
        return true;
    sets->UserSelectAll();
    LvSymbols* symbols = drawing.Symbols();
    if (!symbols || !symbols->IsNested())
        return true;
    // Symbols that hold themselves, nest too deeply or have no definition
    // would never be broken up: the save stops before anything changes.
    NestingDepth depth;
    std::vector<std::string> blocked;
    int deepest = 0;
    for (KtDbInsert* insert : SelectedInserts(*sets)) {
        const int d = depth.Of(*insert);
        if (d < 0)
            blocked.push_back(insert->Name());
        deepest = std::max(deepest, d);
    }
    if (!blocked.empty()) {
        ReportInsertsLeft(blocked);
        return false;
    }
    // Each pass breaks one level; a pass that breaks nothing ends the loop.
    for (int pass = 0; symbols->IsNested(); ++pass) {
        const std::vector<KtDbInsert*> inserts = SelectedInserts(*sets);
        std::vector<std::string> names;
        for (KtDbInsert* insert : inserts)
            names.push_back(insert->Name());
        if (pass > deepest) {
            ReportInsertsLeft(names);
            return false;
        }
        // Only the inserts are broken: lines, polylines and texts stay as
        // they were drawn.
        sets->UserClear(false, false);
        for (KtDbInsert* insert : inserts)
            sets->UserAdd(insert, false);
        const int broke = CAD_ExplodeSelection(&drawing);
        sets->UserSelectAll();
        if (!broke) {
            ReportInsertsLeft(names);
            return false;
        }
    }
    return true;
}

bool LvSymbolApp::RunSaveDialog(LvSymbolDwg& drawing, bool saveAs, SaveChoice& choice)
{
    LvDlg_SymbolCreate dialog(drawing, saveAs, GetFrame());
    if (dialog.DoModal() != kDlgIdOk)
        return false;
    choice.library = dialog.Library();
    choice.objectId = dialog.ObjectId();
    choice.name = dialog.Name();
    choice.categoryId = dialog.CategoryId();
    choice.link = dialog.Link();
    choice.description = dialog.Description();
    choice.replace = dialog.Replace();
    return true;
}

bool LvSymbolApp::SaveSymbol(bool saveAs)
{
    LvSymbolDwg* drawing = SymbolDwg();
    if (!drawing || !drawing->Symbols())
        return false;
    if (!BreakNestedSymbols(*drawing))
        return false;
    SaveChoice choice;
    if (!RunSaveDialog(*drawing, saveAs, choice))
        return false;

    LvLibrarian* librarian = Librarian();
    LvObjects* objects = Objects();
    LvSymbols& symbols = *drawing->Symbols();
    std::string category;
    if (choice.categoryId == -1)
        category = librarian ? librarian->Name(choice.library, false) : std::string();
    else if (objects)
        category = objects->SubcategoryName(choice.categoryId);

    KtDbSymbol* symbol =
        symbols.CreateSymbol(choice.name.c_str(), category.c_str(), choice.description.c_str(), choice.replace);
    if (!symbol)
        return false;
    if (choice.objectId != -1)
        symbol->SetObjectID(choice.objectId);
    // A save that stops after this point takes the new definition back, so
    // that the same save can be tried again; one that replaced the drawing's
    // own and has its inserts now stays, so that no entity is lost.
    auto dropDefinition = [&] {
        if (symbol->RefCount() == 0)
            drawing->DeleteSymbol(symbol);
    };

    int objectId = choice.objectId;
    int madeObject = -1;
    if (choice.link && (choice.objectId == -1 || !choice.replace)) {
        const int made = symbols.CreateObject(symbol, choice.categoryId);
        if (made == -1) {
            char text[1024] = {};
            CAD_MsgFormat(text, sizeof text, nullptr, kIdsUnableToCreateNewObjectInThe, choice.name.c_str(),
                choice.categoryId);
            MessageBoxA(text, kExclamationBox, 0);
            dropDefinition();
            return false;
        }
        symbol->SetObjectID(made);
        objectId = made;
        madeObject = made;
    }
    if (objectId != choice.objectId && objects)
        objects->AddObjectID(objectId, choice.library);

    if (!symbols.AddToLibrary(symbol, choice.library, 0, choice.replace)) {
        // Nothing reached the library: the drawing keeps its changes, nobody
        // is told of a new symbol, and the catalogue object made for it goes
        // again without a question (the user asked for none of it).
        const std::string file = librarian ? HvFile::ToSystemPath(librarian->File(choice.library).Text()) : std::string();
        CAD_MsgBox(GetFrame(), 0, kMsgErrorBox, int(kIdsUnableToWriteSymbolToLibrary), choice.name.c_str(),
            file.c_str());
        if (madeObject != -1 && objects)
            objects->RemoveObjectID(madeObject);
        dropDefinition();
        return false;
    }
    if (librarian) {
        librarian->LoadLibraryA(choice.library, true);
        ActivateContentPage(choice.library == librarian->UserLibrary() ? KtBar_Content::kPageUser
                                                                       : KtBar_Content::kPageSymbols);
        UpdateSymbolPages(kSymbolPagesOfLibrary, librarian->Name(choice.library, true).c_str());
    }
    SendSymbolChanged(kSymbolChangeSaved, uint32_t(objectId), choice.library, choice.name.c_str());
    if (KtDoc* doc = DocOf(drawing))
        doc->SetDrawingModifiedFlag(false);
    return true;
}
