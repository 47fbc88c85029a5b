/*
 * Walks the application's bars by slot, then each toolbox's sets and tools, for a command id, and
 * keeps the place of the last hit in one global so that a continued call resumes just behind it.
 */
#include "core/bars/CAD_BarsFindTool.h"

#include "core/bars/KtBar_Tool.h"
#include <algorithm>

#include "core/bars/KtBars.h"

namespace {

// Where the last search stopped: the slot, set and position of its hit.
struct SearchPosition {
    int slot = 0;
    int set = 0;
    int position = -1;
};
SearchPosition g_search;

} // namespace

bool CAD_BarsFindTool(int command, KtBar_Tool*& bar, int& set, int& position, bool cont)
{
    bar = nullptr;
    if (!cont)
        g_search = SearchPosition{ 1, 0, -1 };
    const KtBars* bars = KtGetBars();
    if (!bars)
        return false;
    for (int slot = std::max(1, g_search.slot); slot < bars->GetCount(); ++slot) {
        auto* tools = dynamic_cast<KtBar_Tool*>(bars->GetBar(slot));
        const bool resume = slot == g_search.slot;
        if (!tools || !tools->IsToolBar() || tools->GetCtlCount() == 0)
            continue;
        const auto& sets = tools->GetToolBarPtr()->sets;
        for (int s = resume ? g_search.set : 0; s < static_cast<int>(sets.size()); ++s) {
            const auto& tl = sets[static_cast<size_t>(s)].tools;
            // After a hit at slot 2, set 1, position 3, a continued search starts at position 4 of
            // that set; later sets and bars start at 0.
            const int from = (resume && s == g_search.set) ? g_search.position + 1 : 0;
            for (int p = from; p < static_cast<int>(tl.size()); ++p) {
                if (tl[static_cast<size_t>(p)].id != command)
                    continue;
                g_search = SearchPosition{ slot, s, p };
                bar = tools;
                set = s;
                position = p;
                return true;
            }
        }
    }
    // Parks the search past the last bar, so repeated continued calls don't wrap round to the
    // first hit.
    g_search = SearchPosition{ bars->GetCount(), 0, -1 };
    return false;
}
