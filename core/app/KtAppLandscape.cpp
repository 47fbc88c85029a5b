/*
 * Answers which landscape program runs by testing the installed application's second flag word,
 * read afresh on each call.
 */
#include "core/app/KtAppLandscape.h"

#include "core/util/KtAppCommands.h"

namespace {
uint32_t Flags2()
{
    const KtAppCommands* app = KtGetAppCommands();
    return app ? app->AppFlags2() : 0;
}
} // namespace

bool KtAppLandscape::InLandscape()
{
    // Comparing with the whole mask demands both bits: 0x400 alone gives 0x400, not 0x2000400, so
    // false.
    return (Flags2() & kAppFlags2LandscapeBits) == kAppFlags2LandscapeBits;
}

bool KtAppLandscape::InGlyphor()
{
    return (Flags2() & kAppFlags2Glyphor) != 0;
}

bool KtAppLandscape::InPlanner()
{
    return InLandscape() && !InGlyphor();
}

KtAppLandscape* KtAppLandscape::Running()
{
    // Casts across to a sibling base; a null application gives null too.
    return dynamic_cast<KtAppLandscape*>(KtGetAppCommands());
}
