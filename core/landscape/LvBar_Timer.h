#pragma once
// The project timer bar of the landscape programs ("ProjectTimer", bar 10),
// which shows the time spent on the open project. Its window comes with the
// bar layer: until then it is the bar that layer stands for, which cannot be
// made.
#include "core/views/KtBars.h"

inline constexpr int kLvBarTimerID = 10;

class LvBar_Timer : public KtBar {
public:
    LvBar_Timer() : KtBar("ProjectTimer", kLvBarTimerID) {}
};
