#pragma once
// While it lives, files of this process may grow to the given size only:
// writes beyond it fail part-way (EFBIG), as on a full disk; root's too.
#include <sys/resource.h>

#include <csignal>

class PfTestFileSizeLimit {
public:
    explicit PfTestFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_old;
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~PfTestFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    PfTestFileSizeLimit(const PfTestFileSizeLimit&) = delete;
    PfTestFileSizeLimit& operator=(const PfTestFileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
};
