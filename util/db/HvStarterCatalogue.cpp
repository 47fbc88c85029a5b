#include "util/db/HvStarterCatalogue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <span>

#include "base/hv/HvSlb.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfCompoundFile.h"
#include "platform/PfCompoundFileWriter.h"
#include "platform/PfMessage.h"
#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/db/HvDbSchema.h"
#include "util/shared/CHvUtilString.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"
#include "util/sql/SqlEngine.h"

namespace fs = std::filesystem;

namespace HvStarterCatalogue {

namespace {

constexpr const char* kDatabaseFolder = "Database";
constexpr const char* kImagesFolder = "Images";
constexpr const char* kRenderFolder = "Render";
constexpr const char* kSymbolsFolder = "Symbols";
constexpr const char* kDirectoryStream = "Directory";
constexpr const char* kVersionStream = "Version";
// The attached installed database inside the user's connection.
constexpr const char* kStarter = "starter";

// The tables the starter catalogue fills, each with its key; Render and
// Lighting hold one row per object.
struct Keyed {
    const char* table;
    const char* key;
};
constexpr Keyed kStampTables[] = {
    {"Categories", "CategoryID"}, {"Subcategories", "SubcategoryID"}, {"Objects", "ObjectID"},
    {"Prices", "PriceID"},        {"Pictures", "PictureID"},          {"Symbols", "SymbolID"},
    {"Render", "ObjectID"},       {"Lighting", "ObjectID"},           {"PolyType", "PolyID"},
    {"LaborRate", "RateID"},
};

// What stopped a run: the file or folder and the system's reason.
struct Failure {
    std::string where;
    std::string why;
};

std::string lowered(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string withoutSeparator(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string joined(const std::string& folder, const std::string& name)
{
    return withoutSeparator(folder) + "/" + name;
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string quoted(const std::string& name)
{
    return "\"" + name + "\"";
}

SqlParam textParam(const std::string& text)
{
    SqlParam p;
    p.value.type = SqlType::Text;
    p.value.s = text;
    return p;
}

SqlParam intParam(int64_t value)
{
    SqlParam p;
    p.value.type = SqlType::Integer;
    p.value.i = value;
    return p;
}

// What one run did to the user's folder, so that a failure can take it back:
// the folders and files it made and the libraries it changed (their old
// files kept under a second name until the run is done).
class Work {
public:
    ~Work()
    {
        if (!m_done)
            Undo();
    }

    void MakeFolders(const std::string& folder)
    {
        std::string path;
        size_t pos = 0;
        while (pos <= folder.size()) {
            size_t next = folder.find('/', pos);
            if (next == std::string::npos)
                next = folder.size();
            path = folder.substr(0, next);
            pos = next + 1;
            if (path.empty())
                continue;
            // Private to the user, as the databases' folders are.
            if (::mkdir(path.c_str(), 0700) == 0)
                m_folders.push_back(path);
            else if (errno != EEXIST)
                throw Failure{path, std::strerror(errno)};
        }
    }

    // Copies source to target unless target exists; each file appears
    // complete or not at all. True when it was copied.
    bool Copy(const std::string& source, const std::string& target)
    {
        if (exists(target))
            return false;
        MakeFolders(fs::path(target).parent_path().string());
        PfAtomicFile file(target, 0600);
        Fill(file, source, target);
        return Publish(file, target);
    }

    // Writes the bytes of source into the file that is to become target.
    static void Fill(PfAtomicFile& file, const std::string& source, const std::string& target)
    {
        const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0)
            throw Failure{source, std::strerror(errno)};
        const bool written = file.IsOpen() && file.WriteFrom(in);
        ::close(in);
        if (!written)
            throw Failure{target, std::strerror(file.Error() ? file.Error() : EIO)};
    }

    // Puts a complete file in place; false when another program put one
    // there first (which is then the one used).
    bool Publish(PfAtomicFile& file, const std::string& target)
    {
        if (!file.CommitNoReplace()) {
            if (file.Error() == EEXIST)
                return false;
            throw Failure{target, std::strerror(file.Error() ? file.Error() : EIO)};
        }
        m_files.push_back(target);
        return true;
    }

    // Makes target an empty library of the version of the library source.
    void EmptyLibrary(const std::string& source, const std::string& target)
    {
        PfCompoundFile from;
        PfStream stream;
        std::vector<uint8_t> version;
        if (from.Open(source) != PfStorageStatus::Ok || from.Root().OpenStream("Version", stream) != PfStorageStatus::Ok ||
            stream.ReadAll(version, 4096) != PfStorageStatus::Ok)
            throw Failure{source, "the installed library cannot be read"};
        MakeFolders(fs::path(target).parent_path().string());
        PfCompoundFileWriter file;
        PfStorageStatus status = file.Lock(target, PfLockMode::CreateNew);
        if (status == PfStorageStatus::Ok && (status = file.WriteStream({"Version"}, version)) == PfStorageStatus::Ok &&
            (status = file.WriteStream({"Directory"}, {})) == PfStorageStatus::Ok)
            status = file.Unlock();
        if (status == PfStorageStatus::AlreadyExists)
            return; // another program made it meanwhile
        if (status != PfStorageStatus::Ok)
            throw Failure{target, PfStorageStatusText(status)};
        m_files.push_back(target);
        ::chmod(target.c_str(), 0600);
    }

    // Keeps the library's file as it is now under a second name, to be put
    // back should the run fail after the library was written.
    void KeepOld(const std::string& library)
    {
        const fs::path path(library);
        const std::string kept = (path.parent_path() / ("." + path.filename().string() + ".starter-old")).string();
        ::unlink(kept.c_str());
        if (::link(library.c_str(), kept.c_str()) != 0)
            throw Failure{library, std::strerror(errno)};
        m_kept.emplace_back(kept, library);
    }

    void Done()
    {
        m_done = true;
        for (const auto& [kept, library] : m_kept)
            ::unlink(kept.c_str());
    }

private:
    void Undo()
    {
        // A library whose writing failed before it was replaced is still the
        // kept file under its own name: renaming one link of a file onto
        // another does nothing, so the second name is taken away instead.
        for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it) {
            struct stat kept {}, library {};
            if (::stat(it->first.c_str(), &kept) == 0 && ::stat(it->second.c_str(), &library) == 0 &&
                kept.st_dev == library.st_dev && kept.st_ino == library.st_ino)
                ::unlink(it->first.c_str());
            else
                ::rename(it->first.c_str(), it->second.c_str());
        }
        for (auto it = m_files.rbegin(); it != m_files.rend(); ++it)
            ::unlink(it->c_str());
        for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it)
            ::rmdir(it->c_str());
    }

    bool m_done = false;
    std::vector<std::string> m_folders;
    std::vector<std::string> m_files;
    std::vector<std::pair<std::string, std::string>> m_kept;
};

// ---- The installed files and where they go -------------------------------------

enum class eKind { ObjectDatabase, Library, Other };

struct Item {
    std::string source;
    std::string target;
    eKind kind = eKind::Other;
};

std::vector<Item> installedItems(const Places& places)
{
    std::vector<Item> items;
    const fs::path root(places.installed);
    std::error_code error;
    fs::recursive_directory_iterator it(root, error), end;
    for (; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        const fs::path relative = it->path().lexically_relative(root);
        auto part = relative.begin();
        if (part == relative.end())
            continue;
        const std::string top = part->string();
        fs::path rest;
        for (++part; part != relative.end(); ++part)
            rest /= *part;
        if (rest.empty())
            continue;
        Item item{it->path().string(), {}, eKind::Other};
        if (top == kSymbolsFolder) {
            item.target = joined(places.symbols, rest.string());
            item.kind = lowered(rest.extension().string()) == ".slb" && !rest.has_parent_path() ? eKind::Library
                                                                                                : eKind::Other;
        } else if (top == kDatabaseFolder) {
            auto first = rest.begin();
            const std::string sub = first->string();
            fs::path inner;
            for (++first; first != rest.end(); ++first)
                inner /= *first;
            if (sub == kImagesFolder && !inner.empty()) {
                // The picture goes where its subcategory's rewritten folder
                // points.
                const bool user = lowered(inner.string()).find("user") != std::string::npos;
                item.target = joined(user ? places.user : places.images, inner.string());
            } else if (sub == kRenderFolder && !inner.empty()) {
                item.target = joined(places.render, inner.string());
            } else {
                item.target = joined(places.database, rest.string());
                if (rest == HvDbSchema::FileName(HvDbSchema::eDatabase::Object))
                    item.kind = eKind::ObjectDatabase;
            }
        } else {
            continue;
        }
        items.push_back(std::move(item));
    }
    if (error)
        throw Failure{places.installed, error.message()};
    // A fixed order: two runs do the same, and a failure stops at the same file.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.source < b.source; });
    return items;
}

// ---- The databases ------------------------------------------------------------

CSqlConnection openFile(const std::string& path)
{
    CSqlConnection c;
    c.SetDatabaseFile(path, false);
    c.Open();
    return c;
}

std::vector<std::string> columnsOf(SqlEngine& e, const std::string& schema, const std::string& table)
{
    std::vector<std::string> names;
    const SqlRows rows = e.Query("pragma " + schema + ".table_info(" + quoted(table) + ")", {});
    for (const auto& row : rows.rows)
        if (row.size() > 1)
            names.push_back(row[1].s);
    return names;
}

bool hasTable(SqlEngine& e, const std::string& schema, const std::string& table)
{
    return !columnsOf(e, schema, table).empty();
}

// The stamp of the tables of schema in e.
std::string stampOf(SqlEngine& e, const std::string& schema)
{
    std::string stamp;
    for (const Keyed& t : kStampTables) {
        stamp += std::string(stamp.empty() ? "" : ";") + t.table;
        if (!hasTable(e, schema, t.table)) {
            stamp += " -";
            continue;
        }
        const SqlRows rows = e.Query("select count(*), coalesce(max(" + quoted(t.key) + "), 0) from " + schema + "." +
                                         quoted(t.table),
                                     {});
        for (const SqlValue& v : rows.rows.at(0))
            stamp += " " + std::to_string(v.i);
    }
    return stamp;
}

std::string markOf(SqlEngine& e)
{
    const SqlRows rows = e.Query("select DisplayName from main.Info where InfoType = ?1 and InfoName = ?2",
                                 {intParam(kInfoType), textParam(kInfoName)});
    return rows.rows.empty() ? std::string() : rows.rows[0][0].s;
}

void setMark(SqlEngine& e, const std::string& stamp)
{
    e.Execute("delete from main.Info where InfoType = ?1 and InfoName = ?2", {intParam(kInfoType), textParam(kInfoName)});
    e.Execute("insert into main.Info (InfoType, InfoName, DisplayName) values (?1, ?2, ?3)",
              {intParam(kInfoType), textParam(kInfoName), textParam(stamp)});
}

// The subcategories' ImagePath of the listed rows (all when ids is null) in
// the user's folders.
void rewriteImagePaths(SqlEngine& e, const Places& places, const std::set<int64_t>* ids)
{
    const SqlRows rows = e.Query("select SubcategoryID, ImagePath from main.Subcategories", {});
    for (const auto& row : rows.rows) {
        if (ids && !ids->count(row[0].i))
            continue;
        if (row[1].type == SqlType::Null)
            continue;
        const std::string path = UserImageFolder(row[1].s, places.images, places.user);
        if (path != row[1].s)
            e.Execute("update main.Subcategories set ImagePath = ?1 where SubcategoryID = ?2",
                      {textParam(path), intParam(row[0].i)});
    }
}

std::vector<int64_t> ids(SqlEngine& e, const std::string& sql)
{
    std::vector<int64_t> out;
    for (const auto& row : e.Query(sql, {}).rows)
        out.push_back(row.at(0).i);
    return out;
}

// The columns both the user's and the installed table have, in the user's order.
std::vector<std::string> sharedColumns(SqlEngine& e, const std::string& table)
{
    const std::vector<std::string> installed = columnsOf(e, kStarter, table);
    std::set<std::string> there;
    for (const std::string& name : installed)
        there.insert(lowered(name));
    std::vector<std::string> out;
    for (const std::string& name : columnsOf(e, "main", table))
        if (there.count(lowered(name)))
            out.push_back(name);
    return out;
}

std::string list(const std::vector<std::string>& columns, const std::string& without = {})
{
    std::string text;
    for (const std::string& c : columns) {
        if (!without.empty() && lowered(c) == lowered(without))
            continue;
        text += (text.empty() ? "" : ", ") + quoted(c);
    }
    return text;
}

// Adds the installed rows of table that where selects (on the installed
// table's columns) to the user's table: those whose key the user lacks with
// their keys, the others (only with newKeys) under new keys of the user's.
void addRows(SqlEngine& e, const Keyed& t, const std::string& where, bool newKeys)
{
    if (!hasTable(e, "main", t.table) || !hasTable(e, kStarter, t.table))
        return;
    const std::vector<std::string> columns = sharedColumns(e, t.table);
    const std::string table = quoted(t.table), key = quoted(t.key);
    const std::string from = std::string(" from ") + kStarter + "." + table + " where (" + where + ")";
    // The keys the user has are taken before any row goes in: a row put in
    // under a new key must not hide an installed key from the next step.
    e.Execute("drop table if exists temp.StarterTaken", {});
    e.Execute("create temp table StarterTaken as select " + key + " as k" + from + " and " + key +
                  " in (select " + key + " from main." + table + ")",
              {});
    e.Execute("insert into main." + table + " (" + list(columns) + ") select " + list(columns) + from + " and " + key +
                  " not in (select k from temp.StarterTaken)",
              {});
    if (newKeys)
        e.Execute("insert into main." + table + " (" + list(columns, t.key) + ") select " + list(columns, t.key) +
                      from + " and " + key + " in (select k from temp.StarterTaken) order by " + key,
                  {});
    e.Execute("drop table temp.StarterTaken", {});
}

// ---- The symbol libraries --------------------------------------------------------

using Bytes = std::vector<uint8_t>;
constexpr uint64_t kMaxDirectory = uint64_t(HvSlb::kEntrySize) * 0x10000;
constexpr uint64_t kMaxStream = 64ull << 20;

int32_t entryObjectId(const uint8_t* entry)
{
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k)
        v |= uint32_t(entry[HvSlb::kObjectIdOffset + k]) << (8 * k);
    return static_cast<int32_t>(v);
}

std::string entryText(const uint8_t* entry, int offset, int size)
{
    const char* text = reinterpret_cast<const char*>(entry + offset);
    return std::string(text, strnlen(text, size_t(size)));
}

uint16_t versionOf(const Bytes& version)
{
    return version.size() >= 2 ? uint16_t(version[0] | (version[1] << 8)) : 0;
}

void copyStorage(const PfStorage& from, PfCompoundFileWriter& to, const PfStoragePath& at, const std::string& library)
{
    std::vector<PfStorageEntry> children;
    if (from.Children(children) != PfStorageStatus::Ok)
        throw Failure{library, "the installed library cannot be read"};
    for (const PfStorageEntry& child : children) {
        PfStoragePath path = at;
        path.push_back(child.name);
        if (child.isStorage) {
            PfStorage inner;
            if (from.OpenStorage(child.name, inner) != PfStorageStatus::Ok ||
                to.CreateStorage(path) != PfStorageStatus::Ok)
                throw Failure{library, "a symbol cannot be copied"};
            copyStorage(inner, to, path, library);
            continue;
        }
        PfStream stream;
        Bytes bytes;
        if (from.OpenStream(child.name, stream) != PfStorageStatus::Ok ||
            stream.ReadAll(bytes, kMaxStream) != PfStorageStatus::Ok ||
            to.WriteStream(path, bytes) != PfStorageStatus::Ok)
            throw Failure{library, "a symbol cannot be copied"};
    }
}

// A storage name for a symbol that the user's library does not use yet.
std::string freeStorageName(PfCompoundFileWriter& file, const std::string& wanted)
{
    bool isStorage = false;
    if (file.Find({wanted}, isStorage) == PfStorageStatus::NotFound)
        return wanted;
    const std::string stem = wanted.substr(0, 27);
    for (int n = 1; n < 10000; ++n) {
        std::string digits = std::to_string(n);
        const std::string name = stem + std::string(4 - digits.size(), '0') + digits;
        if (file.Find({name}, isStorage) == PfStorageStatus::NotFound)
            return name;
    }
    return {};
}

// The symbols of the listed objects from the installed library into the
// user's, behind the symbols it has; a symbol whose object or name the
// user's library has already is left out. The objects placed, with their
// index in the user's library and the one they had.
struct Placed {
    int64_t objectId;
    int installedIndex;
    int userIndex;
};

std::vector<Placed> mergeLibrary(const Item& item, const std::set<int64_t>& objects, Work& work)
{
    PfCompoundFile source;
    if (source.Open(item.source) != PfStorageStatus::Ok)
        throw Failure{item.source, "the installed library cannot be read"};
    PfStream stream;
    Bytes installed;
    if (source.Root().OpenStream(kDirectoryStream, stream) != PfStorageStatus::Ok ||
        stream.ReadAll(installed, kMaxDirectory) != PfStorageStatus::Ok)
        throw Failure{item.source, "the installed library cannot be read"};
    std::vector<int> wanted;
    for (size_t i = 0; i + HvSlb::kEntrySize <= installed.size(); i += HvSlb::kEntrySize)
        if (objects.count(entryObjectId(installed.data() + i)))
            wanted.push_back(int(i / HvSlb::kEntrySize));
    if (wanted.empty())
        return {};

    PfCompoundFileWriter target;
    if (const PfStorageStatus status = target.Lock(item.target); status != PfStorageStatus::Ok)
        throw Failure{item.target, status == PfStorageStatus::Locked ? "the library is in use by another program"
                                                                       : PfStorageStatusText(status)};
    Bytes version, directory;
    if (target.ReadStream({kVersionStream}, version, 4096) != PfStorageStatus::Ok ||
        target.ReadStream({kDirectoryStream}, directory, kMaxDirectory) != PfStorageStatus::Ok)
        throw Failure{item.target, "the library cannot be read"};
    // An older library keeps entries of another size; the programs upgrade
    // it first, and the next start adds the symbols.
    if (versionOf(version) != HvSlb::kVersionCurrent || directory.size() % HvSlb::kEntrySize != 0)
        throw Failure{item.target, "the library is of an older version"};
    std::set<int64_t> haveIds;
    std::set<std::string> haveNames;
    for (size_t i = 0; i + HvSlb::kEntrySize <= directory.size(); i += HvSlb::kEntrySize) {
        haveIds.insert(entryObjectId(directory.data() + i));
        haveNames.insert(lowered(entryText(directory.data() + i, HvSlb::kNameOffset, HvSlb::kNameSize)));
    }
    std::vector<Placed> placed;
    for (int index : wanted) {
        Bytes entry(installed.begin() + index * HvSlb::kEntrySize, installed.begin() + (index + 1) * HvSlb::kEntrySize);
        const int64_t id = entryObjectId(entry.data());
        const std::string name = lowered(entryText(entry.data(), HvSlb::kNameOffset, HvSlb::kNameSize));
        if (haveIds.count(id) || haveNames.count(name))
            continue;
        PfStorage storage;
        const std::string storageName = entryText(entry.data(), HvSlb::kStorageOffset, HvSlb::kStorageSize);
        if (source.Root().OpenStorage(storageName, storage) != PfStorageStatus::Ok)
            throw Failure{item.source, "the installed library misses a symbol"};
        const std::string free = freeStorageName(target, storageName);
        if (free.empty() || target.CreateStorage({free}) != PfStorageStatus::Ok)
            throw Failure{item.target, "a symbol cannot be copied"};
        copyStorage(storage, target, {free}, item.target);
        std::fill(entry.begin() + HvSlb::kStorageOffset, entry.begin() + HvSlb::kStorageOffset + HvSlb::kStorageSize, 0);
        std::copy(free.begin(), free.end(), entry.begin() + HvSlb::kStorageOffset);
        placed.push_back({id, index, int(directory.size() / HvSlb::kEntrySize)});
        directory.insert(directory.end(), entry.begin(), entry.end());
        haveIds.insert(id);
        haveNames.insert(name);
    }
    if (placed.empty()) {
        target.Abandon();
        return {};
    }
    if (target.WriteStream({kDirectoryStream}, directory) != PfStorageStatus::Ok)
        throw Failure{item.target, "the library cannot be written"};
    work.KeepOld(item.target);
    if (const PfStorageStatus status = target.Unlock(); status != PfStorageStatus::Ok)
        throw Failure{item.target, PfStorageStatusText(status)};
    return placed;
}

// Every installed file the user lacks; the installed libraries' symbols of
// the listed objects into the user's libraries that exist.
// A library the user lacks gets the symbols of the objects of forNew.
std::vector<Placed> copyFiles(const std::vector<Item>& items, const std::set<int64_t>& objects, bool whole,
                              const std::set<int64_t>& forNew, Work& work)
{
    std::vector<Placed> placed;
    for (const Item& item : items) {
        if (item.kind == eKind::ObjectDatabase)
            continue;
        if (item.kind == eKind::Library && (exists(item.target) || !whole)) {
            // A library the user lacks gets the symbols of the objects that
            // come and of the user's installed ones, not one of an object of
            // the user's own under an installed key.
            const bool made = !exists(item.target);
            if (made)
                work.EmptyLibrary(item.source, item.target);
            for (const Placed& p : mergeLibrary(item, made ? forNew : objects, work))
                placed.push_back(p);
            continue;
        }
        work.Copy(item.source, item.target);
    }
    return placed;
}

std::set<int64_t> allObjects(const std::string& objectDatabase)
{
    CSqlConnection c = openFile(objectDatabase);
    const std::vector<int64_t> all = ids(c.Engine(), "select ObjectID from Objects");
    return {all.begin(), all.end()};
}

// A data folder without an object database: everything.
Result installWhole(const Places& places, const std::vector<Item>& items, const Item& objects)
{
    Work work;
    const std::set<int64_t> all = allObjects(objects.source);
    copyFiles(items, all, true, all, work);
    work.MakeFolders(places.database);
    PfAtomicFile file(objects.target, 0600);
    Work::Fill(file, objects.source, objects.target);
    int count = 0;
    try {
        CSqlConnection c = openFile(file.TempPath());
        SqlEngine& e = c.Engine();
        CSqlTransaction tx(c);
        const std::string stamp = stampOf(e, "main");
        rewriteImagePaths(e, places, nullptr);
        setMark(e, stamp);
        count = int(e.Query("select count(*) from Objects", {}).rows.at(0).at(0).i);
        tx.Commit();
    } catch (const std::exception& error) {
        throw Failure{objects.target, error.what()};
    }
    // Another program may have put its copy in place meanwhile: that one is
    // used, and the files copied here stay, as that program may have left
    // them to this one.
    const bool mine = work.Publish(file, objects.target);
    work.Done();
    if (!mine)
        return {};
    return {eOutcome::Installed, {}, count};
}

// A data folder with an object database: what the installed catalogue has
// that it lacks, when the installed catalogue is another than the one the
// database last took rows from.
Result update(const Places& places, const Item& objects)
{
    CSqlConnection c;
    try {
        c = openFile(objects.target);
    } catch (const std::exception& error) {
        throw Failure{objects.target, error.what()};
    }
    SqlEngine& e = c.Engine();
    std::set<int64_t> added, known, subcategories;
    std::string stamp;
    try {
        e.Execute("attach database ?1 as starter", {textParam(objects.source)});
        stamp = stampOf(e, kStarter);
        if (markOf(e) == stamp)
            return {};
        // A category or subcategory of the user's under an installed key is
        // the installed one when it has its name; one of another name is the
        // user's own, and nothing installed goes into it.
        e.Execute("drop table if exists temp.StarterCategories", {});
        e.Execute("create temp table StarterCategories as select s.CategoryID as k from starter.Categories s"
                  " where s.CategoryID not in (select CategoryID from main.Categories)"
                  " or exists (select 1 from main.Categories m where m.CategoryID = s.CategoryID"
                  " and lower(m.Category) = lower(s.Category))",
                  {});
        e.Execute("drop table if exists temp.StarterNewSubcategories", {});
        e.Execute("create temp table StarterNewSubcategories as select SubcategoryID as k from starter.Subcategories"
                  " where SubcategoryID not in (select SubcategoryID from main.Subcategories)"
                  " and CategoryID in (select k from temp.StarterCategories)",
                  {});
        e.Execute("drop table if exists temp.StarterSubcategories", {});
        e.Execute("create temp table StarterSubcategories as select k from temp.StarterNewSubcategories"
                  " union select s.SubcategoryID from starter.Subcategories s, main.Subcategories m"
                  " where m.SubcategoryID = s.SubcategoryID and lower(m.Subcategory) = lower(s.Subcategory)",
                  {});
        // The objects the user lacks, in subcategories that are the installed
        // ones; their rows alone come along with them.
        e.Execute("drop table if exists temp.StarterObjects", {});
        e.Execute("create temp table StarterObjects as select ObjectID as k from starter.Objects"
                  " where ObjectID not in (select ObjectID from main.Objects)"
                  " and SubcategoryID in (select k from temp.StarterSubcategories)",
                  {});
        for (int64_t id : ids(e, "select k from temp.StarterObjects"))
            added.insert(id);
        known = added;
        for (int64_t id : ids(e, "select s.ObjectID from starter.Objects s, main.Objects m"
                                 " where m.ObjectID = s.ObjectID and lower(m.CommonName) = lower(s.CommonName)"))
            known.insert(id);
        for (int64_t id : ids(e, "select k from temp.StarterNewSubcategories"))
            subcategories.insert(id);
    } catch (const std::exception& error) {
        throw Failure{objects.target, error.what()};
    }
    // Only now the installed files: a start with nothing new reads none of them.
    const std::vector<Item> items = installedItems(places);
    Work work;
    const std::vector<Placed> placed = copyFiles(items, added, false, known, work);
    try {
        CSqlTransaction tx(c);
        const std::string mine = "1 = 1";
        const std::string ofAdded = "ObjectID in (select k from temp.StarterObjects)";
        addRows(e, {"Categories", "CategoryID"}, mine, false);
        addRows(e, {"Subcategories", "SubcategoryID"}, "SubcategoryID in (select k from temp.StarterNewSubcategories)", false);
        rewriteImagePaths(e, places, &subcategories);
        addRows(e, {"LaborRate", "RateID"}, mine, false);
        addRows(e, {"PolyType", "PolyID"}, mine, false);
        addRows(e, {"Objects", "ObjectID"}, ofAdded, false);
        addRows(e, {"Prices", "PriceID"}, ofAdded, true);
        addRows(e, {"Pictures", "PictureID"}, ofAdded, true);
        addRows(e, {"Symbols", "SymbolID"}, ofAdded, true);
        addRows(e, {"Render", "ObjectID"}, ofAdded, false);
        addRows(e, {"Lighting", "ObjectID"}, ofAdded, false);
        // A symbol added behind the user's own has another place in the library.
        for (const Placed& p : placed)
            if (p.userIndex != p.installedIndex)
                e.Execute("update main.Symbols set SymbolImageIndex = ?1 where ObjectID = ?2 and SymbolImageIndex = ?3",
                          {intParam(p.userIndex), intParam(p.objectId), intParam(p.installedIndex)});
        setMark(e, stamp);
        tx.Commit();
    } catch (const std::exception& error) {
        throw Failure{objects.target, error.what()};
    }
    work.Done();
    return {eOutcome::Updated, {}, int(added.size())};
}

} // namespace

