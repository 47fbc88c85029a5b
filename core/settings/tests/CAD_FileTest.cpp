// File helpers behind the File menu: path tests and repairs, default folders, filters by extension, the recent lists and their menu labels, edit windows loaded and saved without losing the old file.
#include "core/settings/CAD_File.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/hv/HvFile.h"
#include "core/settings/CAD_Doc.h"
#include "core/settings/CAD_Mnu.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/settings/KtRegistry.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

// The filter and file-kind tables as a test sets them.
class FakeFileServices : public KtFileServices {
public:
    // The count includes entries with an empty name, although GetFilter refuses those, so a caller
    // that walks the indexes has to check each result.
    int FilterCount() override { return int(filters.size()); }
    bool GetFilter(int index, KtFilter& f) override
    {
        if (index < 0 || size_t(index) >= filters.size() || filters[size_t(index)].name.empty())
            return false;
        f = filters[size_t(index)];
        return true;
    }
    int32_t NativeFilter() override { return 0; }
    // Kinds without a branch, such as 6, have no row at all, while kind 9 has a row whose folder
    // is kNoFilter. The default folder test needs both cases to show that they end in the same
    // status.
    bool GetFileKind(int kind, int32_t& filter, int32_t& folder) override
    {
        if (kind == kFileKindDrawing) {
            filter = 0;
            folder = kPathDrawing;
            return true;
        }
        if (kind == kFileKindMacro) {
            filter = kNoFilter;
            folder = kPathMacro;
            return true;
        }
        if (kind == 9) { // a row that names no folder
            filter = kNoFilter;
            folder = kNoFilter;
            return true;
        }
        return false;
    }
    bool IsAutoSaving() override { return autoSaving; }
    uint32_t CurrentDrawingFlags() override { return drawingFlags; }
    // Needs an exact match with remoteLocal. While both strings are empty the answer is empty for
    // every path, so by default no document counts as remote.
    std::string RemoteNameOf(const std::string& local) override { return local == remoteLocal ? remoteName : std::string(); }
    bool InLandscape() override { return landscape; }
    // Keeps the path exactly as it was passed, so tests can check both whether a library was
    // opened and in which spelling.
    void SymbolLibraryChanged(const std::string& path) override { opened.push_back(path); }

    // The position in this list is the filter number the tests expect: 0 cad, 1 dwg, 2 pdf, 3 svg
    // out, 4 any, 5 png, 6 text. Inserting or reordering entries shifts those numbers, so a new
    // filter belongs at the end. The first field is a bit mask of file kinds, one bit per kind.
    std::vector<KtFilter> filters = {
        {1u << kFileKindDrawing, kFilterReads | kFilterWrites, "*.vdg", "cad", true, true},
        {1u << kFileKindDrawing, kFilterReads, "*.dwg;*.dxf", "dwg", true, false},
        {1u << kFileKindDrawing, kFilterWrites, "*.pdf", "pdf", false, true},
        {1u << kFileKindDrawing, kFilterWrites, "*.svg", "svg out", false, true}, // writes only
        {1u << kFileKindDrawing, kFilterByExtension, "*.*", "any", false, false},
        {1u << 5, kFilterReads, "*.png", "png", true, false},
        {1u << kFileKindDrawing, kFilterReads, "*.txt", "text", false, false}, // claims to read but cannot
    };
    bool autoSaving = false;
    uint32_t drawingFlags = 0;
    bool landscape = false;
    std::string remoteLocal, remoteName;
    std::vector<std::string> opened;
};

// Each test starts with default settings, a program folder below the test folder and the fake
// tables installed. TearDown undoes this in reverse order and calls the base class last.
class CAD_File : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
        KtRegistry::SetProgramFolder(m_folder + "/program");
        // The call hands back the table that was installed before, which TearDown needs to restore
        // it.
        m_previous = KtSetFileServices(&m_services);
    }
    void TearDown() override
    {
        // m_services is a member and dies with the fixture, so the earlier table must be back in
        // place before that, or a dangling pointer would stay installed.
        KtSetFileServices(m_previous);
        KtRegistry::SetProgramFolder({});
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    static KtFileInfo Record(const std::string& path, int32_t filter, uint32_t flags = 0)
    {
        KtFileInfo r;
        r.path = path;
        r.filter = filter;
        r.flags = flags;
        return r;
    }
    // Gives one string per slot as path|label, empty slots included, so a comparison covers the
    // order, the labels and the unused tail at once. It relies on the setting ids running on
    // without gaps from kFile1 and kFile1Filter.
    static std::vector<std::string> Recent()
    {
        std::vector<std::string> list;
        for (int i = 0; i < kRecentCount; ++i)
            list.push_back(KtIni::GetString(kFile1 + i) + "|" + KtIni::GetString(kFile1Filter + i));
        return list;
    }
    // Writes all slots, blanking the paths past the end of the given list so nothing is left from
    // an earlier call. The label is cad even for empty slots, which is why these read back as
    // "|cad".
    static void SetRecent(const std::vector<std::string>& paths)
    {
        for (int i = 0; i < kRecentCount; ++i) {
            KtIni::SetString(kFile1 + i, i < int(paths.size()) ? paths[size_t(i)].c_str() : "");
            KtIni::SetString(kFile1Filter + i, "cad");
        }
    }

    FakeFileServices m_services;
    KtFileServices* m_previous = nullptr;
};

