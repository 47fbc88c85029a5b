#pragma once
// The movie window's player, free of any toolkit: a clip read by our AVI
// reader, a position counted in frames from 0 to the end (the frame count,
// one past the last frame, where the last frame stays in view), and playing
// to a chosen frame on a timer at the clip's frame time. The timer tick that
// brings the position to the frame played to stops the playing and reports
// that position to the control (its end-frame notice), which may play again.
//
// The window layer gives it a timer and a repaint (KtAviMovieHost) and shows
// Picture(); tests tick it by hand.
#include <cstdint>
#include <string>

#include "core/controls/KtAviReader.h"
#include "core/entities/KtCtlTable.h"
#include "platform/PfGdiTypes.h"
#include "platform/PfImage.h"

class KtAviMovieHost {
public:
    virtual ~KtAviMovieHost() = default;
    // Ticks OnTick every ms milliseconds until StopTimer.
    virtual void StartTimer(unsigned ms) = 0;
    virtual void StopTimer() = 0;
    // The picture changed.
    virtual void Repaint() = 0;
    // Where the movie sits in the control's window.
    virtual void MoveTo(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
};

class KtAviMovie : public KtCtlMovieWindow {
public:
    // The frame time as a timer interval: at least 1 ms.
    static unsigned TimerInterval(std::uint32_t frameMicros);

    // owner receives the end-frame notice (none: no one).
    KtAviMovie(KtAviMovieHost& host, KtCtlAnimation* owner) : m_host(host), m_owner(owner) {}

    // The control that hears of the end frame (none: nobody).
    void SetOwner(KtCtlAnimation* owner) { m_owner = owner; }

    // ---- The movie window ------------------------------------------------
    bool OpenFile(const char* file) override;
    // The same with the clip's bytes (tests, fuzzing).
    bool OpenMemory(const std::uint8_t* data, std::size_t size);
    void CloseMedia() override;
    bool GetSource(int& width, int& height) override;
    void Move(int x, int y, int width, int height) override;
    unsigned GetStart() override { return 0; }
    unsigned GetEnd() override { return m_reader.FrameCount(); }
    unsigned GetPosition() override { return m_position; }
    void Seek(unsigned frame) override;
    int PlayTo(unsigned frame) override;
    int Stop() override;

    // ---- What it shows -----------------------------------------------------
    bool IsPlaying() const { return m_playing; }
    // Why the last open failed (Ok after a good one).
    KtAviStatus LastStatus() const { return m_status; }
    // The frame in view: the one at the position, the last one at the end.
    std::uint32_t ShownFrame() const;
    const PfImage& Picture();
    tagRECT Rect() const { return m_rect; }
    std::uint32_t FrameMicros() const { return m_reader.FrameMicros(); }

    // One tick of the timer.
    void OnTick();

private:
    bool Opened(KtAviStatus status);

    KtAviMovieHost& m_host;
    KtCtlAnimation* m_owner;
    KtAviReader m_reader;
    KtAviStatus m_status = KtAviStatus::ReadError;
    unsigned m_position = 0;
    unsigned m_playTo = 0;
    bool m_playing = false;
    PfImage m_picture;
    std::int64_t m_pictureFrame = -1;
    tagRECT m_rect{};
};
