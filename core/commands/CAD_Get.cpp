/*
 * Hands out and takes back the numbered selection handles of a drawing. The in-use marks are kept
 * in the drawing's KtSets, and one number serves for both the walker and the set slot, so freeing
 * a handle clears both.
 */
#include "core/commands/CAD_Get.h"

#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtWalkDrawing.h"
#include "core/util/CAD_Msg.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Walkers start from the drawing's first entity forwards.
constexpr unsigned kWalkerFlags = 0;

KtStatus Report(unsigned id, std::uint32_t handle)
{
    CAD_MsgDispatch(kMsgErrorBox, static_cast<int>(id), handle);
    return KtStatusMake(id, kMsgErrorBox);
}

} // namespace

KtStatus CAD_GetAllocate(KtDwg* drawing, std::uint32_t* handle)
{
    KtSets* sets = KtDwgGetSets(drawing);
    if (!sets || !handle)
        return Report(kIdsCantOpenSelectionNoMoreSelectionHandles, 0);
    // The lowest free number wins: with 2 and 3 in use, the answer is 4.
    for (std::uint32_t h = kFirstSelectionHandle; h <= kLastSelectionHandle; ++h) {
        if (sets->WalkerInUse(static_cast<int>(h)))
            continue;
        sets->SetWalkerInUse(static_cast<int>(h), true);
        // A drawing without an entity host still gets its handle; there is just no walker to
        // reset.
        if (KtWalkDrawing* walks = drawing->EntityHost() ? drawing->EntityHost()->Walks() : nullptr)
            walks->GetReset(kWalkerFlags, static_cast<int>(h));
        *handle = h;
        return KT_STATUS_OK;
    }
    CAD_MsgDispatch(kMsgErrorBox, static_cast<int>(kIdsCantOpenSelectionNoMoreSelectionHandles));
    return KtStatusMake(kIdsCantOpenSelectionNoMoreSelectionHandles, kMsgErrorBox);
}

KtStatus CAD_GetFree(KtDwg* drawing, std::uint32_t handle)
{
    KtSets* sets = KtDwgGetSets(drawing);
    if (!sets)
        return KT_STATUS_OK;
    for (std::uint32_t h = kFirstSelectionHandle; h <= kLastSelectionHandle; ++h) {
        if (handle != 0 && h != handle)
            continue;
        // Only handle 0 skips unused walkers. A handle given by number has its slot destroyed even
        // when its walker is not marked, and a number outside 2 to 7 matches nothing.
        if (handle == 0 && !sets->WalkerInUse(static_cast<int>(h)))
            continue;
        sets->Destroy(static_cast<int>(h));
        sets->SetWalkerInUse(static_cast<int>(h), false);
    }
    return KT_STATUS_OK;
}

KtStatus CAD_GetCheckSlot(KtDwg*, std::uint32_t handle, std::uint32_t* out)
{
    // Checks the range alone, not whether the handle is in use.
    if (handle < kFirstSelectionHandle || handle > kLastSelectionHandle)
        return Report(kIdsInvalidSelectionHandle, handle);
    if (out)
        *out = handle;
    return KT_STATUS_OK;
}
