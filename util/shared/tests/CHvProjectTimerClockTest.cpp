// The project timer's counting, pausing and resetting.
#include <gtest/gtest.h>

#include <climits>

#include "util/shared/CHvProjectTimerClock.h"

namespace {

TEST(CHvProjectTimerClock, FirstSecondFrom3661)
{
    int seconds = 3661;
    CHvProjectTimerClock clock;
    // The clock counts in the caller's variable through this pointer, so the variable must outlive
    // the clock's use of it. 3661 is 3600 + 60 + 1, one of each unit.
    clock.Start(&seconds);
    EXPECT_EQ(clock.AccumulatedText(), "01:01:01");
    clock.Tick();
    EXPECT_EQ(seconds, 3662);
    EXPECT_EQ(clock.AccumulatedText(), "01:01:02");
    EXPECT_EQ(clock.SessionText(), "00:00:01");
}

TEST(CHvProjectTimerClock, CarriesSecondsAndMinutes)
{
    int seconds = 3599;
    CHvProjectTimerClock clock;
    clock.Start(&seconds);
    clock.Tick();
    EXPECT_EQ(clock.AccumulatedText(), "01:00:00");
    // With the tick above, these 58 make 59 seconds of session; the next tick carries into the
    // minutes while the total stands at 3659, or 01:00:59.
    for (int i = 0; i < 58; ++i)
        clock.Tick();
    EXPECT_EQ(clock.SessionText(), "00:00:59");
    clock.Tick();
    EXPECT_EQ(clock.SessionText(), "00:01:00");
    EXPECT_EQ(seconds, 3599 + 60);
    EXPECT_EQ(clock.AccumulatedText(), "01:00:59");
}

TEST(CHvProjectTimerClock, FromHundredHoursTheTextHasNineCharacters)
{
    // One tick makes 360000 seconds, exactly 100 hours. The hours neither wrap nor get cut to two
    // digits, so a display with eight cells is one short.
    int seconds = 100 * 3600 - 1;
    CHvProjectTimerClock clock;
    clock.Start(&seconds);
    clock.Tick();
    EXPECT_EQ(clock.AccumulatedText(), "100:00:00");
}

TEST(CHvProjectTimerClock, PauseStopsAndStartResumes)
{
    int seconds = 10;
    CHvProjectTimerClock clock;
    clock.Start(&seconds);
    clock.Command(CHvProjectTimerClock::kPause);
    EXPECT_FALSE(clock.IsRunning());
    // Ticks may keep arriving during a pause; the clock ignores them, so the caller need not stop
    // its timer.
    clock.Tick();
    EXPECT_EQ(seconds, 10);
    EXPECT_EQ(clock.SessionText(), "00:00:00");
    clock.Command(CHvProjectTimerClock::kStart);
    EXPECT_TRUE(clock.IsRunning());
    clock.Tick();
    EXPECT_EQ(seconds, 11);
    clock.Command(CHvProjectTimerClock::kReset); // the reset button neither pauses nor starts
    EXPECT_TRUE(clock.IsRunning());
}

TEST(CHvProjectTimerClock, ResetWhilePausedShowsTheNewValuesOnceResumed)
{
    int seconds = 3661;
    CHvProjectTimerClock clock;
    clock.Start(&seconds);
    clock.Tick();
    clock.Tick();
    clock.Command(CHvProjectTimerClock::kPause);
    // Reset writes the caller's variable at once but leaves the texts alone. They are renewed by
    // the next tick that counts, so a paused clock keeps showing 01:01:03 until it is resumed.
    clock.Reset(0);
    EXPECT_EQ(seconds, 0);
    EXPECT_EQ(clock.AccumulatedText(), "01:01:03");
    EXPECT_EQ(clock.SessionText(), "00:00:02");
    clock.Tick();
    EXPECT_EQ(clock.AccumulatedText(), "01:01:03");
    clock.Command(CHvProjectTimerClock::kStart);
    clock.Tick();
    // The resumed tick counts from the new value 0, and the session has started over as well.
    EXPECT_EQ(seconds, 1);
    EXPECT_EQ(clock.AccumulatedText(), "00:00:01");
    EXPECT_EQ(clock.SessionText(), "00:00:01");
}

TEST(CHvProjectTimerClock, StopsAtTheLargestInt)
{
    int seconds = INT_MAX;
    CHvProjectTimerClock clock;
    clock.Start(&seconds);
    // At INT_MAX the tick adds nothing, as one more would overflow the int.
    clock.Tick();
    EXPECT_EQ(seconds, INT_MAX);
    // Without Start there is no variable from the caller; the clock then counts in storage of its
    // own and is already running.
    CHvProjectTimerClock own;
    own.Tick();
    EXPECT_EQ(own.Accumulated(), 1);
}

TEST(CHvProjectTimerClock, SplitsSeconds)
{
    // The values of -1 show that each of the three outputs is really written.
    int h = -1, m = -1, s = -1;
    CHvProjectTimerClock::parseAccumToHMS(3661, h, m, s);
    // Packs the three parts into one number for a single comparison: 1, 1, 1 gives 10101.
    EXPECT_EQ(h * 10000 + m * 100 + s, 10101);
    CHvProjectTimerClock::parseAccumToHMS(86399, h, m, s);
    EXPECT_EQ(CHvProjectTimerClock::Text(h, m, s), "23:59:59");
}

} // namespace
