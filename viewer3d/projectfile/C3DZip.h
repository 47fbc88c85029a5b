#pragma once
// The few zip operations of the 3D project file, over minizip: every entry of
// an archive from elsewhere into one private folder, and a new archive of
// files under bare names.
//
// - Extraction trusts nothing: names with a folder, a drive, a root, "." or
//   "..", duplicate names, encrypted entries and declared sizes beyond the
//   bound refuse the whole archive before a byte is written; every file is
//   made new in the folder (never through a link) and must hold exactly its
//   declared size and checksum.
// - Creating writes the archive to the given path only; the caller puts it in
//   place (the atomic file).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct C3DZipLimits {
    std::uint64_t maxTotalSize = std::uint64_t{1} << 30; // all entries together
    std::size_t maxEntries = 100000;
};

// Extracts archive into folder (which exists); names gets the entry names in
// archive order. False with error set when the archive is refused or an entry
// cannot be written; what was written is removed again.
bool C3DZipExtract(const std::string& archive, const std::string& folder, std::vector<std::string>& names,
    std::string& error, const C3DZipLimits& limits = {});

// Writes a deflated archive of files (path on disk, entry name) to archive.
bool C3DZipCreate(const std::string& archive, const std::vector<std::pair<std::string, std::string>>& files,
    std::string& error);

// Whether an entry name is a bare file name that may be extracted.
bool C3DZipIsBareName(const std::string& name);
