// The symbol import of the landscape application: symbols are made in the
// symbol libraries for the catalogue's symbol rows not imported yet.
#include <memory>
#include <string>

#include "base/hv/HvArray.h"
#include "base/hv/HvFormat.h"
#include "base/lexifile/Lexifile.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvDbObject.h"
#include "core/landscape/LvObjects.h"
#include "core/util/CAD_Msg.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The columns of a row of the Symbols table, by position.
enum SymbolColumn : int {
    kColObjectID = 1,
    kColImageIndex = 2,
    kColImported = 5,
};

// The lists of names are wrapped at this many characters.
constexpr int kListWidth = 50;

// The progress line while the rows are imported: the status pane only.
constexpr uint32_t kMsgProgressLine = KtMsgKind_Info << 8;
// The closing count of the symbols made, in a box with an OK button.
constexpr uint32_t kMsgImportedBox = CADMSG_BOX | (KtMsgKind_Info << 8);

enum class RowResult { Created, AlreadyThere, NotMade };

// One row: marked imported unless it is to be tried again.
RowResult ImportRow(LvApp& app, HvUpdate& row)
{
    auto mark = [&row] { row.SetBoolean(kColImported, true); };
    if (row.GetInteger(kColImported, 0) != 0)
        return RowResult::NotMade;
    const int objectId = row.GetInteger(kColObjectID, -1);
    LvObjects& index = *app.Objects();
    if (index.Library(objectId) != -1 && index.Index(objectId) != -1) {
        mark();
        CAD_MsgDispatch(kMsgWarning, int(kIdsSymbolAlreadyExistsAndWillNotBe), app.CommonName(objectId).c_str(),
                        objectId);
        return RowResult::AlreadyThere;
    }
    if (row.GetInteger(kColImageIndex, -1) < 0) {
        mark();
        return RowResult::NotMade;
    }
    const int library = index.Library(objectId);
    if (library == -1) {
        mark();
        return RowResult::NotMade;
    }
    // The row's symbol is made from the library's symbol at its index; the
    // symbol library files are not read yet, so no library opens and the
    // row is tried again at the next import.
    return RowResult::NotMade;
}

// False when the rows cannot be read or the user stopped with Escape.
bool ImportRows(LvApp& app, HvStringArray& created, HvStringArray& failed)
{
    LvDbObject* db = app.ObjectDatabase();
    if (!db || !app.Objects())
        return false;
    std::unique_ptr<HvUpdate> rows(db->CreateUpdate("Select * from Symbols where SymbolImported = false", app.GetFrame()));
    if (!rows->IsValid())
        return false;
    const int count = rows->GetRowCount();
    if (count <= 0)
        return true;
    app.InitProcess(Kt_LoadString(nullptr, kIdsCreatingNewSymbols).c_str(), count);
    PfWaitCursor wait;
    int done = 0;
    while (rows->Read()) {
        app.SetProcess(done);
        ++done;
        CAD_MsgDispatch(kMsgProgressLine, int(kIdsImportingSymbolOfPleaseWaitOrPress), done, count);
        if (PfGetUi().IsEscapeDown()) {
            app.DeleteProcess();
            return false;
        }
        const RowResult result = ImportRow(app, *rows);
        rows->Update();
        if (result == RowResult::Created)
            created.Add(app.CommonName(rows->GetInteger(kColObjectID, -1)));
        else if (result == RowResult::NotMade)
            failed.Add(app.CommonName(rows->GetInteger(kColObjectID, -1)));
    }
    app.DeleteProcess();
    return true;
}

} // namespace

void LvApp::ImportSymbols()
{
    HvStringArray created;
    HvStringArray failed;
    if (!ImportRows(*this, created, failed)) {
        CAD_MsgDispatch(kMsgWarning, int(kIdsUnableToImportSymbolsFromDatabase));
        return;
    }
    if (!failed.IsEmpty())
        CAD_MsgDispatch(kMsgWarning, int(kIdsUnableToImportSymbols), failed.GetSize(),
                        failed.MakeList(HvFormat::kAsIs, kListWidth).c_str());
    if (created.GetSize() == 1)
        CAD_MsgDispatch(kMsgImportedBox, int(kIdsThereWas1SymbolCreated), created.MakeList(HvFormat::kAsIs, kListWidth).c_str());
    else if (created.GetSize() > 1)
        CAD_MsgDispatch(kMsgImportedBox, int(kIdsThereWereSymbolsCreated), created.GetSize(),
                        created.MakeList(HvFormat::kAsIs, kListWidth).c_str());
}
