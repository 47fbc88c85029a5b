#pragma once
// A file with its name parts and, when asked, its bytes in memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CHvUtilFile {
public:
    // Reads the file's bytes when load is true (nothing when it cannot be read).
    CHvUtilFile(const char* fileName, bool load);
    // An empty holder: no path, no bytes.
    CHvUtilFile() : CHvUtilFile(nullptr, false) {}

    const std::string& Path() const { return m_path; }
    const std::string& Folder() const { return m_folder; }       // with its trailing separator
    const std::string& Name() const { return m_name; }           // without folder and extension
    const std::string& Extension() const { return m_extension; } // with its dot

    // The bytes held (null when none were loaded) and their number.
    const uint8_t* FileData(size_t* size) const;
    size_t Size() const { return m_data.size(); }
    // Holds a copy of size bytes (an empty block for size 0) in place of what it held.
    void setFileData(const uint8_t* bytes, size_t size)
    {
        m_data.assign(bytes, bytes + (bytes ? size : 0));
        m_loaded = true;
    }

    // Whether a file of this path exists; when report is set and it does not,
    // says "<path> not found".
    bool isFile(bool report) const;
    // Removes the file; when report is set and that fails, says so.
    bool Delete(bool report) const;

private:
    std::string m_path, m_folder, m_name, m_extension;
    std::vector<uint8_t> m_data;
    bool m_loaded = false;
};
