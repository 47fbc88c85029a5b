#pragma once
// A server program a test starts: it is run with its arguments, the first
// line it prints is the port it listens on, and it is killed by its pid when
// the test is done with it.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

class PfTestPortServer {
public:
    explicit PfTestPortServer(std::vector<std::string> argv)
    {
        int out[2];
        if (argv.empty() || ::pipe(out) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            std::vector<char*> cargv;
            for (std::string& a : argv)
                cargv.push_back(a.data());
            cargv.push_back(nullptr);
            ::execv(cargv[0], cargv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The port line, within a generous time for a busy machine.
        std::string line;
        pollfd p{out[0], POLLIN, 0};
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
            if (::poll(&p, 1, 1000) <= 0)
                continue;
            char buffer[64];
            const ssize_t got = ::read(out[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            line.append(buffer, size_t(got));
        }
        ::close(out[0]);
        m_port = std::atoi(line.c_str());
    }
    ~PfTestPortServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    PfTestPortServer(const PfTestPortServer&) = delete;
    PfTestPortServer& operator=(const PfTestPortServer&) = delete;
    // 0 when the server printed no port.
    int Port() const { return m_port; }

private:
    pid_t m_pid = -1;
    int m_port = 0;
};
