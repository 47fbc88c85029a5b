#pragma once
// The front an application object's tests start it on, without a window:
// what the start asks of the front is written down in the test's log, and
// the main frame is a window that stands for one.
#include <string>
#include <vector>

#include "core/app/KtAppFront.h"

class KtTestLogFront : public KtAppFront {
public:
    // logInstanceCheck: the single-instance check is a line of the log too
    // ("single-instance"); the main frame always is ("main-frame").
    KtTestLogFront(std::vector<std::string>& log, bool logInstanceCheck)
        : m_log(log), m_logInstanceCheck(logInstanceCheck)
    {
    }
    bool OtherInstanceAnswered() override
    {
        if (m_logInstanceCheck)
            m_log.push_back("single-instance");
        return otherInstance;
    }
    PfWindow* CreateMainFrame() override
    {
        m_log.push_back("main-frame");
        return Frame();
    }
    // The main frame every start on this front gets.
    static PfWindow* Frame()
    {
        static char frame;
        return reinterpret_cast<PfWindow*>(&frame);
    }

    // What the check of another running start answers.
    bool otherInstance = false;

private:
    std::vector<std::string>& m_log;
    bool m_logInstanceCheck;
};

// The lines of log that begin with head, in order.
inline std::vector<std::string> KtTestLogLines(const std::vector<std::string>& log, const std::string& head)
{
    std::vector<std::string> lines;
    for (const std::string& l : log)
        if (l.rfind(head, 0) == 0)
            lines.push_back(l);
    return lines;
}
