#pragma once
// The project timer: a small modeless window at the top right of the screen
// with two clocks, the project's accumulated time (counted into the caller's
// integer of seconds) and the current session's, and buttons to pause,
// resume and reset them. Escape leaves it open; Enter ends it.
#include <wx/window.h>

#include "util/dialogs/CHvUICtlLCD.h"
#include "util/dialogs/CHvUIDlg.h"
#include "util/shared/CHvProjectTimerClock.h"

class CHvUIDlgProjectTimer : public CHvUIDlg {
public:
    static constexpr int kTemplate = 8113;
    static constexpr int kAccumulatedDisplay = 7130;
    static constexpr int kSessionDisplay = 7131;
    static constexpr int kReset = CHvProjectTimerClock::kReset;
    static constexpr int kPause = CHvProjectTimerClock::kPause;
    static constexpr int kStart = CHvProjectTimerClock::kStart;
    static constexpr int kCountingTimer = 25431;

    CHvUIDlgProjectTimer();
    ~CHvUIDlgProjectTimer() override;

    // Makes the window modeless over parent, counting into *accumulatedSeconds
    // (which must outlive the window); shown unless show is false (a caller
    // that shows it later).
    void execute(int* accumulatedSeconds, wxWindow* parent, bool show = true);
    // The caller's seconds set at once, the session cleared; the displays
    // follow at the next counted second.
    void reset(int seconds);
    // Ends the window.
    void destroy();

    const CHvProjectTimerClock& Clock() const { return m_clock; }

    void onInitDialog() override;
    bool onWMCommand(int id, int code) override;
    void onTimer(int timerId) override;

private:
    void ShowTexts();

    CHvProjectTimerClock m_clock;
    int* m_pending = nullptr;
    CHvUICtlLCD m_accumulated;
    CHvUICtlLCD m_session;
};
