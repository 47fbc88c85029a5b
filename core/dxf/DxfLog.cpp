#include "core/dxf/DxfLog.h"

DxfLog::DxfLog(const std::string& path)
{
    if (path.empty())
        return;
    m_file = std::fopen(path.c_str(), "w");
    m_ok = m_file != nullptr;
}

DxfLog::~DxfLog()
{
    if (m_file)
        std::fclose(m_file);
}

void DxfLog::add(std::string line)
{
    if (m_file) {
        if (std::fputs(line.c_str(), m_file) < 0 || std::fputc('\n', m_file) < 0 || std::fflush(m_file) != 0)
            m_ok = false;
    }
    if (m_lines.size() < kMaxKeptLines)
        m_lines.push_back(std::move(line));
}

void DxfLog::warning(std::uint64_t where, const std::string& text)
{
    ++m_warnings;
    if (m_warnings + m_errors > 100000)
        return; // a file of nothing but bad values: count them, log the first ones
    add("line " + std::to_string(where) + ": " + text);
}

void DxfLog::error(std::uint64_t where, const std::string& text)
{
    ++m_errors;
    add("line " + std::to_string(where) + ": error: " + text);
}
