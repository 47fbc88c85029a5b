/*
 * Plays a clip by moving a frame position on host timer ticks until it reaches a target, then
 * stops and notifies the owner. Opening, closing and seeking stop playback first, and the picture
 * is decoded only when Picture() is asked for it.
 */
#include "core/controls/KtAviMovie.h"

#include <algorithm>

unsigned KtAviMovie::TimerInterval(std::uint32_t frameMicros)
{
    // Rounds to the nearest millisecond: 66667 gives 67, while 400 rounds to 0 and is raised to 1.
    // The 64-bit sum cannot wrap.
    return std::max(1u, static_cast<unsigned>((std::uint64_t{frameMicros} + 500) / 1000));
}

// Resets position and cached picture after failures and closing too, so nothing of the previous
// clip stays in view.
bool KtAviMovie::Opened(KtAviStatus status)
{
    m_status = status;
    m_position = 0;
    m_playTo = 0;
    m_picture = PfImage();
    m_pictureFrame = -1;
    m_host.Repaint();
    return status == KtAviStatus::Ok;
}

bool KtAviMovie::OpenFile(const char* file)
{
    Stop();
    return Opened(file ? m_reader.OpenFile(file) : KtAviStatus::ReadError);
}

bool KtAviMovie::OpenMemory(const std::uint8_t* data, std::size_t size)
{
    Stop();
    return Opened(m_reader.OpenMemory(data, size));
}

void KtAviMovie::CloseMedia()
{
    Stop();
    m_reader.Close();
    Opened(KtAviStatus::ReadError);
}

bool KtAviMovie::GetSource(int& width, int& height)
{
    if (!m_reader.IsOpen())
        return false;
    width = m_reader.Width();
    height = m_reader.Height();
    return true;
}

void KtAviMovie::Move(int x, int y, int width, int height)
{
    m_rect = tagRECT{x, y, x + width, y + height};
    m_host.MoveTo(x, y, width, height);
}

void KtAviMovie::Seek(unsigned frame)
{
    Stop();
    m_position = std::min(frame, GetEnd());
    m_host.Repaint();
}

int KtAviMovie::PlayTo(unsigned frame)
{
    // The current position is a valid target: the next tick then ends playback without moving.
    if (!m_reader.IsOpen() || frame > GetEnd() || frame < m_position)
        return 0;
    m_playTo = frame;
    m_playing = true;
    m_host.StartTimer(TimerInterval(m_reader.FrameMicros()));
    return 1;
}

int KtAviMovie::Stop()
{
    if (m_playing) {
        m_playing = false;
        m_host.StopTimer();
    }
    return 1;
}

std::uint32_t KtAviMovie::ShownFrame() const
{
    const std::uint32_t count = m_reader.FrameCount();
    return count == 0 ? 0 : std::min<std::uint32_t>(m_position, count - 1);
}

const PfImage& KtAviMovie::Picture()
{
    if (!m_reader.IsOpen()) {
        m_picture = PfImage();
        m_pictureFrame = -1;
    } else if (m_pictureFrame != ShownFrame()) {
        // The frame number is noted before reading, so a frame that fails to decode shows empty
        // and is not read again on each repaint.
        m_pictureFrame = ShownFrame();
        if (!m_reader.ReadFrame(ShownFrame(), m_picture))
            m_picture = PfImage();
    }
    return m_picture;
}

void KtAviMovie::OnTick()
{
    if (!m_playing)
        return;
    if (m_position < m_playTo) {
        ++m_position;
        m_host.Repaint();
    }
    if (m_position >= m_playTo) {
        // The end frame is reached: playing stops and the control hears of it.
        Stop();
        // The notice comes last, so playback the owner restarts from within it is not stopped by
        // this tick.
        if (m_owner)
            m_owner->OnMoviePosition(m_position);
    }
}
