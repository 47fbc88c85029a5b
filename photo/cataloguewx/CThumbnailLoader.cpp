/*
 * Makes square thumbnails on worker threads and hands them back in batches. Submit fills m_jobs,
 * Work takes one job at a time and runs Make without the lock, and Deliver appends to m_results,
 * which Take empties. m_mutex guards both queues, the generation, the running count and the stop
 * flag. StartGeneration clears outdated entries from both queues, and a job that is in Make at
 * that moment is turned away by Deliver when it ends.
 */
#include "photo/cataloguewx/CThumbnailLoader.h"

#include <algorithm>
#include <utility>

#include "base/hv/HvFile.h"
#include "photo/catalogue/ThumbnailCache.h"
#include "photo/effects/BitmapFitting.h"
#include "platform/PfBitmap.h"
#include "platform/PfImageCodec.h"
#include "util/shared/CHvUIBmp.h"
#include "util/shared/CHvUtilFile.h"

namespace pictavo {

namespace {

// The small pictures of list style.
constexpr int kListStyleEdge = 33;
constexpr PfColorRef kWhite = 0xFFFFFF;
constexpr PfColorRef kQuickDesign = 0xBCDFDC;

// The picture stretched to exactly width x height.
PfImage Stretched(const PfImage& image, int width, int height)
{
    CHvUIBmp bmp;
    bmp.SetImage(image);
    bmp.setSize(width, height, false);
    return bmp.Image();
}

// A picture file as a thumbnail. A JPEG is decoded at the smallest eighth
// that keeps one and a half times the thumbnail's size (the codec's scaling
// filters as it goes), then fitted as every other picture is: most of a full
// decode's work and nearly all of the fitting's is saved.
bool FromFile(const std::string& path, int edge, PfImage& out)
{
    std::vector<uint8_t> bytes;
    if (path.empty() || !CHvUtilFile::ReadRegularFile(HvFile::ToSystemPath(path), bytes, nullptr))
        return false;
    // The first two bytes decide, not the file name's extension.
    const bool jpeg = bytes.size() > 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
    PfImage reduced;
    // For an edge of 50 this is 75, so the fitting below still has pixels to reduce.
    const int least = edge + edge / 2;
    // A JPEG that this decoder refuses takes the general path too, so it gets a second try.
    if (!jpeg || PfDecodeJpegAtLeast(bytes.data(), bytes.size(), least, least, reduced) != PfCodecStatus::Ok)
        return ThumbnailFromPicture(bytes.data(), bytes.size(), edge, edge, out);
    CHvUIBmp bmp;
    bmp.SetImage(std::move(reduced));
    bmp.createThumbnail(edge, edge);
    // Any other size counts as failure and leaves out untouched; Make then goes on to the
    // placeholder.
    if (bmp.Width() != edge || bmp.Height() != edge)
        return false;
    out = bmp.Image();
    return true;
}

// When the replacement yields no bitmap, the picture is returned unchanged.
PfImage Recoloured(const PfImage& image)
{
    PfBitmapHandle bitmap = PfBitmap::FromImage(image);
    PfBitmapHandle replaced = ReplaceBitmapColor(bitmap, kWhite, kQuickDesign, true);
    return replaced ? replaced->ToImage() : image;
}

} // namespace

// Each source is tried only if the one before gave nothing. When all fail, ok stays false, but
// generation and image are already set, so the receiver can tell which entry failed.
CThumbnailResult CThumbnailLoader::Make(const CThumbnailJob& job, bool encodeCell)
{
    CThumbnailResult r;
    r.generation = job.generation;
    r.image = job.image;
    PfImage thumbnail;
    bool made = false;
    if (!job.storedCell.empty())
        made = ThumbnailFromCell(job.storedCell.data(), job.storedCell.size(), job.edge, job.edge, thumbnail);
    // The cell, or its source, is taken here, before list style and recolouring change the
    // thumbnail, so it keeps the plain picture at job.edge.
    if (!made && FromFile(job.path, job.edge, thumbnail)) {
        made = true;
        r.fromPicture = true;
        if (encodeCell)
            r.cell = ThumbnailCell(thumbnail);
        else
            r.cellSource = thumbnail;
    }
    if (!made && !job.placeholder.empty()) {
        // The placeholder is stretched to the square, not fitted.
        CHvUIBmp placeholder;
        if (placeholder.load(job.placeholder.c_str(), false)) {
            placeholder.setSize(job.edge, job.edge, false);
            thumbnail = placeholder.Image();
            made = !thumbnail.IsEmpty();
        }
    }
    if (!made)
        return r;
    if (job.listStyle)
        thumbnail = Stretched(thumbnail, kListStyleEdge, kListStyleEdge);
    if (job.recolour)
        thumbnail = Recoloured(thumbnail);
    r.picture = std::move(thumbnail);
    r.ok = true;
    return r;
}

CThumbnailLoader::CThumbnailLoader(std::function<void()> wake, int threads) : m_wake(std::move(wake))
{
    // Zero or a negative count still gives one worker, as otherwise no job would ever run.
    threads = std::max(1, threads);
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { Work(); });
}

