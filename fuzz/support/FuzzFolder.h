// A private folder for the targets that must go through files: made once per
// process under the temporary folder and removed at exit, so that a fuzzed
// input can never reach the user's own files or settings. It is made in
// memory (/dev/shm) where the machine has it: the readers' saves flush to
// disk, and on a disk those flushes would cost more than the reading.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string_view>

inline const std::filesystem::path& FuzzFolder()
{
    static const struct Holder {
        std::filesystem::path path;
        Holder()
        {
            char memory[] = "/dev/shm/verdigo-fuzz-XXXXXX";
            char disk[] = "/tmp/verdigo-fuzz-XXXXXX";
            char* pattern = mkdtemp(memory);
            if (!pattern)
                pattern = mkdtemp(disk);
            if (!pattern)
                std::abort();
            path = std::filesystem::path(pattern);
            // Settings and documents of anything that looks for them land here too.
            setenv("HOME", pattern, 1);
            setenv("XDG_CONFIG_HOME", (path / "config").c_str(), 1);
            setenv("VERDIGO_SYSTEM_SETTINGS_DIR", (path / "machine").c_str(), 1);
            setenv("TMPDIR", pattern, 1);
        }
        ~Holder()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } holder;
    return holder.path;
}

// Writes bytes to a file (replacing it); false when it cannot be written.
inline bool FuzzWriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