TEST_F(CAD_File, FoldersAndExtensionsTreatBothSeparatorsAlike)
{
    struct Row {
        const char* path;
        int hasFolder;
        const char* extension;
    };
    // A dot in a folder name is no extension, a bare drive as in "c:x.v" counts as a folder, and a
    // leading dot starts an extension, so ".profile" gives "profile".
    for (const Row& r : {Row{"C:\\a.b\\file", 1, ""}, Row{"/home/a.b/file", 1, ""}, Row{"name.", 0, ""},
             Row{"x.dwg", 0, "dwg"}, Row{"dir/x.tar.gz", 1, "gz"}, Row{"c:x.v", 1, "v"}, Row{"", 0, ""},
             Row{".profile", 0, "profile"}}) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(CAD_FileHasFolder(r.path), r.hasFolder);
        const char* ext = nullptr;
        // The result is 1 for a non-empty extension only, but ext is set in either case: without
        // an extension it points to an empty string, not to null.
        EXPECT_EQ(CAD_FileGetExtension(r.path, &ext), *r.extension ? 1 : 0);
        EXPECT_STREQ(ext, r.extension);
    }
    struct Change {
        const char* path;
        const char* extension;
        size_t size;
        const char* defaulted;
        const char* set;
    };
    // An extension list such as "dwg;dxf" supplies its first entry. A trailing dot is reused, not
    // doubled. The last row has 6 bytes of room: "abc.v" takes 5 and the terminator the sixth, so
    // the extension is cut and the call still reports success.
    for (const Change& c : {Change{"x.dwg", "cad", 260, "x.dwg", "x.cad"}, Change{"x", "cad", 260, "x.cad", "x.cad"},
             Change{"x.tmp", "dwg;dxf", 260, "x.tmp", "x.dwg"}, Change{"name.", "vdg", 260, "name.vdg", "name.vdg"},
             Change{"/a.b/c", "vdg", 260, "/a.b/c.vdg", "/a.b/c.vdg"}, Change{"abc", "vdg", 6, "abc.v", "abc.v"}}) {
        SCOPED_TRACE(c.path);
        char a[260], b[260];
        std::strcpy(a, c.path);
        std::strcpy(b, c.path);
        EXPECT_EQ(CAD_FileDefaultExtension(a, c.extension, c.size), KT_STATUS_OK);
        EXPECT_STREQ(a, c.defaulted);
        EXPECT_EQ(CAD_FileSetExtension(b, c.extension, c.size), 1);
        EXPECT_STREQ(b, c.set);
    }
    char longList[260] = "x";
    CAD_FileSetExtension(longList, std::string(40, 'e').c_str());
    // The extension itself is limited to 31 characters: of the 40 given, 9 are dropped although
    // the buffer has plenty of room.
    EXPECT_EQ(std::string(longList), "x." + std::string(31, 'e'));
}

TEST_F(CAD_File, TheDisplayFormStartsAfterTheBaseFolder)
{
    struct Row {
        const char* path;
        const char* base;
        int pos;
    };
    // The number is the index where the shown part begins. "C:\Drawings" has 11 characters and the
    // separator is the twelfth, so "SUB\A.DWG" starts at 12. On the same drive but outside the
    // base just "C:" is skipped, giving 2, and a base ending in a separator is treated that way
    // too. The match must end at a separator, so "Drawings2" is not inside "Drawings". Results of
    // 0 show the path whole.
    for (const Row& r : {Row{"C:\\DRAWINGS\\SUB\\A.DWG", "C:\\Drawings", 12}, Row{"C:\\DRAWINGS\\SUB\\A.DWG", "C:\\Other", 2},
             Row{"C:\\DRAWINGS\\A.DWG", "C:\\Drawings\\", 2}, Row{"D:\\DRAWINGS\\A.DWG", "C:\\Drawings", 0},
             Row{"ftp://host/x/a.dwg", "ftp://host/x", 0}, Row{"a.dwg", "C:\\", 0},
             Row{"\\\\server\\share\\a.dwg", "\\\\SERVER\\share", 15}, Row{"\\\\server\\share\\a.dwg", "\\\\other\\share", 0},
             Row{"/home/ann/Drawings/sub/a.vdg", "/home/ann/Drawings", 19}, Row{"/home/ann/x.vdg", "/home/ann/Drawings", 0},
             Row{"/home/ann/Drawings2/a.vdg", "/home/ann/Drawings", 0}, Row{"C:/Drawings/a.vdg", "C:\\Drawings", 12}}) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(CAD_FileRelativePos(r.path, kFileKindDrawing, r.base), r.pos);
    }
    // With a null base the folder comes from the settings of the given kind. "/lib/symbols" has 12
    // characters, hence 13 with the separator. The fake table names no folder for symbol
    // libraries, so this one is found without it.
    KtIni::SetString(kPathSymbol, "/lib/symbols");
    KtIni::SetString(kPathMacro, "/lib/macros");
    EXPECT_EQ(CAD_FileRelativePos("/lib/symbols/a.slb", kFileKindSymbolLibrary, nullptr), 13);
    EXPECT_EQ(CAD_FileRelativePos("/lib/macros/m.mac", kFileKindMacro, nullptr), 12);
    EXPECT_EQ(CAD_FileRelativePos("/lib/macros/m.mac", kFileKindDrawing, nullptr), 0);
}

