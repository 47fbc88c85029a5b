#pragma once
// What kind of storage a path lies on, in the terms of the Windows drive
// types: a local file system on a non-removable device is a fixed drive.
#include <string>
#include <string_view>

enum PfDriveType : int {
    DRIVE_UNKNOWN = 0,
    DRIVE_NO_ROOT_DIR = 1,
    DRIVE_REMOVABLE = 2,
    DRIVE_FIXED = 3,
    DRIVE_REMOTE = 4,
    DRIVE_CDROM = 5,
    DRIVE_RAMDISK = 6,
};

// The type of the storage that holds path (or its nearest existing folder):
// network file systems are remote, optical ones CD-ROM, memory ones a RAM
// disk, a device the kernel marks removable removable, any other mounted
// file system fixed. DRIVE_NO_ROOT_DIR for an empty or relative path,
// DRIVE_UNKNOWN when its mount is not found.
PfDriveType GetDriveTypeA(const char* path);

// The type from a mount's file-system type (as /proc/self/mountinfo names
// it) and whether its device is removable.
PfDriveType PfDriveTypeOf(std::string_view fileSystem, bool removable);

// The file-system type of the last mount of device "major:minor" in a text
// laid out as /proc/self/mountinfo; empty when none.
std::string PfMountFileSystem(std::string_view mountInfo, std::string_view device);
