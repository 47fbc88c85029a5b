#pragma once
// Worker threads that make the content list's thumbnails: from a thumbnail
// the catalogue stored, else from the picture file, else the placeholder.
// They are handed bytes and paths only, never a database; each job carries
// the fill it belongs to, and a newer fill drops the jobs still waiting.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/PfImage.h"

namespace pictavo {

struct CThumbnailJob {
    uint32_t generation = 0;
    int image = -1;
    int edge = 50;
    std::string path;                // the picture file; empty: none
    std::vector<uint8_t> storedCell; // the catalogue's stored thumbnail, may be empty
    std::string placeholder;         // the file shown when no picture can be made; empty: none
    bool listStyle = false;          // shown at 33 x 33
    bool recolour = false;           // white becomes the quick-design colour
};

struct CThumbnailResult {
    uint32_t generation = 0;
    int image = -1;
    bool ok = false;          // image holds the picture to show
    bool fromPicture = false; // made from the picture file: cell holds it for the catalogue
    bool cellOnly = false;    // only the cell of a picture delivered before
    PfImage picture;
    std::vector<uint8_t> cell;
    PfImage cellSource;       // the thumbnail a cell is still to be made of
};

class CThumbnailLoader {
public:
    // wake is called on a worker thread when results wait after none did.
    CThumbnailLoader(std::function<void()> wake, int threads);
    ~CThumbnailLoader();
    CThumbnailLoader(const CThumbnailLoader&) = delete;
    CThumbnailLoader& operator=(const CThumbnailLoader&) = delete;

    // Jobs at the front are made next (what is in view).
    void Submit(std::vector<CThumbnailJob> jobs, bool front);
    // Drops waiting jobs and results of generations before this one.
    void StartGeneration(uint32_t generation);
    std::vector<CThumbnailResult> Take();
    // Jobs waiting or being made.
    size_t Busy() const;
    void Stop();

    // One job's work, on the calling thread; without encodeCell the cell of
    // a picture made from its file is left to make (cellSource).
    static CThumbnailResult Make(const CThumbnailJob& job, bool encodeCell = true);

private:
    void Work();
    // Queues a result for Take unless its fill is over; false then.
    bool Deliver(CThumbnailResult result);

    std::function<void()> m_wake;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<CThumbnailJob> m_jobs;
    std::vector<CThumbnailResult> m_results;
    uint32_t m_generation = 0;
    size_t m_running = 0;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

} // namespace pictavo
