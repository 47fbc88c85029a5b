/*
 * Keeps the named coordinate systems in table rows and moves them to and from a drawing record.
 * Each access casts the row's object to KtUCS, so a row with another object or none counts as
 * having no system. Save_CAD3D writes name and matrix pairs and Load_CAD3D reads them in the same
 * order, so the two must change together.
 */
#include "core/tables/KtTblUCS.h"

#include <memory>
#include <string>
#include <unordered_set>

#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTblText.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtStatus.h"
#include "platform/PfTextCodec.h"
#include "resources/kt2/Kt2StringIds.h"

KtRow* KtTbl_UCS::RowAt(int row)
{
    // Row numbers start at m_base. A row outside the table yields null, which both matrix methods
    // test for.
    const int index = row - m_base;
    return index >= 0 && index < int(m_rows.size()) ? m_rows[size_t(index)] : nullptr;
}

KtGeMatrix3d KtTbl_UCS::GetRowMatrix(int row)
{
    KtRow* r = RowAt(row);
    const auto* ucs = r ? dynamic_cast<const KtUCS*>(r->GetObjectPtr()) : nullptr;
    return ucs ? ucs->GetMatrix() : KtGeMatrix3d();
}

void KtTbl_UCS::SetRowMatrix(int row, const KtGeMatrix3d& matrix)
{
    KtRow* r = RowAt(row);
    if (!r)
        return;
    if (auto* ucs = dynamic_cast<KtUCS*>(r->GetObjectPtr())) {
        *ucs = matrix;
        return;
    }
    // Deleting null does nothing, so a row without an object takes this path too.
    delete r->GetObjectPtr();
    r->SetObjectPtr(new KtUCS(matrix));
}

int KtTbl_UCS::MapRowToID(int row)
{
    const int index = row - m_base;
    return index >= 0 && index < kUCSPresets ? kUCSIdWorld + index : 0;
}

void KtTbl_UCS::Save_CAD3D(KtSaveContext& context)
{
    bool any = false;
    for (size_t i = kUCSPresets; i < m_rows.size(); ++i) {
        const KtRow* row = m_rows[i];
        if (row->GetFlags() & kRowHidden)
            continue;
        // A row without a system still writes a default one, because the reader expects a matrix
        // after each name.
        const auto* ucs = dynamic_cast<const KtUCS*>(row->GetObjectPtr());
        context.WriteString(row->Name());
        (ucs ? *ucs : KtUCS()).Save_CAD3D(context);
        any = true;
    }
    if (any)
        context.WriteString(std::string());
}

namespace {

// The name as the table compares names: every character folded.
std::string FoldedName(const std::string& name)
{
    std::string key;
    // DecodeAt sets n to the bytes it consumed, which is the loop's step.
    for (size_t pos = 0, n = 0; pos < name.size(); pos += n)
        PfTextCodec::AppendUtf8(key, KtTblFold(PfTextCodec::DecodeAt(name, pos, n)));
    return key;
}

} // namespace

int KtTbl_UCS::Load_CAD3D(KtLoad& load)
{
    // A set of the names held, so that a record of many names reads in
    // time proportional to its length.
    std::unordered_set<std::string> held;
    for (const KtRow* row : m_rows)
        held.insert(FoldedName(row->Name()));
    unsigned unusable = 0;
    struct Tell {
        KtLoad& load;
        unsigned& count;
        // Also when the record turns out damaged further on: what was left
        // out before the damage is told.
        ~Tell()
        {
            if (!count)
                return;
            char text[512] = "";
            CAD_MsgFormat(text, sizeof text, Kt2_Module(), kKt2IdsDrawingUnusableUCS, load.GetName().c_str(), count);
            CAD_MsgDispatchText(kMsgWarning, text);
        }
    } tell{load, unusable};
    for (;;) {
        // Cut before the comparison, so names differing only past the limit count as one.
        const std::string name = KtTblCutChars(load.ReadString().c_str(), kTblNameChars);
        if (name.empty())
            break;
        auto ucs = std::make_unique<KtUCS>();
        ucs->Load_CAD3D(load);
        // Tested after the matrix is read, so the stream already stands at the next name.
        if (!ucs->IsUsable()) {
            ++unusable;
            continue;
        }
        // Also catches a repeat within the record: the first one wins.
        if (!held.insert(FoldedName(name)).second)
            continue;
        auto* row = new KtRow(name.c_str(), nullptr, nullptr, 0, 0, ucs.get());
        if (AddRow(row) == Hv::kidNotInTable) {
            // ucs still owns the system here; clearing the pointer prevents a second delete.
            row->SetObjectPtr(nullptr);
            delete row;
            continue;
        }
        ucs.release();
    }
    return -1;
}
