/*
 * Passes image requests to the given drawing's image table, which is looked up afresh on each
 * call, and falls back to a fixed answer when there is none.
 */
#include "core/tables/KtImage.h"

#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblImage.h"

namespace {

KtTbl_IMAGE* ImageTable(KtTblDrawing* dwg)
{
    KtTables* tables = KtTables::Active();
    if (!dwg || !tables)
        return nullptr;
    // The cast gives null both for a missing table and for one of another type, so callers need a
    // single test.
    return dynamic_cast<KtTbl_IMAGE*>(tables->GetTablePtr(kTblIdImage, dwg));
}

} // namespace

KtImage* KtImageLib::LoadImageA(const std::string& name, KtTblDrawing* dwg, int embedded)
{
    if (name.empty() || !dwg)
        return nullptr;
    KtTbl_IMAGE* table = ImageTable(dwg);
    return table ? table->LoadImageA(name.c_str(), embedded) : nullptr;
}

int KtImageLib::ReleaseImage(const char* name, KtTblDrawing* dwg, int embedded)
{
    if (KtTbl_IMAGE* table = ImageTable(dwg))
        table->ReleaseImage(name, embedded);
    // The answer is 1 even when no table was found.
    return 1;
}

int KtImageLib::SetImageEmbedded(const char* name, KtTblDrawing* dwg, int embedded)
{
    if (!dwg)
        return 0;
    KtTbl_IMAGE* table = ImageTable(dwg);
    return table ? table->SetImageEmbedded(name, embedded) : 0;
}
