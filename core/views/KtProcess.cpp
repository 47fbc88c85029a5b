/*
 * Runs the progress row of a long operation and tells that operation when to give up. The work
 * calls one of the SetProgress forms at intervals; each ends in CheckForAbort, which also passes
 * the newest animation frame to the row. With animation on, a second thread computes the frames
 * and leaves the latest one under a mutex, while the row itself is touched on the polling side.
 * The current process and the application-wide abort flag are plain globals that each new
 * KtProcess takes over.
 */
#include "core/views/KtProcess.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "base/lexifile/Lexifile.h"
#include "core/app/KtApp.h"
#include "core/util/CAD_Buf.h"
#include "core/util/CAD_Msg.h"
#include "platform/PfUi.h"

namespace {

// A static inside a function is built on first use, so a maker can be installed while other static
// objects are still being initialised.
KtProcess::RowMaker& RowMakerSlot()
{
    static KtProcess::RowMaker maker;
    return maker;
}

KtProcess::KeyTest& KeyTestSlot()
{
    static KtProcess::KeyTest test;
    return test;
}

// The virtual key of Ctrl+Break.
constexpr int kVkCancel = 0x03;

// Names the process constructed last, without owning it; outer processes are not stacked.
KtProcess* g_current = nullptr;
bool g_appAborted = false;

// One colour channel of the fade, i lines away from the dark head, with the fraction dropped: dark
// 128 and step 1.5 give 135 at i = 5. A face darker than the shadow simply makes step negative.
uint8_t ChannelAt(int dark, double step, int i)
{
    const double value = dark + i * step;
    return static_cast<uint8_t>(std::clamp(static_cast<int>(value), 0, 255));
}

} // namespace

KtProcessLayout KtProcessLayoutRow(const PfRect& rect, int titleWidth, int titleHeight, int captionButtonWidth)
{
    KtProcessLayout row;
    // Centred in height, then one pixel down: a 13-pixel title in a 20-pixel rect lands at y + 4.
    row.title = {rect.x, rect.y + (rect.height - titleHeight) / 2 + 1, titleWidth, titleHeight};
    row.bar = {row.title.Right() + 10, rect.y + (rect.height - kProcessBarHeight) / 2 + 1, kProcessBarWidth,
               kProcessBarHeight};
    const int messageLeft = row.bar.Right() + 10;
    // A rect too narrow for all three parts leaves the message a width of 0, not a negative one.
    row.message = {messageLeft, row.title.y, std::max(0, rect.Right() - captionButtonWidth - messageLeft),
                   titleHeight};
    return row;
}

int KtProcessPercent(double percent)
{
    // A NaN would pass through clamp, and converting it to int is undefined.
    if (std::isnan(percent))
        return 0;
    // Clamping comes before the cast, so huge values cannot overflow the int; 99.9 gives 99.
    return static_cast<int>(std::clamp(percent, 0.0, 100.0));
}

double KtProcessFraction(double position, double length)
{
    // Written as a negation so that a NaN length is caught as well.
    if (!(length > 0.0))
        return 0.0;
    return position / length * 100.0;
}

// ---- KtProcessThread ------------------------------------------------------

KtProcessThread::KtProcessThread(const PfRect& client, PfColor shadow, PfColor face)
    : m_client(client), m_shadow(shadow), m_face(face)
{
}

KtProcessThread::~KtProcessThread()
{
    // Destroying a std::thread that is still joinable ends the program, so the join has to happen
    // here at the latest.
    Stop();
}

