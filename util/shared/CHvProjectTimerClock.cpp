#include "util/shared/CHvProjectTimerClock.h"

#include <climits>
#include <cstdio>

CHvProjectTimerClock::CHvProjectTimerClock()
{
    Start(nullptr);
}

void CHvProjectTimerClock::parseAccumToHMS(int seconds, int& hours, int& minutes, int& rest)
{
    hours = seconds / 3600;
    minutes = (seconds - hours * 3600) / 60;
    rest = seconds - hours * 3600 - minutes * 60;
}

std::string CHvProjectTimerClock::Text(int hours, int minutes, int seconds)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hours, minutes, seconds);
    return buffer;
}

void CHvProjectTimerClock::Start(int* accumulated)
{
    m_accumulated = accumulated ? accumulated : &m_own;
    m_sessionTotal = m_sessionHours = m_sessionMinutes = m_sessionSeconds = 0;
    parseAccumToHMS(*m_accumulated, m_hours, m_minutes, m_seconds);
    m_running = true;
    m_accumulatedText = Text(m_hours, m_minutes, m_seconds);
    m_sessionText = Text(0, 0, 0);
}

void CHvProjectTimerClock::Reset(int seconds)
{
    *m_accumulated = seconds;
    m_sessionTotal = m_sessionHours = m_sessionMinutes = m_sessionSeconds = 0;
    parseAccumToHMS(seconds, m_hours, m_minutes, m_seconds);
}

void CHvProjectTimerClock::Advance(int& hours, int& minutes, int& seconds)
{
    if (++seconds == 60) {
        seconds = 0;
        if (++minutes == 60) {
            minutes = 0;
            if (hours < INT_MAX)
                ++hours;
        }
    }
}

void CHvProjectTimerClock::Tick()
{
    if (!m_running)
        return;
    if (*m_accumulated < INT_MAX)
        ++*m_accumulated;
    Advance(m_hours, m_minutes, m_seconds);
    m_accumulatedText = Text(m_hours, m_minutes, m_seconds);
    if (m_sessionTotal < INT_MAX)
        ++m_sessionTotal;
    Advance(m_sessionHours, m_sessionMinutes, m_sessionSeconds);
    m_sessionText = Text(m_sessionHours, m_sessionMinutes, m_sessionSeconds);
}

void CHvProjectTimerClock::Command(int id)
{
    if (id == kPause || id == kStart)
        m_running = id == kStart;
}
