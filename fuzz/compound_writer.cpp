// The compound-file writer under any bytes: a file it locks is changed (a new
// stream, a renamed child, a removed one, a replaced stream) and written; the
// result reads back with every stream it did not touch as it was and the new
// one as written. A write it refuses leaves the file byte for byte.
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfCompoundFileWriter.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder of our own in memory when there is one: the writer's flush is
// then cheap.
const std::string& Folder()
{
    static const std::string folder = [] {
        std::string pattern = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        pattern += "/verdigo-fuzz-writer-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Folder(), ec);
        });
        return true;
    }();
    (void)removedAtExit;
    return folder;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string Join(const PfStoragePath& path)
{
    std::string out;
    for (const std::string& name : path)
        out += "/" + name;
    return out;
}

// Every stream below at, by its path, with its content (as far as it reads).
void Collect(PfCompoundFileWriter& file, const PfStoragePath& at, std::map<std::string, std::string>& out,
             int& budget)
{
    std::vector<PfStorageEntry> children;
    if (at.size() > 8 || file.Children(at, children) != PfStorageStatus::Ok)
        return;
    std::map<std::string, int> uses;
    for (const PfStorageEntry& child : children)
        ++uses[child.name];
    for (const PfStorageEntry& child : children) {
        if (--budget <= 0)
            return;
        // A path names one child only when its name is there once.
        if (child.name.empty() || uses[child.name] > 1)
            continue;
        PfStoragePath path = at;
        path.push_back(child.name);
        if (child.isStorage) {
            out[Join(path) + "/"] = "";
            Collect(file, path, out, budget);
            continue;
        }
        std::vector<uint8_t> bytes;
        if (file.ReadStream(path, bytes, 1u << 20) == PfStorageStatus::Ok)
            out[Join(path)] = std::string(bytes.begin(), bytes.end());
        else
            out[Join(path)] = "(unreadable)";
    }
}

std::string MakeSeed(const std::vector<std::pair<PfStoragePath, std::string>>& streams)
{
    const std::string path = Folder() + "/seed.cfb";
    ::unlink(path.c_str());
    PfCompoundFileWriter file;
    if (file.Lock(path, PfLockMode::CreateNew) != PfStorageStatus::Ok)
        std::abort();
    for (const auto& [at, data] : streams) {
        for (size_t depth = 1; depth < at.size(); ++depth)
            file.CreateStorage(PfStoragePath(at.begin(), at.begin() + static_cast<std::ptrdiff_t>(depth)));
        file.WriteStream(at, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
    }
    if (file.Unlock() != PfStorageStatus::Ok)
        std::abort();
    std::string bytes = ReadAll(path);
    ::unlink(path.c_str());
    return bytes;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    const std::string library = MakeSeed({
        {{"Version"}, std::string("\x02\x02", 2)},
        {{"Directory"}, std::string(400, 'd')},
        {{"Maple", "Halvern2D"}, std::string(5000, 'h')},
        {{"Maple", "Bitmaps", "Small"}, std::string(394, 's')},
        {{"Maple", "Bitmaps", "Color"}, std::string(818, 'c')},
        {{"Oak", "Halvern2D"}, std::string(100, 'o')},
    });
    std::string flipped = library;
    for (size_t i = 512; i < flipped.size(); i += 509)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    return {
        library,
        MakeSeed({}),
        MakeSeed({{{"A", "B", "C", "D"}, "deep"}}),
        library.substr(0, library.size() / 2),
        flipped,
        std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8),
        "not a compound file",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = Folder() + "/input.cfb";
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (!WriteAll(path, input))
        return 0;

    PfCompoundFileWriter file;
    if (file.Lock(path) != PfStorageStatus::Ok) {
        if (file.IsLocked())
            std::abort();
        return 0;
    }
    std::map<std::string, std::string> before;
    int budget = 20000;
    Collect(file, {}, before, budget);

    // The changes: a new stream, and the first and last children of the root
    // renamed and removed.
    std::vector<PfStorageEntry> root;
    file.Children({}, root);
    // Renamed and removed are children a path names alone.
    std::map<std::string, int> uses;
    for (const PfStorageEntry& child : root)
        ++uses[child.name];
    std::erase_if(root, [&](const PfStorageEntry& child) { return child.name.empty() || uses[child.name] > 1; });
    const std::string fresh(size % 3000 + 1, 'n');
    const std::span<const uint8_t> freshBytes(reinterpret_cast<const uint8_t*>(fresh.data()), fresh.size());
    PfStorageStatus added = file.WriteStream({"FuzzNewStream"}, freshBytes);
    if (added != PfStorageStatus::Ok)
        added = file.WriteStream({"FuzzNewStream2"}, freshBytes);
    if (added != PfStorageStatus::Ok) {
        // Only a root whose children cannot be read refuses the change; the
        // file is then left as it is.
        if (added != PfStorageStatus::Corrupt || file.IsChanged() || file.Unlock() != PfStorageStatus::Ok ||
            ReadAll(path) != input)
            std::abort();
        return 0;
    }
    std::string renamedFrom, renamedTo, removed;
    if (!root.empty() && root.front().name != "FuzzNewStream" &&
        file.Rename({root.front().name}, "FuzzRenamed") == PfStorageStatus::Ok) {
        renamedFrom = "/" + root.front().name;
        renamedTo = "/FuzzRenamed";
    }
    if (root.size() > 1 && root.back().name != "FuzzNewStream" &&
        file.Remove({root.back().name}) == PfStorageStatus::Ok)
        removed = "/" + root.back().name;

    const PfStorageStatus written = file.Unlock();
    if (file.IsLocked())
        std::abort();
    if (written != PfStorageStatus::Ok) {
        if (ReadAll(path) != input)
            std::abort();
        return 0;
    }

    // Read back: what was not touched is as it was.
    PfCompoundFileWriter check;
    if (check.Lock(path) != PfStorageStatus::Ok)
        std::abort();
    std::map<std::string, std::string> after;
    budget = 20000;
    Collect(check, {}, after, budget);
    check.Abandon();
    if (budget <= 0)
        return 0; // a tree larger than the walk: compared only in part
    for (const auto& [name, content] : before) {
        std::string now = name;
        if (!removed.empty() && name.compare(0, removed.size(), removed) == 0 &&
            (name.size() == removed.size() || name[removed.size()] == '/'))
            continue;
        if (!renamedFrom.empty() && name.compare(0, renamedFrom.size(), renamedFrom) == 0 &&
            (name.size() == renamedFrom.size() || name[renamedFrom.size()] == '/'))
            now = renamedTo + name.substr(renamedFrom.size());
        if (content == "(unreadable)")
            continue;
        auto found = after.find(now);
        if (found == after.end() || found->second != content)
            std::abort();
    }
    if (after.count("/FuzzNewStream") ? after["/FuzzNewStream"] != fresh : after["/FuzzNewStream2"] != fresh)
        std::abort();
    return 0;
}
