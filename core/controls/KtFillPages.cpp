/*
 * Makes the solid and hatch pages with their tab pictures, and answers for them which drawing is
 * active and which commands are greyed.
 */
#include "core/controls/KtFillPages.h"

#include "core/app/KtApp.h"
#include "core/controls/KtHatchPage.h"
#include "core/controls/KtSolidPage.h"
#include "core/document/KtDwg.h"
#include "core/tables/KtTblDrawing.h"

namespace {
constexpr int kPictureSolid = 61;
constexpr int kPictureSolidAlternate = 86;
constexpr int kPictureHatch = 64;
constexpr unsigned kAppFlagAlternateSolid = 0x200;
} // namespace

KtContentPage* KtMakeFillPage(int pageId, int* picture)
{
    if (pageId == kContentPageSolid) {
        if (picture) {
            // Flag 0x200 picks picture 86; without the flag, or without an application, it is 61.
            KtApp* app = KtGetApp();
            *picture = app && (app->AppFlags() & kAppFlagAlternateSolid) ? kPictureSolidAlternate : kPictureSolid;
        }
        return new KtSolidPage;
    }
    if (pageId == kContentPageHatch) {
        if (picture)
            *picture = kPictureHatch;
        return new KtHatchPage;
    }
    // picture is left unwritten here.
    return nullptr;
}

KtHatchExPage* KtMakeHatchExPage(int pageId)
{
    return new KtHatchExPage(pageId);
}

KtDwg* KtFillPageDrawing()
{
    // Also null when the active entry is not a KtDwg.
    return dynamic_cast<KtDwg*>(KtTblDrawing::Active());
}

bool KtFillPageCommandDisabled(int command)
{
    KtApp* app = KtGetApp();
    // Without an application no command counts as disabled, so the buttons stay enabled.
    return app && app->IsCommandDisabled(command, kFillPageSource) != 0;
}
