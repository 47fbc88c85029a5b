#include "core/settings/CAD_Dwg.h"

#include "core/util/CAD_Msg.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {
// A question in a box with OK and Cancel.
constexpr unsigned kAskFlags = CADMSG_BOX | (KtMsgKind_Question << 8) | KtMsgButtons_OkCancel;
static_assert(kAskFlags == 0x8701);
} // namespace

bool CAD_DwgEraseAll(const char* confirm, KtEraseDrawing* drawing, bool ask)
{
    if (!drawing)
        return false;
    if (ask && CAD_MsgDispatch(kAskFlags, int(kIdsOKToDeleteEverything), confirm ? confirm : "") != KT_IDOK)
        return false;
    drawing->MarkModified();
    drawing->ResetEntityWalk();
    // The undo journal is kept: erasing everything is one step the user can undo.
    drawing->EraseAllAsOneUndoStep();
    drawing->PostCommand(kCmdUpdateViews);
    return true;
}