TEST_F(CAD_File, DefaultFoldersComeFromTheKindsSetting)
{
    KtIni::SetString(kPathDrawing, "/data/drawings");
    char buffer[260] = "";
    EXPECT_EQ(CAD_FileDefaultFolder(kFileKindDrawing, buffer, sizeof buffer), KT_STATUS_OK);
    EXPECT_STREQ(buffer, "/data/drawings");
    EXPECT_EQ(CAD_FileDefaultFolder(6, buffer, sizeof buffer), kFileNoKindRow); // no row
    EXPECT_EQ(CAD_FileDefaultFolder(9, buffer, sizeof buffer), kFileNoKindRow); // a row without folder
    char name[260] = "plan.vdg";
    // The name is completed in place, so the buffer must have room for the folder as well. A name
    // that already has a folder, even a relative one as in "sub/plan.vdg", is left alone.
    EXPECT_EQ(CAD_FileAddDefaultFolder(kFileKindDrawing, name, sizeof name), KT_STATUS_OK);
    EXPECT_STREQ(name, "/data/drawings/plan.vdg");
    char kept[260] = "sub/plan.vdg";
    EXPECT_EQ(CAD_FileAddDefaultFolder(kFileKindDrawing, kept, sizeof kept), KT_STATUS_OK);
    EXPECT_STREQ(kept, "sub/plan.vdg");

    // With kOnePath on, the current folder serves even a kind without a row, such as 6. The result
    // is then the length of the path written.
    KtIni::SetBool(kOnePath, true);
    const std::string current = KtRegistry::CurrentFolder();
    EXPECT_EQ(CAD_FileDefaultFolder(6, buffer, sizeof buffer), KtStatus(current.size()));
    EXPECT_EQ(buffer, current);

    KtSetFileServices(nullptr); // no tables yet
    // Switched off again because kOnePath yields a folder without a row and would hide the missing
    // table.
    KtIni::SetBool(kOnePath, false);
    EXPECT_EQ(CAD_FileDefaultFolder(kFileKindDrawing, buffer, sizeof buffer), kFileNoKindRow);
    EXPECT_EQ(CAD_FileFilterFind(kFileKindDrawing, "vdg"), kNoFilter);
}

TEST_F(CAD_File, ProgramPathsAndFullPaths)
{
    char buffer[260];
    EXPECT_EQ(CAD_FileProgramPath("Lexifile.so", buffer, sizeof buffer), KT_STATUS_OK);
    EXPECT_EQ(std::string(buffer), m_folder + "/program/Lexifile.so");
    // "/program/x.so" alone has 13 characters, so 12 bytes are too few whatever the test folder is
    // called.
    char small[12];
    const KtStatus s = CAD_FileProgramPath("x.so", small, sizeof small);
    // The upper 16 bits tell the failures apart: 8702 here, 8700 when loading and 8695 when saving
    // in the edit window tests. The lower half is the same in all of them.
    EXPECT_EQ(s, (8702u << 16) | 0x9860);
    EXPECT_NE(m_out.boxes.back().text.find("Can't make DLL file name using 'x.so'."), std::string::npos);

    // Source and target are the same buffer, so the function must not overwrite its input before
    // it has finished reading it. The "./" and "b/../" parts drop out and the current folder goes
    // in front.
    char full[260] = "a/./b/../c.vdg";
    EXPECT_EQ(CAD_FileMakeFullPath(full, full, sizeof full), KT_STATUS_OK);
    EXPECT_EQ(std::string(full), KtRegistry::CurrentFolder() + "/a/c.vdg");
    EXPECT_EQ(CAD_FileMakeFullPath("/x/../y", full, sizeof full), KT_STATUS_OK);
    EXPECT_STREQ(full, "/y");
    // A result that does not fit is refused and leaves the buffer as it was, instead of storing a
    // cut path that could name another file.
    char tiny[4] = "abc";
    EXPECT_EQ(CAD_FileMakeFullPath("/long/path", tiny, sizeof tiny), kFileNoKindRow);
    EXPECT_STREQ(tiny, "abc");
}

TEST_F(CAD_File, FiltersAreFoundByExtensionAmongThoseThatReadOrWrite)
{
    struct Row {
        int kind;
        const char* extension;
        int32_t fromExtension, find;
    };
    // The two functions differ when nothing matches: the first gives kNoFilter, the second falls
    // back to 0 if the kind has filters at all. So "png" for kind 2 gives kNoFilter and 0, while
    // kind 6 gives kNoFilter twice. Case and a leading dot are ignored, and "dxf" is found as the
    // second pattern of filter 1. Kind 40 lies beyond the 32 bits of the kind mask and must be
    // turned away before any shift.
    for (const Row& r : {Row{2, "vdg", 0, 0}, Row{2, ".DXF", 1, 1}, Row{2, "dwg", 1, 1}, Row{2, "pdf", 2, 2},
             Row{2, "png", kNoFilter, 0}, Row{5, "png", 4 + 1, 5}, Row{2, "txt", kNoFilter, 0}, Row{2, "", kNoFilter, 0},
             Row{6, "vdg", kNoFilter, kNoFilter}, Row{40, "vdg", kNoFilter, kNoFilter}}) {
        SCOPED_TRACE(r.extension);
        EXPECT_EQ(CAD_FileFilterFromExtension(r.kind, r.extension), r.fromExtension);
        EXPECT_EQ(CAD_FileFilterFind(r.kind, r.extension), r.find);
    }
    EXPECT_EQ(CAD_FileFilterOfPath(2, "/a.b/plan.DWG"), 1);
    // The dot belongs to the folder, so the name has no extension and the fallback 0 results; a
    // null path ends the same way.
    EXPECT_EQ(CAD_FileFilterOfPath(2, "/a.dwg/plan"), 0);
    EXPECT_EQ(CAD_FileFilterOfPath(2, nullptr), 0);
}

