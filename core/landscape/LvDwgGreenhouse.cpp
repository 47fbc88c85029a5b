// The landscape drawing's greenhouse operations: the save with its check of
// unlinked objects, the unlinked-objects dialog and the deletion by maker.
#include "base/lexifile/Lexifile.h"
#include "core/landscape/LvDlg_GreenhouseSave.h"
#include "core/landscape/LvDwg.h"
#include "core/landscape/LvGreenhouse.h"
#include "core/views/KtDoc.h"
#include "core/views/KtDocTemplate.h"
#include "core/views/KtViewsState.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

#include <memory>

bool LvDwg::IsDocumentModified() const
{
    // The first open document found on this drawing decides. A null template counts as an empty
    // list and is passed over.
    for (KtDocTemplate* docTemplate : KtViews().templates)
        for (KtDoc* doc : docTemplate ? docTemplate->GetDocuments() : std::vector<KtDoc*>())
            if (doc && doc->GetDwg() == this)
                return doc->IsModified();
    // Because of this answer, a quick save of a drawing without a document goes on to the check
    // instead of returning the existing id.
    return true;
}

int LvDwg::SaveToGreenhouse(bool quick)
{
    std::unique_ptr<LvGreenhouse> writer(LvGreenhouse::Create(App(), this));
    if (!writer)
        return -1;
    const std::string path = PathName();
    if (quick && path.empty())
        return -1;
    const int existing = writer->ExistingID(Name().Text().c_str(), CHvGreenhouse::kVozuruz, path);
    // Both conditions must hold to skip the dialog: with existing 12 and no changes the method
    // returns 12, while existing -1 or a changed document goes on to the check.
    if (quick && existing != -1 && !IsDocumentModified())
        return existing;
    LvDlg_GreenhouseSave check(*this, LvDlg_GreenhouseSave::kIdSave, nullptr);
    if (check.DoModal() != kDlgIdOk)
        return -1;
    PfUi& ui = PfGetUi();
    ui.OpenProgressWindow(nullptr, Kt_LoadString(nullptr, kIdsSavingGreenhouseObjects));
    const int id = writer->Save();
    ui.CloseProgressWindow();
    // The document's modified mark stays: the greenhouse is no save of the
    // drawing's file.
    return id;
}

void LvDwg::UnlinkedObjects()
{
    LvDlg_GreenhouseSave check(*this, LvDlg_GreenhouseSave::kIdUnlinked, nullptr);
    check.DoModal();
}

void LvDwg::DeleteGreenhouse(int generatedBy)
{
    // The writer is built inside the try, so a std::exception from its construction is reported
    // the same way as one from Delete.
    try {
        LvGreenhouse writer(App(), this);
        writer.Delete(CHvGreenhouse::GeneratedBy(generatedBy));
    } catch (const std::exception& e) {
        DisplaySQLError(nullptr, e);
    }
}
