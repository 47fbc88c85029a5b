#pragma once
// The log a DXF read writes: one line a problem, "line N: what", where N is
// the file's line (ASCII) or byte offset (binary). A log with a path appends
// each line to that file as it happens; one without keeps the lines only.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class DxfLog {
public:
    DxfLog() = default;
    // Creates (or empties) the file at path; lines go there as well.
    explicit DxfLog(const std::string& path);
    ~DxfLog();
    DxfLog(const DxfLog&) = delete;
    DxfLog& operator=(const DxfLog&) = delete;

    // A value skipped with its entity (the read goes on).
    void warning(std::uint64_t where, const std::string& text);
    // A structural error (the read fails).
    void error(std::uint64_t where, const std::string& text);

    const std::vector<std::string>& lines() const { return m_lines; }
    int warnings() const { return m_warnings; }
    int errors() const { return m_errors; }
    // Whether the log file could be written (true without a path).
    bool fileOk() const { return m_ok; }

private:
    void add(std::string line);
    std::FILE* m_file = nullptr;
    bool m_ok = true;
    std::vector<std::string> m_lines;
    int m_warnings = 0, m_errors = 0;
    static constexpr std::size_t kMaxKeptLines = 10000; // later lines only counted
};