TEST_F(CAD_File, OpeningTheThirdDrawingAgainMovesItToTheTop)
{
    SetRecent({"/d/one.vdg", "/d/two.vdg", "/d/three.vdg"});
    // Differs from the stored entry in case alone. It still counts as the same file, and after the
    // update the list holds the new spelling.
    const KtFileInfo third = Record("/D/THREE.vdg", 0);
    EXPECT_EQ(CAD_DocRecentFind(third.path.c_str()), 2);
    // Slot 2 moves to slot 0 and the entries from slots 0 and 1 each go down by one; the slots
    // behind stay put.
    EXPECT_EQ(CAD_DocRecentUpdate(&third), 1);
    EXPECT_EQ(Recent(), (std::vector<std::string>{"/D/THREE.vdg|cad", "/d/one.vdg|cad", "/d/two.vdg|cad", "|cad", "|cad",
                            "|cad", "|cad", "|cad"}));
    // Read-only and by-extension records store their labels.
    const KtFileInfo dxf = Record("/d/site.dxf", 4, kFileInfoReadOnly);
    // The record carries filter 4, which goes by extension. The label comes from the filter that
    // "dxf" leads to, number 1 with the name "dwg", followed by the read-only suffix.
    EXPECT_EQ(CAD_DocRecentUpdate(&dxf), 1);
    EXPECT_EQ(Recent()[0], "/d/site.dxf|dwg readonly");
    EXPECT_EQ(Recent()[1], "/D/THREE.vdg|cad");
    KtFileInfo records[kRecentCount];
    // The result 1 reports success, not the number of entries. Reading splits the label again:
    // "dwg readonly" becomes filter 1 plus the read-only flag.
    ASSERT_EQ(CAD_DocRecentRead(records, kRecentCount), 1);
    EXPECT_EQ(records[0].path, "/d/site.dxf");
    EXPECT_EQ(records[0].filter, 1);
    EXPECT_EQ(records[0].flags, kFileInfoReadOnly);
    EXPECT_EQ(records[1].filter, 0);
    EXPECT_EQ(records[1].flags, 0u);
    EXPECT_EQ(CAD_DocRecentFind("/nowhere.vdg"), kNoFilter);
}

TEST_F(CAD_File, RecordsThatMayNotEnterTheListLeaveItAsItWas)
{
    SetRecent({"/d/one.vdg"});
    const std::vector<std::string> before = Recent();
    struct Row {
        const char* name;
        KtFileInfo record;
    };
    const Row rows[] = {
        {"a filter that only writes", Record("/d/x.svg", 3)},
        {"no filter", Record("/d/x.vdg", kNoFilter)},
        {"a filter that claims to read without import", Record("/d/x.txt", 6)},
        {"marked not for the list", Record("/d/x.vdg", 0, kFileInfoNoRecent)},
    };
    // A refusal has to return 0 and also leave each slot and label untouched, which is why the
    // whole list is compared.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(CAD_DocRecentUpdate(&r.record), 0);
        EXPECT_EQ(Recent(), before);
    }
    m_services.autoSaving = true;
    // This record would be accepted at any other time; auto-saving alone keeps it out.
    const KtFileInfo ok = Record("/d/new.vdg", 0);
    EXPECT_EQ(CAD_DocRecentUpdate(&ok), 0);
    EXPECT_EQ(Recent(), before);
    m_services.autoSaving = false;
    // A drawing marked with the highest bit keeps the list's order.
    SetRecent({"/d/one.vdg", "/d/two.vdg"});
    // Here the flag sits on the current drawing, not on the record. The update then reports 1,
    // unlike a record with the same flag, but "two" stays second instead of moving up.
    m_services.drawingFlags = kFileInfoNoRecent;
    const KtFileInfo two = Record("/d/two.vdg", 0);
    EXPECT_EQ(CAD_DocRecentUpdate(&two), 1);
    EXPECT_EQ(Recent()[0], "/d/one.vdg|cad");
    // A local copy of a remote document is listed by its remote name.
    m_services.drawingFlags = 0;
    // The flags were cleared first, since a marked drawing would keep the order and the remote
    // name could not reach the top.
    m_services.remoteLocal = "/tmp/copy.vdg";
    m_services.remoteName = "ftp://site/plan.vdg";
    const KtFileInfo copy = Record("/tmp/copy.vdg", 0);
    EXPECT_EQ(CAD_DocRecentUpdate(&copy), 1);
    EXPECT_EQ(Recent()[0], "ftp://site/plan.vdg|cad");
}

// 99 folders of ten characters (15 bytes: "ä" takes two, "花" and "園"
// three) and a ten-character name: 1000 characters, 1495 bytes.
std::string LongPath()
{
    std::string path;
    for (int i = 0; i < 99; ++i)
        path += "/gärten-花園";
    return path + "/plan1.vdg";
}

