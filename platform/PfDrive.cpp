/*
 * Sorts the storage under a path into a drive type by asking the kernel. GetDriveTypeA finds the
 * device of the path or of its nearest existing parent, PfMountFileSystem looks that device up in
 * the mount table, and PfDriveTypeOf turns the file-system name and the removable flag into the
 * answer. The last two work on their arguments alone, with no system access.
 */
#include "platform/PfDrive.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// A file that is missing or empty reads as false, so callers can probe paths that may not exist.
bool ReadFlag(const std::string& path)
{
    std::ifstream in(path);
    char c = '0';
    return in && (in >> c) && c == '1';
}

} // namespace

PfDriveType PfDriveTypeOf(std::string_view fs, bool removable)
{
    static constexpr std::array<std::string_view, 12> kRemote = {
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "afs", "ceph", "glusterfs", "davfs", "9p"};
    static constexpr std::array<std::string_view, 2> kOptical = {"iso9660", "udf"};
    static constexpr std::array<std::string_view, 2> kMemory = {"tmpfs", "ramfs"};
    // The file-system name decides before the removable flag does: iso9660 on a removable device
    // is still DRIVE_CDROM. Names must match in full.
    for (std::string_view name : kRemote)
        if (fs == name)
            return DRIVE_REMOTE;
    for (std::string_view name : kOptical)
        if (fs == name)
            return DRIVE_CDROM;
    for (std::string_view name : kMemory)
        if (fs == name)
            return DRIVE_RAMDISK;
    if (fs.empty())
        return DRIVE_UNKNOWN;
    return removable ? DRIVE_REMOVABLE : DRIVE_FIXED;
}

std::string PfMountFileSystem(std::string_view mountInfo, std::string_view device)
{
    std::string found;
    size_t start = 0;
    while (start < mountInfo.size()) {
        size_t end = mountInfo.find('\n', start);
        if (end == std::string_view::npos)
            end = mountInfo.size();
        const std::string_view line = mountInfo.substr(start, end - start);
        start = end + 1;
        // "id parent major:minor root mount options... - type source options"
        std::istringstream fields{std::string(line)};
        std::string id, parent, dev;
        if (!(fields >> id >> parent >> dev) || dev != device)
            continue;
        // The number of optional fields before the separator varies, so the type is found by the
        // separator and not by counting: "36 35 8:1 / /mnt rw shared:1 - ext4 /dev/sda1 rw" gives
        // "ext4".
        const size_t dash = line.find(" - ");
        if (dash == std::string_view::npos)
            continue;
        std::istringstream tail{std::string(line.substr(dash + 3))};
        std::string type;
        if (tail >> type)
            found = type;
    }
    return found;
}

PfDriveType GetDriveTypeA(const char* path)
{
    if (!path || path[0] != '/')
        return DRIVE_NO_ROOT_DIR;
    std::filesystem::path at(path);
    struct stat st {};
    // Any stat failure climbs one folder, so a missing /mnt/a/b is judged by /mnt/a, then /mnt.
    // The root has no relative part, which ends the loop.
    while (::stat(at.c_str(), &st) != 0) {
        if (!at.has_relative_path())
            return DRIVE_NO_ROOT_DIR;
        at = at.parent_path();
    }
    const std::string device = std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
    std::ifstream in("/proc/self/mountinfo");
    std::stringstream text;
    text << in.rdbuf();
    const std::string fs = PfMountFileSystem(text.str(), device);
    // A partition's flag is its disk's, one folder up.
    const std::string block = "/sys/dev/block/" + device;
    // The block entry is a symbolic link into the device tree, so ".." leads to the folder above
    // the link's target, not to /sys/dev/block.
    const bool removable = ReadFlag(block + "/removable") || ReadFlag(block + "/../removable");
    return PfDriveTypeOf(fs, removable);
}