CThumbnailLoader::~CThumbnailLoader() { Stop(); }

// Waits for jobs in progress but abandons those queued. A second call finds no threads left and
// does nothing. It must not be called from the wake callback, which runs on a worker: that thread
// would join itself.
void CThumbnailLoader::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_jobs.clear();
    }
    m_cv.notify_all();
    // Joined without the lock, since a worker needs it to finish its round.
    for (std::thread& t : m_threads)
        if (t.joinable())
            t.join();
    m_threads.clear();
}

void CThumbnailLoader::Submit(std::vector<CThumbnailJob> jobs, bool front)
{
    if (jobs.empty())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop)
            return;
        // A front batch keeps its own order: A, B put before waiting C, D gives A, B, C, D.
        if (front)
            m_jobs.insert(m_jobs.begin(), std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
        else
            m_jobs.insert(m_jobs.end(), std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
    }
    m_cv.notify_all();
}

void CThumbnailLoader::StartGeneration(uint32_t generation)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_generation = generation;
    // Entries of the given generation itself stay: for 5, those of 3 and 4 go.
    std::erase_if(m_jobs, [generation](const CThumbnailJob& j) { return j.generation < generation; });
    std::erase_if(m_results, [generation](const CThumbnailResult& r) { return r.generation < generation; });
}

// Emptying m_results also rearms the wake call, so results left untaken would silence later ones.
std::vector<CThumbnailResult> CThumbnailLoader::Take()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<CThumbnailResult> out;
    out.swap(m_results);
    return out;
}

size_t CThumbnailLoader::Busy() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A job counts until its cell is delivered too; results waiting for Take don't count.
    return m_jobs.size() + m_running;
}

void CThumbnailLoader::Work()
{
    for (;;) {
        CThumbnailJob job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cv.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_stop)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // Counted under the same lock that removes the job, so Busy can't miss it in between.
            ++m_running;
        }
        // The picture is handed over first; its cell for the catalogue,
        // which takes longer to encode than the picture took to make, after.
        CThumbnailResult result = Make(job, false);
        // Moved out first, because Deliver takes the rest of the result away.
        PfImage cellSource = std::move(result.cellSource);
        const bool current = Deliver(std::move(result));
        // No encoding is spent on a fill that is already over.
        if (current && !cellSource.IsEmpty()) {
            CThumbnailResult cell;
            cell.generation = job.generation;
            cell.image = job.image;
            cell.cellOnly = true;
            cell.cell = ThumbnailCell(cellSource);
            Deliver(std::move(cell));
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_running;
    }
}

bool CThumbnailLoader::Deliver(CThumbnailResult result)
{
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (result.generation < m_generation || m_stop)
            return false;
        // Three results arriving before one Take cause a single wake call.
        wake = m_results.empty();
        m_results.push_back(std::move(result));
    }
    // Called after the lock is released, so the callback may itself call Take without deadlock.
    if (wake && m_wake)
        m_wake();
    return true;
}

} // namespace pictavo