TEST_F(CAD_File, ALongPathEntersAndLeavesTheRecentListWhole)
{
    const std::string path = LongPath();
    ASSERT_EQ(path.size(), 1495u);
    SetRecent({"/d/one.vdg"});
    const KtFileInfo record = Record(path, 0, kFileInfoReadOnly);
    EXPECT_EQ(CAD_DocRecentUpdate(&record), 1);
    EXPECT_EQ(Recent()[0], path + "|cad readonly");
    EXPECT_EQ(Recent()[1], "/d/one.vdg|cad");
    EXPECT_EQ(CAD_DocRecentFind(path.c_str()), 0);
    KtFileInfo records[kRecentCount];
    ASSERT_EQ(CAD_DocRecentRead(records, kRecentCount), 1);
    EXPECT_EQ(records[0].path, path);
    EXPECT_EQ(records[0].flags, kFileInfoReadOnly);
    // Opened again, the same entry moves, no second one is made.
    SetRecent({"/d/one.vdg", path});
    EXPECT_EQ(CAD_DocRecentUpdate(&record), 1);
    // SetRecent stored the plain label "cad", so the suffix shows that a move writes the label
    // anew from the record.
    EXPECT_EQ(Recent()[0], path + "|cad readonly");
    EXPECT_EQ(Recent()[1], "/d/one.vdg|cad");
    EXPECT_EQ(Recent()[2], "|cad");
    // The longest path Linux opens, 4095 bytes, enters whole; a longer one
    // is not entered cut.
    const KtFileInfo longest = Record("/" + std::string(4094, 'x'), 0);
    EXPECT_EQ(CAD_DocRecentUpdate(&longest), 1);
    ASSERT_EQ(CAD_DocRecentRead(records, kRecentCount), 1);
    EXPECT_EQ(records[0].path, longest.path);
    const std::vector<std::string> before = Recent();
    // The slash brings this to 4096 bytes, one more than is accepted. The list must stay as it
    // was, since a cut path would point to a different file or to none.
    const KtFileInfo tooLong = Record("/" + std::string(4095, 'x'), 0);
    EXPECT_EQ(CAD_DocRecentUpdate(&tooLong), 0);
    EXPECT_EQ(Recent(), before);
}

TEST_F(CAD_File, LongPathsKeepTheirLengthWhenMadeAbsoluteOrRenamed)
{
    const std::string path = LongPath();
    // The string versions take paths of any length used here, without a buffer size. "/./x/.."
    // cancels out completely and leaves the path unchanged.
    EXPECT_EQ(CAD_FileFullPath(path + "/./x/.."), path);
    EXPECT_EQ(CAD_FileFullPath("plans" + path), KtRegistry::CurrentFolder() + "/plans" + path);
    std::string renamed = path;
    CAD_FileSetExtension(renamed, "vzd;dxf");
    // Dropping the last 3 bytes removes "vdg" but keeps the dot, and the first entry of the list
    // takes its place.
    EXPECT_EQ(renamed, path.substr(0, path.size() - 3) + "vzd");
    std::string bare = "/a.b/花園";
    CAD_FileSetExtension(bare, "VZD");
    // The dot in "/a.b" is not taken for the start of an extension, so one is appended, in the
    // case in which it was given.
    EXPECT_EQ(bare, "/a.b/花園.VZD");
    std::string dotted = "/a/name.";
    CAD_FileSetExtension(dotted, "vdg");
    EXPECT_EQ(dotted, "/a/name.vdg");
}

TEST_F(CAD_File, OddRecentSettingsReadSafely)
{
    KtIni::SetString(kFile1, std::string(10000, 'L').c_str());
    KtIni::SetString(kFile1Filter, "");
    KtIni::SetString(kFile2, "/d/\xff\xfe bad.vdg");
    // The label names no known filter. The native filter is used and the read-only suffix is
    // ignored with it, so the flags read back as 0.
    KtIni::SetString(kFile2Filter, "no such filter readonly");
    KtFileInfo records[kRecentCount];
    // Asks for 99 records while the array holds kRecentCount, so the function must limit the count
    // itself or it would write past the end.
    ASSERT_EQ(CAD_DocRecentRead(records, 99), 1);
    // The setting keeps what its row holds: 4095 bytes and the terminator.
    EXPECT_EQ(records[0].path, std::string(4095, 'L'));
    EXPECT_EQ(records[0].filter, 0); // the native filter
    EXPECT_EQ(records[1].filter, 0);
    EXPECT_EQ(records[1].flags, 0u);
    m_out.menu = PfTestMenu();
    // The menu items must exist beforehand so that the update has something to relabel.
    for (int id = kIdRecentFile1; id < kIdRecentFile1 + 8; ++id)
        m_out.menuItems[id] = "";
    EXPECT_EQ(CAD_MnuUpdateRecentFiles(PfTestMenu()), 1);
    // The stored path has two bytes that are not valid UTF-8. Each becomes its own replacement
    // character in the label.
    EXPECT_EQ(m_out.menuItems[kIdRecentFile1 + 1], "&2 /d/\xef\xbf\xbd\xef\xbf\xbd bad.vdg");
}

