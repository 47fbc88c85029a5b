/*
 * Reads the drawing's remembered matrix and flags once and runs onePass as often as asked inside a
 * single undo step. Each pass transforms the current selection without drawing, and
 * CAD_TranTakeResults turns the outcome into the selection for the next pass while gathering it in
 * one accumulated set. Drawing, the grips and the edit bar are caught up after the last pass.
 */
#include "core/edit/CAD_RepeatTransform.h"

#include <climits>
#include <cmath>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtCmd_Simple.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_Tran.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtSet.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Par.h"
#include "platform/PfUi.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The data class of a plain number.
constexpr uint32_t kDtcScalar = 0x10103;
// The input line's size.
constexpr int kCountChars = 256;
constexpr unsigned kRenderErase = 0x40;

std::string loaded(unsigned id)
{
    char buffer[kCountChars] = "";
    CAD_MsgLoadString(nullptr, id, buffer, sizeof buffer);
    return buffer;
}

// The count the user types; 0 when cancelled or when the text gives none.
int askCount()
{
    char text[kCountChars] = "";
    const std::string title = loaded(kIdsRepeatTransformation);
    const std::string prompt = loaded(kIdsNumberOfTimesToRepeatTransformation);
    if (CAD_MsgInput(nullptr, title.c_str(), 0, prompt.c_str(), text, kCountChars) != KT_IDOK)
        return 0;
    return CAD_RepeatTransformCount(text);
}

// One pass over the current selection; false when a confirmed Escape asks
// to stop after it.
bool onePass(KtDwg* drawing, KtSets& sets, const KtGeMatrix3d& matrix, unsigned flags, KtSet& accumulated)
{
    KtDbEntities& ents = *drawing->Entities();
    KtDbDrawing* host = drawing->EntityHost();
    // added collects entities that are new, replaced the originals that a conversion stands in
    // for; an entity changed in place goes into neither.
    KtSet added(host), replaced(host);
    std::vector<KtDbEntity*> selected;
    if (!CAD_TranSelected(sets, selected))
        return false;
    bool goOn = true;
    ents.ListOpen();
    for (KtDbEntity* e : selected) {
        // A confirmed Escape lets the pass under way finish.
        if (goOn && CAD_CheckEscapeAbort())
            goOn = false;
        // The result can be the same entity, changed in place, or a different one; null leads to
        // the conversion below.
        KtDbEntity* result = ents.Transform(e, matrix, flags | kTranNoDraw);
        if (result != nullptr) {
            if (result != e)
                added.Add(result);
        } else {
            KtSet* converted = ents.ConvertAndTransform(e, matrix, flags | kTranNoDraw);
            if (converted == nullptr || !converted->IsAny()) {
                if (converted != nullptr)
                    ents.Host().FreeSet(converted);
                break;
            }
            added.Add(converted, false);
            // When copying, the original stays, so it counts as replaced only without the copy
            // flag.
            if (!(flags & kTranCopy))
                replaced.Add(e);
            ents.Host().FreeSet(converted);
        }
    }
    ents.ListClose(1);
    CAD_TranTakeResults(&accumulated, replaced, added);
    return goOn;
}

} // namespace

int CAD_RepeatTransformCount(const char* text)
{
    double value = 0.0;
    if (text == nullptr || !CAD_ParNumber(kDtcScalar, 0, 0, text, &value) || !std::isfinite(value))
        return 0;
    // A count past the largest int is no count at all, like a word.
    const double whole = std::trunc(value);
    // Tested before the cast, which is undefined outside int's range. A typed 2.9 gives 2, 0.5
    // truncates to 0 and gives 0, and 2147483648 is one past the limit and gives 0.
    if (whole <= 0.0 || whole > double(INT_MAX))
        return 0;
    return static_cast<int>(whole);
}

void CAD_RepeatTransform(KtDwg* drawing, int ask)
{
    KtSets* sets = drawing != nullptr ? KtDwgGetSets(drawing) : nullptr;
    if (sets == nullptr || drawing->Entities() == nullptr || !sets->IsAny(0) || !drawing->CanRepeat())
        return;
    const int count = ask ? askCount() : 1;
    if (count <= 0)
        return;
    KtGrips* grips = KtDwgGrips(drawing);
    // Switched off only after the last early return, so each path from here reaches the
    // SetEnabled(1) below.
    if (grips != nullptr) {
        grips->Unrubberband();
        grips->SetEnabled(0);
    }
    PfWaitCursor wait;
    KtGeMatrix3d matrix;
    unsigned flags = 0;
    drawing->GetRepeat(matrix, flags);
    KtDbDrawing* host = drawing->EntityHost();
    // Without copying, the old positions are wiped from the views now, while the selection still
    // holds the originals; the passes themselves don't draw.
    if (!(flags & kTranCopy))
        sets->Render(0, kRenderErase, host, nullptr);
    drawing->UndoOpen(kCmdCommand160);
    KtSet accumulated(host);
    for (int pass = 0; pass < count; ++pass) {
        if (!onePass(drawing, *sets, matrix, flags, accumulated))
            break;
    }
    accumulated.Render(0, host, nullptr);
    sets->Render(0, 0, host, nullptr);
    // Tests the remembered flags: the kTranNoDraw that onePass adds for itself does not count
    // here.
    if (flags & kTranNoDraw) {
        KtGetCmdHost().CommandSend(kCmdRedrawAll, kCmdCodeProgram, 0, 0);
    }
    if (grips != nullptr) {
        grips->SetEnabled(1);
        grips->Update(0, 0);
    }
    if (sets->GetEntityCount(0) == 1)
        drawing->Entities()->EditBarUpdate(sets->GetOneEntity(0), 0);
}
