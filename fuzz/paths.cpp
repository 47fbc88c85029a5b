// Path functions on hostile paths: path algebra on any text (a split puts
// the path back together, the parts agree with the single-part functions,
// replacing parts keeps the others), and the file-system functions on any
// path that, once mapped to the system, stays inside this process's private
// folder, which stands for every drive. Paths that would reach outside it
// are only taken apart, never given to the file system.
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzSeeds.h"
#include "base/hv/HvArray.h"
#include "base/hv/HvFile.h"

#include <cstdlib>

namespace {

namespace fs = std::filesystem;

const fs::path& Drive()
{
    static const fs::path drive = [] {
        const fs::path d = FuzzFolder() / "drive";
        HvFile::SetDriveRoot(d.string());
        return d;
    }();
    return drive;
}

// The drive as every input finds it: one plan, nothing an earlier input
// made (a folder listing that grew with every input would slow each lookup
// and make an input's outcome depend on the ones before it).
void FreshDrive()
{
    std::error_code ec;
    fs::remove_all(Drive(), ec);
    fs::create_directories(Drive() / "Plans", ec);
    FuzzWriteFile(Drive() / "Plans" / "Garden.vdg", "plan");
}

// True when the system path of a stored path lies inside the drive folder
// (without following links: the fuzzer makes none).
bool Inside(const std::string& stored)
{
    const std::string system = HvFile::ToSystemPath(stored);
    if (system.empty())
        return false;
    const fs::path p = fs::path(system).is_absolute() ? fs::path(system) : fs::current_path() / system;
    const std::string normal = p.lexically_normal().string();
    const std::string root = Drive().string() + "/";
    return normal.compare(0, root.size(), root) == 0 && normal.find('\0') == std::string::npos;
}

void Algebra(const char* path, int maxLength)
{
    std::string drive, folder, name, extension;
    if (HvFile::SplitPath(path, &drive, &folder, &name, &extension)) {
        if (drive + folder + name + extension != path)
            std::abort();
        if (HvFile::Path(path, true) != folder && HvFile::Path(path, true) != drive + folder)
            std::abort();
        if (HvFile::Name(path, true) != name + extension || HvFile::Name(path, false) != name)
            std::abort();
        if (HvFile::Extension(path, true) != extension)
            std::abort();
        HvFile file(path);
        file.ReplaceExtension(".bak");
        if (file.Text() != drive + folder + name + ".bak")
            std::abort();
        HvFile moved(path);
        moved.ReplacePath("C:\\Other\\");
        if (moved.Text() != "C:\\Other\\" + name + extension)
            std::abort();
    }
    HvFile::Drive(path, false);
    HvFile::HasExtension(path);
    HvFile::HasPath(path);
    HvFile::IsURL(path);
    HvFile::Abbreviate(path, maxLength);
    HvFile::Abbreviate(path, -maxLength);
    HvFile clean(path);
    clean.PathClean();
    HvFile placed(path);
    placed.SetPath("C:\\Plans\\");
    placed.IsEqualTo("garden.vdg", "C:\\plans");
}

void FileSystem(const std::string& stored, uint8_t action)
{
    const char* p = stored.c_str();
    HvFile::IsExisting(p);
    HvFile::IsPathExisting(p);
    HvFile::IsReadOnly(p);
    HvFile::IsLocked(p);
    HvFile(p).Size();
    HvFile(p).ModifiedTime();
    switch (action % 5) {
    case 0:
        if (HvFile::CreatePath(p) && !HvFile::IsPathExisting(p) && !HvFile::IsExisting(p))
            std::abort(); // made, yet not there
        break;
    case 1: {
        HvStringArray names;
        HvFile::FindFiles(p, names);
        std::string name;
        for (bool more = HvFile::FindFirst(p, &name); more; more = HvFile::FindNext(&name)) {
        }
        break;
    }
    case 2:
        if (HvFile::IsExisting(p) && !HvFile::IsPathExisting(p) && HvFile::Delete(p) && HvFile::IsExisting(p))
            std::abort(); // deleted, yet still there
        break;
    case 3:
        if (HvFile::IsExisting(p) && Inside(stored + ".moved"))
            HvFile::Rename(p, (stored + ".moved").c_str(), true);
        break;
    default:
        if (Inside(stored + ".bak"))
            HvFile::BackupToBAK(p);
        break;
    }
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    // First byte: the action and the abbreviation length; the rest: the path.
    std::vector<std::string> seeds;
    for (const char* path : {"C:\\Plans\\Garden.vdg", "C:\\Plans\\..\\..\\..\\etc\\passwd", "D:/Plans/new/deeper/",
                             "C:\\Plans\\*.VDG", "C:\\Plans\\G?rden.*", "\\\\server\\share\\x.slb", "http://example.org/a/b.png",
                             "C:", "C:\\", "..", ".hidden", "name.", "a.b.c", "C:\\Plans\\Garden.vdg\\x",
                             "C:\\Pl\xc3\xa4ne\\\xe2\x82\xac.vdg", "C:\\Plans\\%USERPROFILE%\\x"})
        for (char action : {'\x00', '\x11', '\x22', '\x33', '\x44'})
            seeds.push_back(std::string(1, action) + path);
    seeds.push_back(std::string(1, '\x05') + "C:\\" + std::string(300, 'f') + "\\" + std::string(300, 'n') + ".e");
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FreshDrive();
    const std::string path(reinterpret_cast<const char*>(data + 1), size - 1);
    const char* c = path.c_str();
    Algebra(c, data[0] >> 3);
    if (Inside(c))
        FileSystem(c, data[0]);
    return 0;
}
