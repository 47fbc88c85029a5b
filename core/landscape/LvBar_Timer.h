#pragma once
// The project timer bar of the landscape programs ("ProjectTimer", bar 10),
// which shows the time spent on the open project: a bar of the bar layer
// whose clock is not built yet, so it shows an empty bar.
#include "core/bars/KtBar.h"

inline constexpr int kLvBarTimerID = 10;

class LvBar_Timer : public KtBar {
public:
    LvBar_Timer() : KtBar("ProjectTimer", kLvBarTimerID, nullptr) {}
};