TEST_F(CAD_File, RecentMenusAreRelabelledWithAmpersandsDoubled)
{
    KtIni::SetString(kPathDrawing, "/home/ann/Drawings");
    SetRecent({"/home/ann/Drawings/R&D/plan.vdg", "/elsewhere/b.vdg"});
    m_out.menu = PfTestMenu();
    // Items 123 to 125 belong to the recent drawings, 301 to 304 to the recent symbol libraries.
    for (int id : {123, 124, 125, 301, 302, 303, 304})
        m_out.menuItems[id] = "-";
    EXPECT_EQ(CAD_MnuUpdateRecentFiles(PfTestMenu()), 1);
    // A single ampersand marks the access key in a menu, so the one in "R&D" is doubled to be
    // shown as itself. The path is given from the drawing folder on.
    EXPECT_EQ(m_out.menuItems[123], "&1 R&&D/plan.vdg");
    EXPECT_EQ(m_out.menuItems[124], "&2 /elsewhere/b.vdg");
    EXPECT_EQ(m_out.menuItems[125], "-"); // an empty entry keeps its item

    KtIni::SetString(kPathSymbol, "/lib");
    // Each library added goes to the top, so after trees, shrubs and roses the menu reads roses,
    // shrubs, trees.
    EXPECT_EQ(CAD_MnuAddRecentFile("/lib/trees.slb"), 1);
    EXPECT_EQ(CAD_MnuAddRecentFile("/lib/shrubs.slb"), 1);
    EXPECT_EQ(CAD_MnuAddRecentFile("/other/roses.slb"), 1);
    EXPECT_EQ(m_out.menuItems[301], "&1 /other/roses.slb");
    EXPECT_EQ(m_out.menuItems[302], "&2 shrubs.slb");
    EXPECT_EQ(m_out.menuItems[303], "&3 trees.slb");
    // One redraw for each of the three additions; the relabelling at the start of the test adds
    // none.
    EXPECT_EQ(m_out.menuRedraws, 3);
    // A library already listed moves to the top without being opened.
    EXPECT_EQ(CAD_MnuAddRecentFile("/LIB/TREES.SLB"), 1);
    // The stored spelling is kept, in contrast to the recent drawings, where the new spelling
    // replaces the old one.
    EXPECT_EQ(KtIni::GetString(kSymbolLibrary1), "/lib/trees.slb");
    EXPECT_EQ(KtIni::GetString(kSymbolLibrary2), "/other/roses.slb");
    EXPECT_EQ(m_out.menuItems[301], "&1 trees.slb");
    EXPECT_TRUE(m_services.opened.empty());
    // Picking one opens it when it exists.
    EXPECT_EQ(CAD_MnuPickRecentFile(302, 1), 0); // /other/roses.slb does not exist
    EXPECT_NE(m_out.boxes.back().text.find("Symbol library '/other/roses.slb' does not exist!"), std::string::npos);
    const std::string real = m_folder + "/real.slb";
    PfTestWriteFile(real, "x");
    EXPECT_EQ(CAD_MnuAddRecentFile(real.c_str()), 1);
    EXPECT_EQ(CAD_MnuPickRecentFile(301, 1), 1);
    EXPECT_EQ(m_services.opened, std::vector<std::string>{real});

    m_services.landscape = true;
    m_out.menuItems[301] = "-";
    // In this mode the call still returns 1 but leaves the labels alone, as the unchanged "-"
    // shows.
    EXPECT_EQ(CAD_MnuSetRecentFiles(PfTestMenu()), 1);
    EXPECT_EQ(m_out.menuItems[301], "-");
    m_services.landscape = false;
    EXPECT_EQ(CAD_MnuSetRecentFiles(PfTestMenu()), 1);
    EXPECT_EQ(m_out.menuItems[301], "&1 " + real);
    m_out.menu = nullptr;
    EXPECT_EQ(CAD_MnuAddRecentFile("/new.slb"), 0);
}

