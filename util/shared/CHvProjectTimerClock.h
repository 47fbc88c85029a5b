#pragma once
// The counting of the project timer window without its window: the caller's
// accumulated seconds and the session's, split into hours, minutes and
// seconds, the texts the two displays show, pausing and resetting.
#include <string>

class CHvProjectTimerClock {
public:
    // The buttons' command ids.
    static constexpr int kReset = 7132;
    static constexpr int kPause = 7133;
    static constexpr int kStart = 7134;

    CHvProjectTimerClock();
    // Counts into *accumulated from now (a null pointer counts into the
    // clock's own integer); the session starts at 0 and the clock runs.
    void Start(int* accumulated);
    // Sets the caller's seconds to seconds at once and clears the session; the
    // displays show the new values at the next counted second.
    void Reset(int seconds);
    // One counted second; nothing while paused. The caller's seconds stop at
    // the largest int.
    void Tick();
    // The pause and start buttons: the clock runs after a command from the
    // start button only.
    void Command(int id);
    bool IsRunning() const { return m_running; }

    // "%02d:%02d:%02d" as the displays show them.
    const std::string& AccumulatedText() const { return m_accumulatedText; }
    const std::string& SessionText() const { return m_sessionText; }
    int Accumulated() const { return *m_accumulated; }
    int SessionSeconds() const { return m_sessionTotal; }

    static void parseAccumToHMS(int seconds, int& hours, int& minutes, int& rest);
    static std::string Text(int hours, int minutes, int seconds);

private:
    void Advance(int& hours, int& minutes, int& seconds);

    int m_own = 0;
    int* m_accumulated = &m_own;
    int m_hours = 0, m_minutes = 0, m_seconds = 0;
    int m_sessionTotal = 0;
    int m_sessionHours = 0, m_sessionMinutes = 0, m_sessionSeconds = 0;
    bool m_running = true;
    std::string m_accumulatedText;
    std::string m_sessionText;
};
