/*
 * Serves the variable table from the variable catalogue, using the row number as the variable's
 * id. Names and keywords are both the catalogued name. Saving and loading pass the work on to the
 * drawing's variables.
 */
#include "core/tables/KtTblVar.h"

#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblText.h"
#include "core/tables/KtVar.h"
#include "platform/PfArchive.h"

void KtTblSkipRecord(KtLoad& load)
{
    const uint32_t length = load.RecordLength();
    load.CheckCount(length, 1, "table record");
    // Widened to 64 bits, so a length above 2147483647 still moves forward.
    load.Seek(int64_t(length), PfSeekFrom::Current);
}

int KtTbl_VAR::GetCount()
{
    return kVarCount;
}

int KtTbl_VAR::GetRowName(int row, char* buf, unsigned size)
{
    // Cleared first, so a failed lookup leaves an empty text.
    if (buf && size)
        buf[0] = 0;
    const KtVarEntry* e = KtVar::Entry(row);
    if (!e)
        return 0;
    KtTblCopyText(e->name, buf, size);
    return 1;
}

int KtTbl_VAR::GetRowParse(int row, char* buf, unsigned size)
{
    if (buf && size)
        buf[0] = 0;
    const KtVarEntry* e = KtVar::Entry(row);
    if (!e) {
        ReportMissingRow(row);
        return 0;
    }
    KtTblCopyText(e->name, buf, size);
    return 1;
}

void KtTbl_VAR::Save_CAD3D(KtSaveContext& context)
{
    if (m_drawing)
        m_drawing->Variables().Save_CAD3D(context, m_drawing);
}

int KtTbl_VAR::Load_CAD3D(KtLoad& load)
{
    if (load.GetLoadFlags() & KtLoad::kLoadMerge) {
        KtTblSkipRecord(load);
        return -1;
    }
    // These two bytes precede the variables only in this version; left unread, they would shift
    // everything after them.
    if (load.Version() == HvArchive::kVersion401)
        load.SetTableRevision(load.ReadUShort());
    if (m_drawing)
        m_drawing->Variables().Load_CAD3D(load, m_drawing);
    return -1;
}