TEST_F(CAD_File, EditWindowsLoadWithoutCreatingAndSaveWithoutLosing)
{
    const std::string path = m_folder + "/macro.mac";
    struct Load {
        std::string bytes, text;
    };
    // One byte 0x1A at the end is dropped as an end-of-file mark, and just one: of two, the first
    // stays in the text. Bytes that are not valid UTF-8 are read as single-byte characters, so
    // "\xe9" becomes the two bytes of "é", while valid UTF-8 passes unchanged.
    for (const Load& l : {Load{"a\r\nb\x1a", "a\r\nb"}, Load{"", ""}, Load{"\x1a\x1a", "\x1a"}, Load{"caf\xe9", "caf\xc3\xa9"},
             Load{"caf\xc3\xa9", "caf\xc3\xa9"}}) {
        PfTestWriteFile(path, l.bytes);
        m_out.editText = "old";
        EXPECT_EQ(CAD_FileLoadIntoEdit(PfTestWindow(), kFileKindMacro, path.c_str(), false), KT_STATUS_OK);
        EXPECT_EQ(m_out.editText, l.text);
    }
    EXPECT_EQ(CAD_FileLoadIntoEdit(PfTestWindow(), kFileKindMacro, path.c_str(), true), KT_STATUS_OK);
    // The list has a single entry, so the loads above with false replaced the whole text without
    // touching the selection. The text is that of the last row, which is still in the file.
    EXPECT_EQ(m_out.selectionReplacements, std::vector<std::string>{"caf\xc3\xa9"});

    const std::string missing = m_folder + "/missing.mac";
    EXPECT_EQ(CAD_FileLoadIntoEdit(PfTestWindow(), kFileKindMacro, missing.c_str(), false), (8700u << 16) | 0x9860);
    EXPECT_NE(m_out.boxes.back().text.find("Can't find file (" + missing + ")."), std::string::npos);
    EXPECT_NE(::access(missing.c_str(), F_OK), 0); // nothing was created

    m_out.editText = "line 1\r\nline 2";
    EXPECT_EQ(CAD_FileSaveFromEdit(PfTestWindow(), kFileKindMacro, path.c_str()), KT_STATUS_OK);
    // Saving adds the 0x1A that loading removes, so a text survives the round trip; line ends are
    // written as they are.
    EXPECT_EQ(PfTestReadFile(path), "line 1\r\nline 2\x1a");
    EXPECT_EQ(m_out.waitCursor, (std::vector<bool>{true, false}));

    // A folder that cannot be written: the old file stays, no temporary file.
    const std::string locked = m_folder + "/locked";
    ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
    PfTestWriteFile(locked + "/keep.mac", "precious");
    ::chmod(locked.c_str(), 0555);
    // Root may write to the folder in spite of mode 0555, so the checks run only where the system
    // really denies access.
    if (::access(locked.c_str(), W_OK) != 0) {
        EXPECT_EQ(CAD_FileSaveFromEdit(PfTestWindow(), kFileKindMacro, (locked + "/keep.mac").c_str()), (8695u << 16) | 0x9860);
        EXPECT_NE(m_out.boxes.back().text.find("Cannot create file " + locked + "/keep.mac"), std::string::npos);
        EXPECT_EQ(PfTestReadFile(locked + "/keep.mac"), "precious");
        // The listing would reveal a temporary file left behind by the failed save.
        EXPECT_EQ(PfTestFolderNames(locked), std::vector<std::string>{"keep.mac"});
    }
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(CAD_FileSaveFromEdit(PfTestWindow(), kFileKindMacro, (m_folder + "/no/such/x.mac").c_str()), (8695u << 16) | 0x9860);

    // Rich text goes only through the window's rich-text calls.
    PfTestWriteFile(path, "{\\rtf1 x}");
    // Until richText is set the window does not handle rich text. Loading and saving must then
    // fail without falling back to plain text, which would replace the formatted file.
    EXPECT_EQ(CAD_FileLoadIntoEdit(PfTestWindow(), kFileKindRichText, path.c_str(), false), (8700u << 16) | 0x9860);
    EXPECT_EQ(CAD_FileSaveFromEdit(PfTestWindow(), kFileKindRichText, path.c_str()), (8695u << 16) | 0x9860);
    EXPECT_EQ(PfTestReadFile(path), "{\\rtf1 x}");
    m_out.richText = true;
    EXPECT_EQ(CAD_FileLoadIntoEdit(PfTestWindow(), kFileKindRichText, path.c_str(), false), KT_STATUS_OK);
    EXPECT_EQ(m_out.richContent, "{\\rtf1 x}");
    m_out.richContent = "{\\rtf1 y}";
    EXPECT_EQ(CAD_FileSaveFromEdit(PfTestWindow(), kFileKindRichText, path.c_str()), KT_STATUS_OK);
    // No 0x1A is added here, unlike for plain text.
    EXPECT_EQ(PfTestReadFile(path), "{\\rtf1 y}");
}

// A picked recent library comes first, the ones before it follow in their
// order and the rest keep their places; the first entry moves nothing, and
// without a menu the list is not written.
TEST_F(CAD_File, APickedRecentLibraryComesFirstAndTheOnesBeforeItFollow)
{
    // Each path is a three-character folder prefix and one letter, so the order of the list can be
    // read as a short word.
    const std::vector<std::string> letters{"/l/A", "/l/B", "/l/C", "/l/D", "/l/E", "/l/F", "/l/G", "/l/H"};
    const auto store = [&] {
        for (int i = 0; i < 8; ++i)
            KtIni::SetString(kSymbolLibrary1 + i, letters[size_t(i)].c_str());
    };
    const auto stored = [] {
        std::string order;
        for (int i = 0; i < 8; ++i)
            order += KtIni::GetString(kSymbolLibrary1 + i).substr(3);
        return order;
    };
    store();
    m_out.menu = nullptr;
    // The last argument 0 moves the entry without opening it, so none of these files has to exist.
    EXPECT_EQ(CAD_MnuPickRecentFile(kIdRecentLibrary1 + 3, 0), 0);
    EXPECT_EQ(stored(), "ABCDEFGH");
    m_out.menu = PfTestMenu();
    for (int i = 0; i < 8; ++i)
        m_out.menuItems[kIdRecentLibrary1 + i] = "-";
    EXPECT_EQ(CAD_MnuPickRecentFile(kIdRecentLibrary1, 0), 1);
    EXPECT_EQ(stored(), "ABCDEFGH");
    EXPECT_EQ(m_out.menuItems[kIdRecentLibrary1], "-"); // nothing moved, nothing relabelled
    EXPECT_EQ(CAD_MnuPickRecentFile(kIdRecentLibrary1 + 3, 0), 1);
    // D was at index 3 and goes first, A, B and C each move down by one, and E to H stay where
    // they are.
    EXPECT_EQ(stored(), "DABCEFGH");
    const std::string order = "DABCEFGH";
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(m_out.menuItems[kIdRecentLibrary1 + i], "&" + std::to_string(i + 1) + " /l/" + order[size_t(i)]);
    // The ids just past either end of the eight items are refused and change nothing.
    EXPECT_EQ(CAD_MnuPickRecentFile(kIdRecentLibrary1 + 8, 0), 0);
    EXPECT_EQ(CAD_MnuPickRecentFile(kIdRecentLibrary1 - 1, 0), 0);
    EXPECT_EQ(stored(), "DABCEFGH");
}