std::string UserImageFolder(const std::string& path, const std::string& imagePath, const std::string& userPath)
{
    const std::string prefix = kDeliveredImageFolder;
    if (path.size() < prefix.size() || lowered(path.substr(0, prefix.size())) != lowered(prefix))
        return path;
    std::string rest = path.substr(prefix.size());
    // "C:\Verdigo Library\ImagesOld\" names another folder.
    if (!rest.empty() && rest.front() != '\\' && rest.front() != '/')
        return path;
    std::replace(rest.begin(), rest.end(), '\\', '/');
    const bool user = lowered(path).find("user") != std::string::npos;
    std::string folder = withoutSeparator(user ? userPath : imagePath);
    if (folder == "/")
        folder.clear();
    folder += rest;
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string InstalledFolder(const std::string& programFolder)
{
    return (fs::path(withoutSeparator(programFolder)).parent_path() / "share" / "verdigo" / "catalogue").string();
}

std::string ProgramFolder()
{
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path(error).string() : exe.parent_path().string();
}

std::string DefaultSymbolFolder()
{
    return (fs::path(withoutSeparator(CRegistry::DefaultDatabasePath())).parent_path() / kSymbolsFolder).string();
}

Places UserPlaces(const std::string& installed)
{
    CRegistry reg;
    return {installed, reg.GetDatabasePath(), reg.GetImagePath(), reg.GetUserPath(), reg.GetRenderPath(),
            DefaultSymbolFolder()};
}

std::string Stamp(const std::string& installed)
{
    const std::string path = joined(joined(installed, kDatabaseFolder), HvDbSchema::FileName(HvDbSchema::eDatabase::Object));
    if (!exists(path))
        return {};
    CSqlConnection c = openFile(path);
    return stampOf(c.Engine(), "main");
}

Result Install(const Places& places)
{
    if (places.installed.empty() || !exists(places.installed))
        return {};
    const bool whole = !exists(joined(places.database, HvDbSchema::FileName(HvDbSchema::eDatabase::Object)));
    try {
        const std::string file = HvDbSchema::FileName(HvDbSchema::eDatabase::Object);
        const Item objects{joined(joined(places.installed, kDatabaseFolder), file), joined(places.database, file),
                           eKind::ObjectDatabase};
        if (!exists(objects.source))
            return {};
        return whole ? installWhole(places, installedItems(places), objects) : update(places, objects);
    } catch (const Failure& failure) {
        const std::string reason = failure.where + ": " + failure.why;
        return {eOutcome::Failed,
                HvUtilString(whole ? kHvUtilIdsStarterCatalogueNotInstalled : kHvUtilIdsStarterCatalogueNotUpdated,
                             &reason)};
    } catch (const std::exception& error) {
        const std::string reason = places.database + ": " + error.what();
        return {eOutcome::Failed,
                HvUtilString(whole ? kHvUtilIdsStarterCatalogueNotInstalled : kHvUtilIdsStarterCatalogueNotUpdated,
                             &reason)};
    }
}

Result InstallOnStart(const std::string& programFolder)
{
    CRegistry reg;
    if (reg.GetConnectionType() != CSqlConnection::kFile ||
        withoutSeparator(reg.GetDatabasePath()) != withoutSeparator(CRegistry::DefaultDatabasePath()))
        return {};
    const Result result = Install(UserPlaces(InstalledFolder(programFolder)));
    if (result.outcome == eOutcome::Failed)
        PfMessageBox(result.message, PfMessageKind::Warning);
    return result;
}

} // namespace HvStarterCatalogue
