/*
 * Stands in for the window, the project timer and the application a view talks to, so that a test
 * can drive a view and read back what it asked for. The window and the application keep public
 * fields: a test sets inputs such as the client size or the preferences and reads outputs such as
 * rectangles, bar texts and posted commands. Scroll positions pass through one clamp against the
 * total size, so sizes must come before a position can stick. The application passes itself to
 * Install for its own lifetime and hands out timers that write to a log the test can own.
 */
#pragma once
// A window and an application for the view's tests: the window has a client
// size and a scroll position kept within the scrolled extent, and records
// what was asked of it; the application records the panes refreshed and the
// progress shown.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "photo/view/CLumoraViewApp.h"
#include "photo/view/CViewWindow.h"

class FakeViewWindow : public CViewWindow {
public:
    explicit FakeViewWindow(int width = 800, int height = 600) : m_client{0, 0, width, height} {}

    void SetCapture() override { m_capture = true; }
    void ReleaseCapture() override { m_capture = false; }
    bool HasCapture() const override { return m_capture; }
    void SetCursor(int cursorId) override { m_cursor = cursorId; }
    int GetCursor() const override { return m_cursor; }
    void InvalidateClient(const tagRECT& rect, bool erase) override
    {
        m_rects.push_back(rect);
        m_erase.push_back(erase);
    }
    void InvalidateAll(bool erase) override
    {
        ++m_all;
        m_lastAllErase = erase;
    }
    tagRECT GetClientRect() const override { return m_client; }
    tagPOINT GetCursorPos() const override { return m_cursorPos; }
    bool HasScrollBar(bool horizontal) const override
    {
        // Strictly larger, so a page 800 wide in a client 800 wide has no bar. The client's left
        // and top are 0, which lets right and bottom serve as its width and height.
        return horizontal ? m_total.cx > m_client.right : m_total.cy > m_client.bottom;
    }
    void ScrollLine(bool, int) override {}
    tagPOINT GetScrollPosition() const override { return m_scroll; }
    void SetScrollPosition(tagPOINT position) override
    {
        // The inner max keeps the upper limit from falling below 0, which std::clamp does not
        // allow. A total of 2000 in a client of 800 gives 0 to 1200; a total of 640 gives 0 to 0.
        m_scroll.x = std::clamp(position.x, 0, std::max(0, m_total.cx - m_client.right));
        m_scroll.y = std::clamp(position.y, 0, std::max(0, m_total.cy - m_client.bottom));
    }
    void SetScrollSizes(tagSIZE total, tagSIZE, tagSIZE) override
    {
        m_total = total;
        // A smaller total can leave the old position out of range: with 800 of client, a position
        // of 1000 drops to 200 when the total becomes 1000.
        SetScrollPosition(m_scroll);
    }
    void SetFocusRect(const tagRECT& rect) override { m_focus = rect; }
    void SetPlacementOutline(const PfRegion&) override {}
    void SetHorizonLine(const tagRECT& line) override { m_horizon = line; }

    // Empties the invalidation record only; scroll position, cursor, capture and m_lastAllErase
    // keep their values.
    void ClearRecord()
    {
        m_rects.clear();
        m_erase.clear();
        m_all = 0;
    }

    tagRECT m_client;
    tagSIZE m_total{0, 0};
    tagPOINT m_scroll{0, 0};
    tagPOINT m_cursorPos{0, 0};
    bool m_capture = false;
    int m_cursor = 0;
    std::vector<tagRECT> m_rects;
    // Runs parallel to m_rects: entry i is the erase flag of rectangle i.
    std::vector<bool> m_erase;
    int m_all = 0;
    bool m_lastAllErase = false;
    tagRECT m_focus{};
    tagRECT m_horizon{};
};

// A project timer window that writes down what the view asks of it.
class FakeTimerWindow : public CProjectTimerWindow {
public:
    explicit FakeTimerWindow(std::vector<std::string>& log) : m_log(log) {}
    void Execute(int* seconds) override
    {
        // The pointer is kept past the call because Reset writes through it, so the counter must
        // outlive the timer's use.
        m_seconds = seconds;
        m_log.push_back("execute");
    }
    void SetTitle(const std::string& title) override { m_log.push_back("title " + title); }
    void Show(bool show) override { m_log.push_back(show ? "show" : "hide"); }
    void Reset(int seconds) override
    {
        if (m_seconds)
            *m_seconds = seconds;
        m_log.push_back("reset " + std::to_string(seconds));
    }
    void Destroy() override { m_log.push_back("destroy"); }

private:
    // Held by reference, so the log has to outlive the timer.
    std::vector<std::string>& m_log;
    int* m_seconds = nullptr;
};

class FakeViewApp : public CLumoraViewApp {
public:
    FakeViewApp() { Install(this); }
    ~FakeViewApp() override { Install(nullptr); }
    // A copy's destructor would call Install(nullptr) while the first object was still in use.
    FakeViewApp(const FakeViewApp&) = delete;
    FakeViewApp& operator=(const FakeViewApp&) = delete;

    CLumoraViewPreferences ReadPreferences() override { return m_prefs; }
    void RefreshPanes(int flag) override { m_refreshes.push_back(flag); }
    void BeginAutoSaveProgress() override { ++m_progressBegun; }
    void EndAutoSaveProgress() override { ++m_progressEnded; }
    std::string UnsavedBackupFolder() override { return m_unsavedFolder; }
    void SetBarText(CLumoraBarControl control, const std::string& text) override
    {
        m_barTexts.emplace_back(control, text);
    }
    void PostCommand(CDocView*, int commandId) override { m_posted.push_back(commandId); }
    tagSIZE ScreenClientSize() override { return m_screen; }

    CLumoraViewPreferences m_prefs;
    tagSIZE m_screen{0, 0};
    std::vector<int> m_refreshes;
    // The project timers made for views write here; none made unless set.
    bool m_makesTimers = false;
    std::vector<std::string> m_timerLog;
    std::vector<std::string>* m_timerLogTo = &m_timerLog; // a test's own log outlives the view
    std::map<std::string, int> m_greenhouseTimes;
    std::unique_ptr<CProjectTimerWindow> CreateProjectTimer() override
    {
        if (!m_makesTimers)
            return nullptr;
        return std::make_unique<FakeTimerWindow>(*m_timerLogTo);
    }
    int GetGreenhouseTime(const std::string& name) override
    {
        // Looked up with find, so that asking for an unknown name gives 0 and adds no entry to the
        // map.
        const auto it = m_greenhouseTimes.find(name);
        return it == m_greenhouseTimes.end() ? 0 : it->second;
    }
    int m_progressBegun = 0;
    int m_progressEnded = 0;
    std::string m_unsavedFolder;
    std::vector<std::pair<CLumoraBarControl, std::string>> m_barTexts;
    std::vector<int> m_posted;
};
