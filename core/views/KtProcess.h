#pragma once
// The progress of one long operation (opening or saving a large drawing, a
// big render, an import): a row of title, bar and message, shown in the
// given window or in the main frame's status bar, that the operation polls
// for an abort by Escape. The row itself is drawn by the window layer
// through KtProcessRow; what it shows and when is decided here, without a
// toolkit. For work that cannot tell how far it is, a thread of its own
// computes a moving highlight every 50 ms and the row shows the newest frame
// whenever the owner polls (GTK draws on its UI thread only).
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/PfGdiTypes.h"

class PfWindow;

// One animation frame of the bar: vertical lines from top + 1 to bottom - 1
// in their colours, and the parts left and right of them filled with the
// button face ([from, to) in x over the whole height; empty when to <= from).
struct KtProcessFrame {
    struct Line {
        int x = 0;
        PfColor colour;
    };
    std::vector<Line> lines;
    int top = 0, bottom = 0;
    int leftFillFrom = 0, leftFillTo = 0;
    int rightFillFrom = 0, rightFillTo = 0;
    PfColor face;
};

// Where the row's three windows go in rect (client coordinates of the
// parent), given the title's text size and the width of a caption button.
struct KtProcessLayout {
    PfRect title, bar, message;
};
inline constexpr int kProcessBarWidth = 114;
inline constexpr int kProcessBarHeight = 12;
inline constexpr int kProcessBarId = 2473;
inline constexpr int kProcessTitleId = 2472;
inline constexpr int kProcessMessageId = 2474;
KtProcessLayout KtProcessLayoutRow(const PfRect& rect, int titleWidth, int titleHeight, int captionButtonWidth);

// The bar position for a percentage: no number gives 0, the rest is held to
// 0..100 and truncated.
int KtProcessPercent(double percent);
// The percentage that position of length stands for; 0 for a length of 0
// (or less).
double KtProcessFraction(double position, double length);

// The animation thread: a std::thread that draws a frame, sleeps 50 ms and
// stops when asked; Stop returns only after the thread has ended.
class KtProcessThread {
public:
    // client: the bar's client rectangle; shadow and face: the button shadow
    // and button face colours the highlight fades between.
    KtProcessThread(const PfRect& client, PfColor shadow, PfColor face);
    ~KtProcessThread();
    KtProcessThread(const KtProcessThread&) = delete;
    KtProcessThread& operator=(const KtProcessThread&) = delete;

    // Starts the thread; false when it cannot be made.
    bool Start();
    // Asks the thread to stop and waits until it has ended.
    void Stop();
    // The next frame; moves the highlight on by 4 pixels. Called by the
    // thread itself while it runs.
    KtProcessFrame DrawFrame();
    // The newest frame the thread drew, with the count of frames so far.
    std::optional<KtProcessFrame> Newest(uint64_t* count = nullptr) const;
    bool Done() const;

    int Position() const { return m_position; }
    bool FirstPass() const { return m_firstPass; }

private:
    // The thread's own loop.
    void InitInstance();
    // The thread is over: done is signalled.
    void Delete();

    PfRect m_client;
    PfColor m_shadow, m_face;
    int m_position = 0;
    bool m_firstPass = true;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_done = false;
    std::optional<KtProcessFrame> m_newest;
    uint64_t m_frames = 0;
    std::thread m_thread;
};

// The windows of the row, made by the window layer.
class KtProcessRow {
public:
    virtual ~KtProcessRow() = default;
    virtual void SetMessage(const std::string& text) = 0;
    virtual void SetPosition(int percent) = 0;
    virtual void ShowFrame(const KtProcessFrame& frame) = 0;
    // The bar's client rectangle and the colours the animation uses.
    virtual PfRect BarClient() const = 0;
    virtual PfColor ButtonShadow() const = 0;
    virtual PfColor ButtonFace() const = 0;
};

struct KtProcessRequest {
    std::string title;
    std::string message;
    PfWindow* parent = nullptr;   // null: the main frame's status bar
    const PfRect* rect = nullptr; // null: the parent's client rectangle, 3 pixels in
    bool animate = false;         // the bar shows the moving highlight
};

class KtProcess {
public:
    using RowMaker = std::function<std::unique_ptr<KtProcessRow>(const KtProcessRequest&)>;
    // The window layer installs how rows are made; without one the process
    // shows nothing but still answers aborts. Answers the maker before.
    static RowMaker SetRowMaker(RowMaker maker);
    // The key test; without one, the window bridge's Escape key. Answers the
    // test before.
    using KeyTest = std::function<bool()>;
    static KeyTest SetAbortKeyTest(KeyTest test);

    KtProcess(const char* title, const char* message, PfWindow* parent = nullptr, const PfRect* rect = nullptr,
              bool animate = false);
    virtual ~KtProcess();
    KtProcess(const KtProcess&) = delete;
    KtProcess& operator=(const KtProcess&) = delete;

    // The current process of the application, null when none.
    static KtProcess* Current();
    // Set once any process saw an abort; cleared when a new one starts.
    static bool AppAborted();

    void SetMessage(int stringId);
    void SetMessage(const char* text);
    // Moves the bar (unless the animation owns it) and answers CheckForAbort.
    bool SetProgress(double percent);
    // Position over length of a file or buffered stream, as a percentage.
    bool SetProgress(uint64_t position, uint64_t length);
    bool SetProgress(int handle);
    // True once Escape was seen down; stays true for the object's life.
    // The key's queued presses go with it, so that they answer nothing else.
    bool CheckForAbort();

    bool Aborted() const { return m_aborted; }
    // A print job's error stops the operation as Escape would.
    void MarkAborted() { SetAborted(true); }
    // Sets or clears the abort flag that CheckForAbort answers; the flag of
    // the whole application is left as it is.
    void SetAborted(bool aborted) { m_aborted = aborted; }
    int Position() const { return m_position; }
    const std::string& Message() const { return m_message; }
    bool Animated() const { return m_thread != nullptr; }
    KtProcessRow* Row() const { return m_row.get(); }

private:
    void ShowNewestFrame();

    bool m_aborted = false;
    int m_position = 0;
    std::string m_message;
    std::unique_ptr<KtProcessRow> m_row;
    std::unique_ptr<KtProcessThread> m_thread;
    uint64_t m_shownFrame = 0;
};

// The printing abort procedure: error 0 continues (true); any other error
// marks the current process aborted and stops the job (false).
bool CAD_PrintAbortProc(void* printerDC, int error);