// Paths stored by the Windows programs name their files under the drive
// root, whatever the case of their letters.
TEST_F(CAD_File, StoredWindowsPathsReachTheirFiles)
{
    // The drive root is shared by the whole process, so the old value is kept and put back at the
    // end for the tests that follow.
    const std::string savedRoot = HvFile::DriveRoot();
    HvFile::SetDriveRoot(m_folder);
    ASSERT_EQ(::mkdir((m_folder + "/Lib").c_str(), 0755), 0);
    PfTestWriteFile(m_folder + "/Lib/Trees.slb", "x");
    m_out.menu = PfTestMenu();
    // "C:" stands for the test folder, and "LIB" has to find the folder "Lib" although the file
    // system may tell the two apart.
    KtIni::SetString(kSymbolLibrary1, "C:\\LIB\\Trees.slb");
    KtIni::SetString(kSymbolLibrary2, "C:\\Lib\\Gone.slb");
    EXPECT_EQ(CAD_MnuPickRecentFile(kIdRecentLibrary1, 1), 1);
    // The library is announced by its stored Windows path, not by the path it was found under.
    EXPECT_EQ(m_services.opened, std::vector<std::string>{"C:\\LIB\\Trees.slb"});
    EXPECT_EQ(CAD_MnuPickRecentFile(kIdRecentLibrary1 + 1, 1), 0);
    EXPECT_NE(m_out.boxes.back().text.find("Symbol library 'C:\\Lib\\Gone.slb' does not exist!"), std::string::npos);

    m_out.editText = "plant";
    EXPECT_EQ(CAD_FileSaveFromEdit(PfTestWindow(), kFileKindMacro, "C:\\Lib\\plant.mac"), KT_STATUS_OK);
    EXPECT_EQ(PfTestReadFile(m_folder + "/Lib/plant.mac"), "plant\x1a");
    m_out.editText.clear();
    // Even the drive letter and the file name differ in case from the path just saved, yet the
    // same file is found.
    EXPECT_EQ(CAD_FileLoadIntoEdit(PfTestWindow(), kFileKindMacro, "c:\\lib\\PLANT.MAC", false), KT_STATUS_OK);
    EXPECT_EQ(m_out.editText, "plant");
    HvFile::SetDriveRoot(savedRoot);
}

// A FIFO in a text file's place is refused at once instead of waiting for
// another program to write into it.
TEST_F(CAD_File, AFifoIsNotLoadedAndDoesNotHang)
{
    const std::string fifo = m_folder + "/pipe.mac";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    m_out.editText = "old";
    KtStatus status = KT_STATUS_OK;
    // Opening a FIFO for reading normally blocks until a writer appears. The helper tells whether
    // the load came back while nobody was writing; the status leaves the lambda through the
    // reference.
    EXPECT_TRUE(PfTestReturnsWhileFifoWaits(fifo, [&] {
        status = CAD_FileLoadIntoEdit(PfTestWindow(), kFileKindMacro, fifo.c_str(), false);
    }));
    EXPECT_EQ(status, (8700u << 16) | 0x9860);
    // The refusal comes before the window is touched, so the old text is still there.
    EXPECT_EQ(m_out.editText, "old");
    EXPECT_NE(m_out.boxes.back().text.find("Can't find file (" + fifo + ")."), std::string::npos);
}

TEST_F(CAD_File, RawCopiesGoInPiecesAndStopAtTheEnd)
{
    const std::string from = m_folder + "/from.bin", to = m_folder + "/to.bin";
    std::string bytes(100000, '\0');
    // Since 7 is odd, the values run through all 256 bytes before repeating, so a piece shifted by
    // fewer than 256 bytes would show up.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    PfTestWriteFile(from, bytes);
    struct Row {
        uint32_t count;
        int result;
        size_t copied;
    };
    // The count is an upper limit: asking for 200000 copies the 100000 bytes there are and still
    // succeeds, and a count of 0 succeeds with an empty target.
    for (const Row& r : {Row{0, 1, 0}, Row{40000, 1, 40000}, Row{100000, 1, 100000}, Row{200000, 1, 100000}}) {
        SCOPED_TRACE(r.count);
        const int in = ::open(from.c_str(), O_RDONLY);
        const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_EQ(CAD_FileCopyBytes(in, out, r.count), r.result);
        ::close(out);
        EXPECT_EQ(PfTestReadFile(to), bytes.substr(0, r.copied));
        ::lseek(in, 0, SEEK_SET);
        // Copying has moved the file position, hence the seek back to the start. Asking for the
        // size must not move it, since the read that follows expects the first 70000 bytes.
        EXPECT_EQ(CAD_FileSizeOfHandle(in), 100000u);
        std::vector<char> block(70000);
        EXPECT_EQ(CAD_FileReadBlock(in, block.data(), 70000), 70000u);
        EXPECT_EQ(std::string(block.data(), 70000), bytes.substr(0, 70000));
        // A block is all or nothing: with 30000 bytes left, a request for 40000 reports 0 and not
        // the shorter length.
        EXPECT_EQ(CAD_FileReadBlock(in, block.data(), 40000), 0u); // only 30000 left
        ::close(in);
    }
    // Invalid handles give 0 from both functions, so for the size a failure looks the same as an
    // empty file.
    EXPECT_EQ(CAD_FileCopyBytes(-1, -1, 10), 0);
    EXPECT_EQ(CAD_FileSizeOfHandle(-1), 0u);
}

} // namespace
