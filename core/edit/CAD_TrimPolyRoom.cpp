/*
 * Tells a trim command in advance whether a polyline has room for the vertices it would add, and
 * shows a message naming the command when it has not.
 */
#include "core/edit/CAD_TrimPolyRoom.h"

#include "core/geomops/CAD_TrimEngine.h"
#include "core/polys/KtDbPoly.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Message 9534's box and the size and context of the command's name in it.
constexpr unsigned kPolyFullFlags = 0x9820;
constexpr unsigned kCommandNameSize = 32;
constexpr int kCommandNameContext = 5;

} // namespace

int CAD_TrimPolyNoRoom(KtDbPoly* poly, int commandId, std::int64_t added)
{
    // The sum is made in 64 bits, so a large added count does not wrap before the limit test.
    if (!poly || !CAD_TrimWouldExceed(std::int64_t(poly->VertexCount()) + added))
        return 0;
    char name[kCommandNameSize] = "";
    // A command without a string still gets the message, with an empty name.
    if (KtAppCommands* commands = KtGetAppCommands())
        if (!commands->GetCommandString(commandId, 0, name, sizeof name, nullptr, kCommandNameContext))
            name[0] = '\0';
    CAD_MsgDispatch(kPolyFullFlags, static_cast<int>(kIdsCannotPerformTooManyVertices), name);
    return 1;
}
