#include "core/views/KtDockBars.h"

#include "core/app/CAD_AppFocus.h"
#include "core/commands/KtCmd.h"
#include "core/views/KtMenu.h"
#include "resources/kt2/Kt2CommandIds.h"

int KtDockAreaHeight(int side, int libraryHeight, bool flatLook)
{
    if (!flatLook)
        return libraryHeight;
    if (side == kDockTop)
        return libraryHeight <= 0 ? 2 : libraryHeight + 1;
    if (side == kDockBottom)
        return libraryHeight > 0 ? libraryHeight + 1 : libraryHeight;
    return libraryHeight;
}

std::vector<KtDockStroke> KtDockAreaEdges(int side, int width, int height, bool flatLook, bool flatMenus)
{
    using Colour = KtDockStroke::Colour;
    std::vector<KtDockStroke> strokes;
    if (!flatLook || width <= 0 || height <= 0)
        return strokes;
    if (side == kDockTop) {
        // The first row is outside the client: the line under the menu.
        strokes.push_back({ { 0, 0, width + 1, 1 }, flatMenus ? Colour::Face : Colour::Shadow });
        if (height > 2)
            strokes.push_back({ { 0, 2, width, height - 2 }, Colour::Face });
        if (!flatMenus && height > 1)
            strokes.push_back({ { 0, 1, width + 1, 1 }, Colour::Highlight });
    } else if (side == kDockBottom) {
        // The last row is outside the client.
        strokes.push_back({ { 0, height - 1, width, 1 }, Colour::Highlight });
        const int client = height - 1;
        if (client > 2)
            strokes.push_back({ { 0, 0, width, client - 2 }, Colour::Face });
        if (client > 1)
            strokes.push_back({ { 0, client - 2, width + 1, 1 }, Colour::Shadow });
    }
    return strokes;
}

bool KtDockAreaContextMenu(KtCmd* active, uint32_t style, PfWindow* owner)
{
    if (!active || active->GetCommandID() == kCmdModalDialog)
        return false;
    if (!(style & kDockNoCommandMenu) && !active->IsContextMenu())
        active->CreateContextMenu();
    // The bar list of the bar collection comes here once the bars land; the
    // collection has no bars to list yet.
    if (active->IsContextMenu() && !active->ContextMenuItems().empty())
        active->AppendContextMenu(0, MF_SEPARATOR);
    else if (!active->IsContextMenu())
        active->CreateContextMenu();
    active->AppendContextMenu(kCmdCustomize, 0);
    active->DisplayContextMenu(owner, 0);
    CAD_AppRestoreFocus();
    return true;
}