bool KtProcessThread::Start()
{
    if (m_thread.joinable())
        return true;
    try {
        // The thread works on this very object, which must therefore stay in place until Stop has
        // joined.
        m_thread = std::thread([this] { InitInstance(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void KtProcessThread::Stop()
{
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the loop's test
        // and its wait.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // A second Stop, as from the destructor, finds nothing to join and returns.
    if (m_thread.joinable())
        m_thread.join();
}

void KtProcessThread::InitInstance()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        // Drawing goes on without the lock, so a poll in Newest does not wait for it.
        lock.unlock();
        KtProcessFrame frame = DrawFrame();
        lock.lock();
        m_newest = std::move(frame);
        // Counted under the same lock that stores the frame, so Newest hands out a matching pair.
        ++m_frames;
        // The predicate sends a spurious wake-up back to waiting, while Stop cuts the 50 ms short.
        m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stop; });
    }
    // Delete takes the same non-recursive mutex, so holding it here would deadlock.
    lock.unlock();
    Delete();
}

void KtProcessThread::Delete()
{
    {
        std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_wake.notify_all();
}

bool KtProcessThread::Done() const
{
    std::lock_guard lock(m_mutex);
    return m_done;
}

std::optional<KtProcessFrame> KtProcessThread::Newest(uint64_t* count) const
{
    std::lock_guard lock(m_mutex);
    if (count)
        *count = m_frames;
    // The frame is copied out under the lock; before the first one is drawn the answer is empty.
    return m_newest;
}

KtProcessFrame KtProcessThread::DrawFrame()
{
    const int left = m_client.x;
    const int right = m_client.Right();
    const int width = m_client.width;
    const int half = width / 2;

    KtProcessFrame frame;
    frame.top = m_client.y;
    frame.bottom = m_client.Bottom();
    frame.face = m_face;

    // A bar narrower than two pixels has no fade to spread.
    const auto step = [half](int dark, int light) { return half > 0 ? double(light - dark) / half : 0.0; };
    const double stepR = step(m_shadow.R(), m_face.R());
    const double stepG = step(m_shadow.G(), m_face.G());
    const double stepB = step(m_shadow.B(), m_face.B());

    int smallest = right, largest = left - 1;
    // On the first pass the tail grows with the head: at position 4 it has the offsets 4 to 0,
    // later always half the width.
    const int n = m_firstPass ? m_position : half;
    for (int i = n; i >= 0; --i) {
        // After the wrap to 0 the offset can exceed the position; the absolute value folds that
        // part of the tail back at the left edge.
        int x = left + std::abs(m_position - i);
        if (x > right)
            x = 2 * right - x;
        // Columns at the edges are left out, so a frame at position 0 of the first pass has no
        // lines and is all face.
        if (left < x && x < right - 1) {
            frame.lines.push_back({x, PfColor::Rgb(ChannelAt(m_shadow.R(), stepR, i), ChannelAt(m_shadow.G(), stepG, i),
                                                   ChannelAt(m_shadow.B(), stepB, i))});
            smallest = std::min(smallest, x);
            largest = std::max(largest, x);
        }
    }
    if (frame.lines.empty()) {
        frame.leftFillFrom = left;
        frame.leftFillTo = right;
        frame.rightFillFrom = frame.rightFillTo = right;
    } else {
        frame.leftFillFrom = left;
        frame.leftFillTo = smallest;
        frame.rightFillFrom = largest + 1;
        frame.rightFillTo = right;
    }

    m_position += 4;
    // Once cleared the flag stays so; later rounds start with a full tail, as if the highlight had
    // bounced off the left edge.
    if (m_position > half)
        m_firstPass = false;
    // Twice the width is one trip there and back: for 114 pixels the position runs to 224, then
    // restarts at 0.
    if (m_position >= 2 * width)
        m_position = 0;
    return frame;
}

// ---- KtProcess ------------------------------------------------------------

KtProcess::RowMaker KtProcess::SetRowMaker(RowMaker maker)
{
    // The moved-from slot holds an unspecified value until the next line fills it.
    RowMaker before = std::move(RowMakerSlot());
    RowMakerSlot() = std::move(maker);
    return before;
}

KtProcess::KeyTest KtProcess::SetAbortKeyTest(KeyTest test)
{
    KeyTest before = std::move(KeyTestSlot());
    KeyTestSlot() = std::move(test);
    return before;
}

KtProcess* KtProcess::Current()
{
    return g_current;
}

bool KtProcess::AppAborted()
{
    return g_appAborted;
}

KtProcess::KtProcess(const char* title, const char* message, PfWindow* parent, const PfRect* rect, bool animate)
    : m_message(message ? message : "")
{
    g_current = this;
    g_appAborted = false;
    // Without a window of its own the row takes the status bar's place,
    // which the application knows for as long as the row shows there.
    if (!parent)
        if (KtApp* app = KtGetApp())
            app->m_state |= kAppStateStatusProgress;
    if (RowMakerSlot()) {
        KtProcessRequest request{title ? title : "", m_message, parent, rect, animate};
        m_row = RowMakerSlot()(request);
    }
    if (animate && m_row) {
        // Size and colours are read here, on the constructing thread, so the animation thread has
        // no need of the row.
        m_thread = std::make_unique<KtProcessThread>(m_row->BarClient(), m_row->ButtonShadow(), m_row->ButtonFace());
        if (!m_thread->Start())
            m_thread.reset(); // the bar then moves through SetProgress alone
    }
}

KtProcess::~KtProcess()
{
    if (m_thread)
        m_thread->Stop();
    m_thread.reset();
    // A process started later may have taken the place; its entry must survive the end of this
    // one.
    if (g_current == this)
        g_current = nullptr;
    // The row goes before the status text is written, because a row's own clean-up may blank the
    // status bar.
    m_row.reset();
    if (KtApp* app = KtGetApp(); app && (app->m_state & kAppStateStatusProgress)) {
        app->m_state &= ~kAppStateStatusProgress;
        PfGetUi().SetStatusText(std::string());
    }
    // What the work left out (an import's count) stays in the status line
    // the progress row gave back.
    if (const char* held = CAD_MsgHeldStatus(); held[0] && PfGetUi().HasStatusPane())
        PfGetUi().SetStatusText(held);
}

void KtProcess::SetMessage(int stringId)
{
    SetMessage(Kt_LoadString(nullptr, static_cast<unsigned>(stringId)).c_str());
}

void KtProcess::SetMessage(const char* text)
{
    m_message = text ? text : "";
    if (m_row)
        m_row->SetMessage(m_message);
}

bool KtProcess::SetProgress(double percent)
{
    if (!m_thread) {
        // With a thread running, the percentage is dropped and the call serves as a poll.
        m_position = KtProcessPercent(percent);
        if (m_row)
            m_row->SetPosition(m_position);
    }
    return CheckForAbort();
}

bool KtProcess::SetProgress(uint64_t position, uint64_t length)
{
    return SetProgress(KtProcessFraction(static_cast<double>(position), static_cast<double>(length)));
}

// An int argument selects this overload and is read as a buffer handle; a percentage must be
// passed as a double.
bool KtProcess::SetProgress(int handle)
{
    return SetProgress(uint64_t{CAD_BufGetPosition(handle)}, uint64_t{CAD_BufGetSize(handle)});
}

bool KtProcess::CheckForAbort()
{
    // Polling is what moves the animation on screen, so it comes before the key test.
    ShowNewestFrame();
    // Escape and Ctrl+Break are read from the keyboard itself: the
    // operation keeps the event loop from running while it works.
    const bool down = KeyTestSlot() ? KeyTestSlot()() : (PfGetUi().IsEscapeDown() || PfGetUi().IsKeyDown(kVkCancel));
    if (down) {
        g_appAborted = true;
        m_aborted = true;
        // The key stops the work and only that: its presses still queued
        // would answer the message the stop brings up before it is seen.
        PfGetUi().PurgeKeyEvents();
        return true;
    }
    return m_aborted;
}

void KtProcess::ShowNewestFrame()
{
    if (!m_thread || !m_row)
        return;
    uint64_t count = 0;
    std::optional<KtProcessFrame> frame = m_thread->Newest(&count);
    // Counts start at 1, so the first frame differs from the initial 0; a repeated poll draws
    // nothing, and frames made between two polls are skipped.
    if (frame && count != m_shownFrame) {
        m_shownFrame = count;
        m_row->ShowFrame(*frame);
    }
}

bool CAD_PrintAbortProc(void* /*printerDC*/, int error)
{
    if (error == 0)
        return true;
    // This marks the process alone, not the application-wide flag; its next CheckForAbort answers
    // true with no key down.
    if (KtProcess* process = KtProcess::Current())
        process->MarkAborted();
    return false;
}
