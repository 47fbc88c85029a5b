/*
 * Answers a running macro's Escape polls and its case-sensitivity question.
 */
#include "core/macro/KtMacroHost.h"

#include "core/util/CAD_Str.h"

bool KtMacroHost::PollEscape()
{
    // Reading and clearing in one step makes a noted press count once.
    if (m_escapeNoted.exchange(false))
        return true;
    return PollEscapeHeld();
}

bool KtMacroHost::PollEscapeHeld()
{
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastKeyPoll < std::chrono::milliseconds(50))
        return false;
    m_lastKeyPoll = now;
    return EscapeKeyDown();
}

bool KtMacroHost::CaseSensitive() const
{
    return CAD_StrCaseSensitive(kStrCmpMacroCase);
}
