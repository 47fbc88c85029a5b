#pragma once
// The project timer bar of the landscape programs ("ProjectTimer", bar 10),
// which shows the time spent on the open project: a bar of the bar layer
// whose clock is not built yet, so it shows an empty bar.
#include "core/bars/KtBar.h"
#include "core/bars/KtBars.h"

inline constexpr int kLvBarTimerID = 10;

class LvBar_Timer : public KtBar {
public:
    // Hidden until the user shows it or the stored bar settings say so.
    LvBar_Timer() : KtBar("ProjectTimer", kLvBarTimerID, nullptr) { SetVisibleFlag(false); }

    // Docked, the bar is as thick as a row of tool buttons, so that it does
    // not widen the dock row it shares with the tool boxes.
    KtBarSize CalcDynamicLayout(int length, uint32_t mode) override
    {
        KtBarSize size = KtBar::CalcDynamicLayout(length, mode);
        const KtBars* bars = KtGetBars();
        const int across = bars ? bars->GetBarHeight() : KtAppBarMetrics().barHeight;
        if (mode & kLmVertDock)
            size.cx = across;
        else if (mode & kLmHorzDock)
            size.cy = across;
        return size;
    }
};
