// The drive type of a path: its mount's file system and device decide.
#include "platform/PfDrive.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/platform/PfTestFolder.h"

// The removable flag matters only for ordinary disk file systems: ext4 is fixed without it and
// removable with it. An iso9660 mount is a CD-ROM even when flagged removable, and an empty name
// gives the unknown type.
TEST(PfDrive, FileSystemsAndRemovableDevicesGiveTheirTypes)
{
    struct Row {
        const char* fs;
        bool removable;
        PfDriveType type;
    } rows[] = {
        {"ext4", false, DRIVE_FIXED},      {"xfs", false, DRIVE_FIXED},     {"overlay", false, DRIVE_FIXED},
        {"vfat", true, DRIVE_REMOVABLE},   {"ext4", true, DRIVE_REMOVABLE}, {"nfs4", false, DRIVE_REMOTE},
        {"cifs", false, DRIVE_REMOTE},     {"fuse.sshfs", false, DRIVE_REMOTE}, {"iso9660", true, DRIVE_CDROM},
        {"udf", false, DRIVE_CDROM},       {"tmpfs", false, DRIVE_RAMDISK}, {"", false, DRIVE_UNKNOWN},
    };
    for (const Row& r : rows)
        EXPECT_EQ(PfDriveTypeOf(r.fs, r.removable), r.type) << r.fs << " " << r.removable;
}

TEST(PfDrive, TheLastMountOfTheDeviceNamesItsFileSystem)
{
    // The third field is the device and the file system follows " - ". Optional fields such as
    // shared:1 vary in number, so the separator has to be found rather than counted to. Device 8:1
    // appears twice, as ext4 and later as btrfs, and the later line wins.
    const char* info =
        "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
        "29 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "40 29 8:17 / /media/stick rw - vfat /dev/sdb1 rw\n"
        "41 29 8:1 /home /home rw master:2 - btrfs /dev/sda1 rw\n"
        "broken line\n"
        "42 29 0:50 / /mnt/share rw\n";
    EXPECT_EQ(PfMountFileSystem(info, "8:1"), "btrfs");
    EXPECT_EQ(PfMountFileSystem(info, "8:17"), "vfat");
    EXPECT_EQ(PfMountFileSystem(info, "0:21"), "proc");
    EXPECT_EQ(PfMountFileSystem(info, "0:50"), ""); // no " - " part
    EXPECT_EQ(PfMountFileSystem(info, "8:2"), "");
    EXPECT_EQ(PfMountFileSystem("", "8:1"), "");
}

TEST(PfDrive, APathThatIsNotThereTakesItsNearestFolder)
{
    PfTestFolder folder("pf-drive");
    const std::string base = folder.Path().string();
    // The temporary folder may be on disk or in memory, so its own type is the yardstick for the
    // missing path below it.
    const PfDriveType type = GetDriveTypeA(base.c_str());
    EXPECT_NE(type, DRIVE_UNKNOWN);
    EXPECT_NE(type, DRIVE_NO_ROOT_DIR);
    EXPECT_EQ(GetDriveTypeA((base + "/missing/deeper/file.vdp").c_str()), type);
    EXPECT_EQ(GetDriveTypeA(""), DRIVE_NO_ROOT_DIR);
    EXPECT_EQ(GetDriveTypeA("relative/file.vdp"), DRIVE_NO_ROOT_DIR);
    EXPECT_EQ(GetDriveTypeA(nullptr), DRIVE_NO_ROOT_DIR);
}
