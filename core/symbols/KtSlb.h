#pragma once
// A symbol library file opened read-write. The library files are not read
// yet: no file opens.
#include <string>

class KtSlb {
public:
    explicit KtSlb(const std::string& path) : m_path(path) {}
    bool IsOpen() const { return false; }
    void Close() {}
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
