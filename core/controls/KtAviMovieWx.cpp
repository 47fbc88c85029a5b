/*
 * Shows an animation control's movie in a wx child window. CreateMovieWindow, installed as the
 * controls' creator, makes the window, opens the file and returns a handle that passes its calls
 * on to the movie inside. The movie in turn works the window through the host interface, asking
 * for ticks, repaints and moves, and OnPaint draws the picture it holds at that moment. Deleting
 * the handle destroys window, timer and movie together.
 */
#include "core/controls/KtAviMovieWx.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "core/controls/KtAviMovie.h"

namespace {

class MovieWindow;

// The window and its timer; the movie lives beside it and the window goes
// with it.
class MovieWindow : public wxWindow, public KtAviMovieHost {
public:
    MovieWindow(wxWindow* parent, KtCtlAnimation& owner)
        : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(1, 1), wxBORDER_NONE), m_movie(*this, &owner),
          m_timer(this)
    {
        // wxAutoBufferedPaintDC needs this style: the background is left to OnPaint, which fills
        // the whole window itself.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &MovieWindow::OnPaint, this);
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_movie.OnTick(); });
    }
    ~MovieWindow() override { m_timer.Stop(); }

    KtAviMovie& Movie() { return m_movie; }

    // Start takes an int, so longer times are capped: 0xFFFFFFFF would turn into -1, which wxTimer
    // reads as "keep the former interval".
    void StartTimer(unsigned ms) override { m_timer.Start(static_cast<int>(std::min(ms, 0x7FFFFFFFu))); }
    void StopTimer() override { m_timer.Stop(); }
    void Repaint() override { Refresh(false); }
    void MoveTo(int x, int y, int width, int height) override { SetSize(x, y, std::max(width, 1), std::max(height, 1)); }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(wxBrush(GetParent() ? GetParent()->GetBackgroundColour() : *wxWHITE));
        dc.Clear();
        const PfImage& picture = m_movie.Picture();
        if (picture.IsEmpty())
            return;
        // wxImage has room for width × height × 3 bytes, so Pixels() must hold exactly one entry
        // per pixel; alpha is dropped.
        wxImage image(picture.Width(), picture.Height());
        unsigned char* rgb = image.GetData();
        for (const PfRgba& p : picture.Pixels()) {
            *rgb++ = p.r;
            *rgb++ = p.g;
            *rgb++ = p.b;
        }
        dc.DrawBitmap(wxBitmap(image), 0, 0);
    }

    KtAviMovie m_movie;
    wxTimer m_timer;
};

// The control's movie window: the wx window, destroyed with it.
class MovieHandle : public KtCtlMovieWindow {
public:
    explicit MovieHandle(MovieWindow* window) : m_window(window) {}
    ~MovieHandle() override
    {
        // The movie lets go of the control first, so it holds no pointer to it while the window is
        // torn down.
        m_window->Movie().SetOwner(nullptr);
        m_window->Destroy();
    }
    MovieHandle(const MovieHandle&) = delete;
    MovieHandle& operator=(const MovieHandle&) = delete;
    bool OpenFile(const char* file) override { return m_window->Movie().OpenFile(file); }
    void CloseMedia() override { m_window->Movie().CloseMedia(); }
    bool GetSource(int& width, int& height) override { return m_window->Movie().GetSource(width, height); }
    void Move(int x, int y, int width, int height) override { m_window->Movie().Move(x, y, width, height); }
    unsigned GetStart() override { return m_window->Movie().GetStart(); }
    unsigned GetEnd() override { return m_window->Movie().GetEnd(); }
    unsigned GetPosition() override { return m_window->Movie().GetPosition(); }
    void Seek(unsigned frame) override { m_window->Movie().Seek(frame); }
    int PlayTo(unsigned frame) override { return m_window->Movie().PlayTo(frame); }
    int Stop() override { return m_window->Movie().Stop(); }

private:
    MovieWindow* m_window;
};

KtCtlMovieWindow* CreateMovieWindow(KtCtlAnimation& owner, const char* file)
{
    auto* parent = static_cast<wxWindow*>(owner.GetWindow());
    if (!parent || !file)
        return nullptr;
    auto* window = new MovieWindow(parent, owner);
    // No handle exists yet, so a window whose clip fails to open is destroyed here.
    if (!window->Movie().OpenFile(file)) {
        window->Destroy();
        return nullptr;
    }
    window->Show();
    return new MovieHandle(window);
}

} // namespace

void KtAviMovieInstallWx()
{
    KtCtlSetMovieWindowCreate(&CreateMovieWindow);
}

void KtAviMovieRemoveWx()
{
    // Setting null yields the creator installed until now; if that was another one, it is put
    // back.
    if (KtCtlMovieWindowCreate create = KtCtlSetMovieWindowCreate(nullptr); create != &CreateMovieWindow)
        KtCtlSetMovieWindowCreate(create);
}
