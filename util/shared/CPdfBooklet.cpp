#include "util/shared/CPdfBooklet.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/PfAtomicFile.h"
#include "platform/PfProcess.h"

extern char** environ;

namespace {

// The last non-empty lines of what the program said, at most 600 bytes.
std::string Words(const std::string& output)
{
    std::string text = output;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    if (text.size() > 600)
        text = "..." + text.substr(text.size() - 600);
    return text;
}

} // namespace

std::string CPdfBooklet::SizeText(uint64_t bytes)
{
    if (bytes < 1024)
        return std::to_string(bytes) + " Bytes";
    if (bytes < 1048576)
        return std::to_string(bytes / 1024) + " KB";
    if (bytes < 1073741824)
        return std::to_string(bytes / 1048576) + " MB";
    return std::to_string(bytes / 1073741824) + " GB";
}

namespace {

int LastSelected(const std::vector<CPdfBooklet::Row>& rows)
{
    for (size_t i = rows.size(); i > 0; --i)
        if (rows[i - 1].selected)
            return static_cast<int>(i - 1);
    return -1;
}

int Move(std::vector<CPdfBooklet::Row>& rows, int by)
{
    const int from = LastSelected(rows);
    if (from < 0)
        return -1;
    const int to = from + by;
    if (to < 0 || to >= static_cast<int>(rows.size()))
        return -1;
    std::swap(rows[static_cast<size_t>(from)], rows[static_cast<size_t>(to)]);
    for (CPdfBooklet::Row& row : rows)
        row.selected = false;
    rows[static_cast<size_t>(to)].selected = true;
    return to;
}

} // namespace

int CPdfBooklet::MoveUp(std::vector<Row>& rows)
{
    return Move(rows, -1);
}

int CPdfBooklet::MoveDown(std::vector<Row>& rows)
{
    return Move(rows, 1);
}

void CPdfBooklet::RemoveSelected(std::vector<Row>& rows)
{
    std::vector<Row> kept;
    for (Row& row : rows)
        if (!row.selected)
            kept.push_back(std::move(row));
    rows = std::move(kept);
}

std::vector<std::string> CPdfBooklet::MergeArguments(const std::string& program, const std::vector<std::string>& inputs,
                                                     const std::string& output)
{
    auto safe = [](const std::string& path) { return !path.empty() && path[0] == '-' ? "./" + path : path; };
    std::vector<std::string> argv{program};
    for (const std::string& input : inputs)
        argv.push_back(safe(input));
    argv.push_back(safe(output));
    return argv;
}

std::string CPdfBooklet::Refusal(const std::vector<std::string>& inputs, const std::string& output)
{
    if (inputs.empty())
        return "Add at least one PDF file to the booklet first.";
    struct stat out {};
    const bool outExists = ::stat(output.c_str(), &out) == 0;
    for (const std::string& input : inputs) {
        struct stat in {};
        const bool same = input == output ||
                          (outExists && ::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino);
        if (same)
            return "The booklet cannot be saved over \"" + input +
                   "\", which is one of its files. Choose another name.";
    }
    return {};
}

CPdfBooklet::Result CPdfBooklet::Merge(const std::vector<std::string>& inputs, const std::string& output,
                                       std::chrono::milliseconds limit, const std::function<bool()>& keepGoing,
                                       const std::string& program)
{
    Result result;
    result.message = Refusal(inputs, output);
    if (!result.message.empty())
        return result;
    const std::string found = PfFindProgram(program);
    if (found.empty()) {
        result.message = "The program \"" + program +
                         "\" that merges PDF files is not installed (it comes with poppler-utils). "
                         "Nothing was saved.";
        return result;
    }
    PfAtomicFile file(output);
    const std::string temp = file.IsOpen() ? file.TempPath() : std::string();
    if (temp.empty()) {
        result.message = file.ErrorText();
        return result;
    }
    const std::vector<std::string> args = MergeArguments(found, inputs, temp);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        result.message = std::string("The merge cannot start: ") + std::strerror(errno) + ".";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, found.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        result.message = "The program \"" + found + "\" cannot be started: " + std::strerror(spawned) + ".";
        return result;
    }

    std::string said;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    bool ended = false, timedOut = false;
    bool open = true;
    while (!ended) {
        if (open) {
            pollfd p{pipeFds[0], POLLIN, 0};
            if (::poll(&p, 1, 100) > 0) {
                char buffer[4096];
                const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
                if (n > 0 && said.size() < 65536)
                    said.append(buffer, static_cast<size_t>(n));
                else if (n == 0)
                    open = false;
            }
        } else {
            ::poll(nullptr, 0, 100);
        }
        const pid_t w = ::waitpid(pid, &status, WNOHANG);
        if (w == pid) {
            ended = true;
            break;
        }
        if (keepGoing && !keepGoing()) {
            result.cancelled = true;
        } else if (std::chrono::steady_clock::now() >= deadline) {
            timedOut = true;
        } else {
            continue;
        }
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        break;
    }
    ::close(pipeFds[0]);

    if (result.cancelled) {
        result.message = "The booklet was cancelled; nothing was saved.";
        return result;
    }
    if (timedOut) {
        result.message = "Merging the PDF files took too long and was stopped; nothing was saved.";
        return result;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const std::string words = Words(said);
        result.message = "The PDF files could not be merged; nothing was saved." +
                         (words.empty() ? std::string() : "\n\n" + words);
        return result;
    }
    if (!file.Commit()) {
        result.message = file.ErrorText();
        return result;
    }
    result.ok = true;
    return result;
}
