/*
 * Keeps a tree of folders and symbol libraries as plain nodes and carries out the file work on the
 * libraries: create, rename, trash, copy. FillLibraryTree builds the root and opens the folders
 * along a given path; other folders are read from disk when Expand first opens them. Items are
 * numbers into one shared node table, so methods fetch a node by its number and an item that was
 * deleted yields null. File operations start from the selected or edited item, change the disk
 * first and then bring the nodes, the current library setting and the revision counter into line.
 * Questions, messages, settings and the trash go through the host object, which AppHost implements
 * for the running program.
 */
#include "core/symbols/KtSymTree.h"

#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/KtSymList.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "platform/PfAtomicFile.h"

namespace fs = std::filesystem;

namespace {

// Each extension must have three letters: ExistingCompanions tests for a dot plus three
// characters, and EndLabelEdit cuts the last three characters off a companion's path.
constexpr const char* kCompanionExtensions[] = {"SIS", "SIM", "SIL"};

// Changes A to Z alone, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// through unaltered. Callers cast to unsigned char first, so bytes from 0x80 up do not arrive as
// negative numbers.
int LowerAscii(int c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(static_cast<unsigned char>(a[i])) != LowerAscii(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Orders by the lowered bytes, then shorter before longer, and last by the bytes as they are. The
// last step gives names that differ only in case a fixed order: "A.slb" comes before "a.slb". The
// result is 0 only for identical strings.
int CompareNoCase(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int ca = LowerAscii(static_cast<unsigned char>(a[i]));
        const int cb = LowerAscii(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

// Adds a slash only where one is missing: "/" and "lib" give "/lib", not "//lib". An empty folder
// leaves the name relative. FillLibraryTree compares paths as text, so the nodes' paths and its
// prefix must both be built here.
std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// For "/lib/Pump.slb" this is "/lib", for "/Pump.slb" it is "/", and for a bare "Pump.slb" it is
// empty, which ExistingCompanions reads as the working directory.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A folder's path without trailing slashes (the root stays "/").
std::string TrimFolder(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Follows links, so a link to a regular file counts as one.
bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Does not follow links, so a link whose target is gone still counts as existing. A name taken by
// such a link is therefore treated as taken.
bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The companions of path that exist in its folder: the stem with one of the
// companion extensions in any case.
std::vector<std::string> ExistingCompanions(const std::string& path)
{
    std::vector<std::string> out;
    const std::string folder = FolderOf(path);
    std::string stem = NameOf(path);
    const size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos)
        stem.resize(dot);
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? "." : folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The length test admits just the stem, a dot and three more characters. The stem must
        // match in case, the extension need not: for Pump.slb both Pump.sis and Pump.SIM are
        // found, pump.sis is not.
        if (name.size() != stem.size() + 4 || name.compare(0, stem.size(), stem) != 0 || name[stem.size()] != '.')
            continue;
        for (const char* ext : kCompanionExtensions)
            if (EqualNoCase(name.substr(stem.size() + 1), ext) && IsRegularFile(JoinPath(folder, name)))
                out.push_back(JoinPath(folder, name));
    }
    // A directory is read in no fixed order; sorting keeps the lists shown to the user the same
    // from one call to the next.
    std::sort(out.begin(), out.end());
    return out;
}

// One display name per line, for message texts only. DisplayName may shorten or replace
// characters, so the result must not be used to open files.
std::string Lines(const std::vector<std::string>& paths)
{
    std::string text;
    for (const std::string& p : paths) {
        if (!text.empty())
            text += "\n";
        text += KtSymTree::DisplayName(p);
    }
    return text;
}

// Copies from into to through the atomic file; false leaves to as it was.
bool CopyFileAtomic(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    PfAtomicFile file(to);
    // Commit is reached only when the temporary file opened and the whole source was written, so a
    // failed read or a full disk never puts a partial copy in place.
    const bool ok = file.IsOpen() && file.WriteFrom(in) && file.Commit();
    ::close(in);
    return ok;
}

} // namespace

// ---- The host's defaults ------------------------------------------------------------------------

int KtSymTreeHost::MoveToTrash(const std::string& path)
{
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    const gboolean moved = g_file_trash(file, nullptr, &error);
    // Three results: 1 when moved, 0 when the file's location has no trash, -1 for any other
    // failure. DeleteLibraryFile offers permanent deletion on 0 alone, so the other errors must
    // not be folded into it.
    int result = moved ? 1 : -1;
    if (!moved && error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED))
        result = 0;
    if (error)
        g_error_free(error);
    g_object_unref(file);
    return result;
}

// Finds the mount that holds path by taking the longest mount point that contains it, then looks
// at that mount's file system type. If the mount table cannot be read, the loop does not run and
// the answer is false.
bool KtSymTreeHost::IsOnCdRom(const std::string& path)
{
    std::ifstream mounts("/proc/self/mounts");
    std::string device, point, type, rest;
    size_t best = 0;
    bool cd = false;
    // Takes the first three fields and then the rest of the line, so that the mount options and
    // the two numbers after them are not read as the next entry's device.
    while (mounts >> device >> point >> type && std::getline(mounts, rest)) {
        // The mount table writes blanks in a mount point as \040.
        std::string decoded;
        for (size_t i = 0; i < point.size(); ++i) {
            if (point[i] == '\\' && i + 3 < point.size()) {
                const std::string oct = point.substr(i + 1, 3);
                // A backslash followed by three octal digits becomes one byte: "\040" is octal 40,
                // that is 32, a blank. Any other backslash is kept as it stands.
                if (oct.size() == 3 && std::all_of(oct.begin(), oct.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                    decoded += static_cast<char>(std::stoi(oct, nullptr, 8));
                    i += 3;
                    continue;
                }
            }
            decoded += point[i];
        }
        // The character after the mount point must be a slash, otherwise "/media/cd" would also
        // claim "/media/cd2/Pump.slb". The root is tested apart because its path already ends in a
        // slash.
        const bool inside = decoded == "/" || path == decoded ||
                            (path.size() > decoded.size() && path.compare(0, decoded.size(), decoded) == 0 &&
                             path[decoded.size()] == '/');
        // Equal length also wins: of two mounts on the same point the later one in the table
        // covers the earlier, so its type counts.
        if (inside && decoded.size() >= best) {
            best = decoded.size();
            cd = type == "iso9660" || type == "udf";
        }
    }
    return cd;
}

namespace {

// Packs three things into one value for CAD_MsgBox: the box flag, the question kind in the bits
// from 8 up, and the Yes/No button set.
constexpr unsigned kAskYesNo = CADMSG_BOX | (KtMsgKind_Question << 8) | KtMsgButtons_YesNo;

// Connects the tree to the program's message boxes, message texts and settings. It keeps the base
// class's MoveToTrash and IsOnCdRom. The owner window is only referred to, not owned.
class AppHost : public KtSymTreeHost {
public:
    explicit AppHost(void* owner) : m_owner(static_cast<PfWindow*>(owner)) {}
    void ShowMessage(int id, const std::string& arg) override
    {
        CAD_MsgBox(m_owner, 0, kMsgErrorBox, id, arg.c_str());
    }
    bool Ask(int id, const std::string& arg) override
    {
        return CAD_MsgBox(m_owner, 0, kAskYesNo, id, arg.c_str()) == KT_IDYES;
    }
    std::string MessageText(int id) override
    {
        char text[512] = {};
        // A message that cannot be loaded gives an empty string; the callers that need a name then
        // fall back to "New Library".
        if (CAD_MsgLoadString(nullptr, static_cast<unsigned>(id), text, sizeof text) != KT_STATUS_OK)
            return std::string();
        return text;
    }
    std::string CurrentLibrary() override { return KtIni::GetString(kDefaultSymbolLibrary); }
    void SetCurrentLibrary(const std::string& path) override
    {
        KtIni::SetString(kDefaultSymbolLibrary, path.c_str(), true);
    }
    std::string SymbolFolder() override { return KtIni::GetString(kPathSymbol); }

private:
    PfWindow* m_owner;
};

} // namespace

// ownerWindow must really point to a PfWindow, since it is cast without a check. The caller owns
// the returned host.
std::unique_ptr<KtSymTreeHost> KtSymTreeMakeAppHost(void* ownerWindow)
{
    return std::make_unique<AppHost>(ownerWindow);
}

// ---- Items --------------------------------------------------------------------------------------

struct KtSymTree::Impl {
    // A deleted node's slot stays empty and is not used again before DeleteAllItems, so an item
    // number held too long finds null instead of some other node. Nodes are allocated singly, so
    // their addresses hold while the table grows.
    std::vector<std::unique_ptr<KtSymTreeNode>> nodes; // item n at n - 1; null once deleted
    // Without the dot; HasExtension puts it in front.
    std::string extension = "slb";
    // A name to show although hidden: the path being built passes it.
    std::string showHidden;

    // Null for 0, for negative numbers, for numbers past the table and for deleted items. Callers
    // rely on this to use 0 as "no item".
    KtSymTreeNode* Get(KtSymTreeItem item)
    {
        if (item <= 0 || static_cast<size_t>(item) > nodes.size())
            return nullptr;
        return nodes[static_cast<size_t>(item) - 1].get();
    }
    // The new item's number is the table's size after the insertion, so the first node is item 1.
    // The node is not entered in its parent's children; the caller has to do that.
    KtSymTreeItem Add(KtSymTreeNode node)
    {
        nodes.push_back(std::make_unique<KtSymTreeNode>(std::move(node)));
        return static_cast<KtSymTreeItem>(nodes.size());
    }
};

KtSymTree::KtSymTree(KtSymTreeHost& host) : m(std::make_unique<Impl>()), m_host(host) {}
KtSymTree::~KtSymTree() = default;

// Numbering starts again at 1 after this, so item numbers kept from before may name different
// nodes and must be dropped.
void KtSymTree::DeleteAllItems()
{
    m->nodes.clear();
    m_root = m_selected = m_current = 0;
    ++m_revision;
}

const KtSymTreeNode* KtSymTree::Node(KtSymTreeItem item) const
{
    return m->Get(item);
}

// 0 clears the selection; an item that does not exist leaves it as it was.
void KtSymTree::Select(KtSymTreeItem item)
{
    if (item == 0 || m->Get(item))
        m_selected = item;
    ++m_revision;
}

void KtSymTree::Expand(KtSymTreeItem item)
{
    KtSymTreeNode* node = m->Get(item);
    if (!node || node->kind == KtSymTreeNode::Kind::Library || node->kind == KtSymTreeNode::Kind::NewLibrary)
        return;
    // The folder is read only at the first opening. ExpandLibraryFolder appends to the children,
    // so a second call without a discard would list everything twice.
    if (!node->expandedOnce)
        ExpandLibraryFolder(item);
    node = m->Get(item);
    node->expanded = true;
    ++m_revision;
}

// Without discard the children are kept and reopening costs no disk access. With discard they are
// deleted and expandedOnce is cleared, so the next Expand reads the folder again; this is how a
// changed folder is refreshed.
void KtSymTree::Collapse(KtSymTreeItem item, bool discard)
{
    KtSymTreeNode* node = m->Get(item);
    if (!node)
        return;
    node->expanded = false;
    if (discard) {
        // Works on a copy because DeleteItem removes each child from node->children while this
        // loop runs.
        const std::vector<KtSymTreeItem> children = node->children;
        for (KtSymTreeItem child : children)
            DeleteItem(child);
        node = m->Get(item);
        node->expandedOnce = false;
        // The children are gone, so the expand button has to be decided from the disk: the root
        // keeps it, any other folder has it when it holds a matching file or a subfolder that is
        // not hidden.
        node->childrenIndicator = node->kind == KtSymTreeNode::Kind::Root ||
                                  FolderHasMatchingFile(node->path, m->extension) || [&] {
                                      std::error_code ec;
                                      fs::directory_iterator it(node->path, fs::directory_options::skip_permission_denied, ec);
                                      for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
                                          const std::string name = it->path().filename().string();
                                          std::error_code e2;
                                          if (!name.empty() && name[0] != '.' && it->is_directory(e2))
                                              return true;
                                      }
                                      return false;
                                  }();
    }
    ++m_revision;
}

// Removes the item with everything below it and clears m_current or m_root if they pointed there.
// Files on disk are not touched.
void KtSymTree::DeleteItem(KtSymTreeItem item)
{
    KtSymTreeNode* node = m->Get(item);
    if (!node)
        return;
    // Children first (without recursion: a tree may be deep).
    std::vector<KtSymTreeItem> stack{item};
    // Collects the whole subtree before anything is freed, since the children's numbers are stored
    // in the nodes about to go.
    std::vector<KtSymTreeItem> all;
    while (!stack.empty()) {
        const KtSymTreeItem i = stack.back();
        stack.pop_back();
        all.push_back(i);
        if (KtSymTreeNode* n = m->Get(i))
            stack.insert(stack.end(), n->children.begin(), n->children.end());
    }
    // Read now, because node is freed in the loop below while the parent is still needed for the
    // selection.
    const KtSymTreeItem parent = node->parent;
    if (KtSymTreeNode* p = m->Get(parent))
        p->children.erase(std::remove(p->children.begin(), p->children.end(), item), p->children.end());
    bool selectedGone = false;
    for (KtSymTreeItem i : all) {
        if (i == m_current)
            m_current = 0;
        if (i == m_selected)
            selectedGone = true;
        if (i == m_root)
            m_root = 0;
        // Frees the node but leaves its slot, so the numbers of later items do not shift.
        m->nodes[static_cast<size_t>(i) - 1].reset();
    }
    // A selection anywhere in the removed subtree moves up to the removed item's parent, or to
    // nothing when the root itself was removed.
    if (selectedGone)
        m_selected = m->Get(parent) ? parent : 0;
    ++m_revision;
}

// ---- Names --------------------------------------------------------------------------------------

bool KtSymTree::HasExtension(const std::string& name, const std::string& extension)
{
    // The name must be longer than the extension with its dot, so a file called just ".slb" does
    // not count, while "a.SLB" does.
    const std::string tail = "." + extension;
    return name.size() > tail.size() && EqualNoCase(name.substr(name.size() - tail.size()), tail);
}

// Hidden names and folders that happen to carry the extension do not count. A folder that cannot
// be read gives false.
bool KtSymTree::FolderHasMatchingFile(const std::string& folder, const std::string& extension)
{
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || !HasExtension(name, extension))
            continue;
        std::error_code e2;
        if (it->is_regular_file(e2))
            return true;
    }
    return false;
}

// Turns file name bytes into valid UTF-8 for display, at most kMaxDisplayChars characters long.
// The limit counts characters, not bytes, so no character is cut in half. Different names may come
// out alike, so paths are kept apart as the original bytes.
std::string KtSymTree::DisplayName(const std::string& bytes)
{
    std::string out;
    int characters = 0;
    size_t i = 0;
    while (i < bytes.size() && characters < kMaxDisplayChars) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // The lead byte gives the length: 110xxxxx starts two bytes, 1110xxxx three, 11110xxx
        // four; 0 marks a byte that cannot start a character. For C3 A9 the length is 2, the lead
        // leaves 3, and (3 << 6) | 0x29 gives 0xE9.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool valid = length > 0 && i + static_cast<size_t>(length) <= bytes.size();
        uint32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; valid && k < length; ++k) {
            const auto d = static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]);
            if ((d >> 6) != 2)
                valid = false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Refuses characters written longer than needed, the surrogate range and values above
        // 0x10FFFF. C0 AF, for example, decodes to 0x2F, which is below 0x80 and so should have
        // been one byte.
        if (valid && ((length == 2 && cp < 0x80) || (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000) ||
                      cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            valid = false;
        if (valid) {
            out.append(bytes, i, static_cast<size_t>(length));
            i += static_cast<size_t>(length);
        } else {
            // Puts U+FFFD in place of the bad byte and moves on by that one byte only, so the
            // bytes after it get their own chance: C3 41 shows the replacement sign and then "A".
            out += "\xEF\xBF\xBD";
            ++i;
        }
        ++characters;
    }
    return out;
}

// Refusing the slash and the two dot names keeps a typed name inside its folder, as it is joined
// to the folder's path unchanged. An empty name is not refused here; EndLabelEdit deals with that
// before.
bool KtSymTree::HasInvalidCharacters(const std::string& name)
{
    if (name == "." || name == "..")
        return true;
    return name.find_first_of("<>:\"/\\|*?") != std::string::npos;
}

// "Pump" becomes "Pump.slb", "Pump.v2" becomes "Pump.v2.slb", and "Pump.SLB" stays. The result
// always ends in a four-character extension, on which EndLabelEdit relies when it cuts the stem.
std::string KtSymTree::LibraryFileName(const std::string& typed)
{
    const size_t dot = typed.find_last_of('.');
    if (dot == std::string::npos || !EqualNoCase(typed.substr(dot), ".slb"))
        return typed + ".slb";
    return typed;
}

// Builds the names only, with upper-case extensions, and does not look at the disk;
// ExistingCompanions is the one that finds real files in any case.
std::vector<std::string> KtSymTree::Companions(const std::string& path)
{
    std::string stem = path;
    const size_t slash = stem.find_last_of('/');
    const size_t dot = stem.find_last_of('.');
    // Only a dot after the last slash starts an extension: "/lib.old/Pump" keeps its whole path,
    // whereas "/lib/Pump.slb" gives "/lib/Pump.SIS" and so on.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        stem.resize(dot);
    std::vector<std::string> out;
    for (const char* ext : kCompanionExtensions)
        out.push_back(stem + "." + ext);
    return out;
}

// ---- Building -----------------------------------------------------------------------------------

namespace {

bool NodeLess(const KtSymTreeNode& a, const KtSymTreeNode& b)
{
    // A new library item sorts before items with data; then folders first,
    // then names not regarding case.
    if (a.HasData() != b.HasData())
        return !a.HasData();
    const bool fa = a.kind == KtSymTreeNode::Kind::Folder;
    const bool fb = b.kind == KtSymTreeNode::Kind::Folder;
    if (fa != fb)
        return fa;
    // Compares the names from the paths, since the shown text may have been shortened by
    // DisplayName. An item without a path has just its text to go by.
    return CompareNoCase(NameOf(a.path.empty() ? a.text : a.path), NameOf(b.path.empty() ? b.text : b.path)) < 0;
}

} // namespace

// Reads one folder level from disk and appends its subfolders and libraries to the item's
// children. It does not check expandedOnce itself: callers must, or entries appear twice.
// Libraries and items without data are left alone.
void KtSymTree::ExpandLibraryFolder(KtSymTreeItem item)
{
    KtSymTreeNode* node = m->Get(item);
    if (!node || !node->HasData() || node->kind == KtSymTreeNode::Kind::Library)
        return;
    const std::string folder = node->path;
    // The real folders of this item and its ancestors: a link that leads
    // back to one of them is not entered again.
    std::set<std::string> ancestors;
    // Paths are resolved before they are stored, so a link is caught however it is written. While
    // "/a/b" is listed the set holds "/", "/a" and "/a/b", and a link there to "/a" is left out.
    for (KtSymTreeItem a = item; a; a = m->Get(a) ? m->Get(a)->parent : 0) {
        std::error_code ec;
        const fs::path real = fs::canonical(m->Get(a)->path, ec);
        if (!ec)
            ancestors.insert(real.string());
    }
    std::vector<KtSymTreeNode> found;
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Hidden entries are skipped except for the single name that FillLibraryTree is following
        // at the moment.
        if (name.empty() || (name[0] == '.' && name != m->showHidden))
            continue;
        std::error_code e2;
        const fs::file_status status = it->status(e2); // links followed
        if (e2)
            continue;
        KtSymTreeNode child;
        child.parent = item;
        child.path = JoinPath(folder, name);
        child.text = DisplayName(name);
        if (fs::is_directory(status)) {
            if (it->is_symlink(e2)) {
                const fs::path real = fs::canonical(child.path, e2);
                // A link whose real folder cannot be determined is left out too, because it could
                // not be checked for a loop.
                if (e2 || ancestors.count(real.string()))
                    continue;
            }
            child.kind = KtSymTreeNode::Kind::Folder;
            child.image = kSymTreeImageFolder;
            child.selectedImage = kSymTreeImageFolderOpen;
            found.push_back(std::move(child));
        } else if (fs::is_regular_file(status) && HasExtension(name, m->extension)) {
            child.kind = KtSymTreeNode::Kind::Library;
            child.image = child.selectedImage = kSymTreeImageLibrary;
            found.push_back(std::move(child));
        }
    }
    std::stable_sort(found.begin(), found.end(), NodeLess);
    // A folder shows its expand button when it holds a subfolder or a
    // library (asked only of what is shown).
    for (KtSymTreeNode& child : found) {
        if (child.kind != KtSymTreeNode::Kind::Folder)
            continue;
        std::error_code e3;
        fs::directory_iterator sub(child.path, fs::directory_options::skip_permission_denied, e3);
        for (; !e3 && sub != fs::directory_iterator(); sub.increment(e3)) {
            const std::string name = sub->path().filename().string();
            if (name.empty() || name[0] == '.')
                continue;
            std::error_code e4;
            // One match settles it, so a large folder is not read to the end. Hidden entries were
            // skipped above, as they would not be listed either.
            if (sub->is_directory(e4) || (HasExtension(name, m->extension) && sub->is_regular_file(e4))) {
                child.childrenIndicator = true;
                break;
            }
        }
    }
    // Nodes enter the table after sorting, so the new item numbers run in display order.
    std::vector<KtSymTreeItem> ids;
    for (KtSymTreeNode& child : found)
        ids.push_back(m->Add(std::move(child)));
    node = m->Get(item);
    node->children.insert(node->children.end(), ids.begin(), ids.end());
    // Corrects the earlier guess from the real result: a folder holding nothing but a link back to
    // its parent got a button, and loses it here when opened.
    node->childrenIndicator = !node->children.empty();
    // Set even when the folder was empty or could not be read, so it is not tried again until
    // Collapse discards it.
    node->expandedOnce = true;
    ++m_revision;
}

namespace {

// Each child number must belong to a living node, as the nodes are used without a check.
// DeleteItem keeps this true by taking a deleted item out of its parent's list.
void SortChildren(std::vector<std::unique_ptr<KtSymTreeNode>>& nodes, KtSymTreeNode& parent)
{
    std::stable_sort(parent.children.begin(), parent.children.end(), [&](KtSymTreeItem a, KtSymTreeItem b) {
        return NodeLess(*nodes[static_cast<size_t>(a) - 1], *nodes[static_cast<size_t>(b) - 1]);
    });
}

} // namespace

// Builds the tree anew and opens it down to path, which may name a library or a folder. Returns
// the item of path, which is also selected, or 0 when it was not reached. All earlier item numbers
// become invalid.
KtSymTreeItem KtSymTree::FillLibraryTree(const std::string& path, const std::string& extension)
{
    DeleteAllItems();
    m->extension = extension;
    KtSymTreeNode root;
    root.kind = KtSymTreeNode::Kind::Root;
    root.text.assign(1, '/');
    root.path = root.text;
    root.image = root.selectedImage = kSymTreeImageRoot;
    m_root = m->Add(root);

    // The path's elements below the root; a relative path or one that does
    // not name an existing file or folder is not looked for.
    std::vector<std::string> elements;
    bool usable = !path.empty() && path[0] == '/';
    if (usable) {
        struct stat st {};
        usable = ::stat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
    }
    if (usable) {
        size_t start = 1;
        // Cuts the path at its slashes: for "/lib/Pump.slb" (13 characters) start 1 gives "lib",
        // start 5 gives "Pump.slb", and start 14 ends the loop. Empty parts from doubled or
        // trailing slashes and "." are dropped.
        while (start <= path.size()) {
            const size_t end = std::min(path.find('/', start), path.size());
            const std::string part = path.substr(start, end - start);
            if (part == "..")
                usable = false; // the tree shows each folder by one path only
            else if (!part.empty() && part != ".")
                elements.push_back(part);
            start = end + 1;
        }
        // Each element costs one folder read and one tree level, so a path deeper than kMaxDepth
        // is not followed.
        if (static_cast<int>(elements.size()) > kMaxDepth)
            usable = false;
    }
    KtSymTreeItem current = m_root;
    KtSymTreeItem selected = 0;
    if (usable) {
        std::string prefix = "/";
        for (size_t i = 0; i < elements.size(); ++i) {
            prefix = JoinPath(prefix, elements[i]);
            // Set for this one folder and cleared right after, so that on the way to
            // "/home/.parts/x.slb" the item ".parts" appears under "/home" while other hidden
            // folders stay out.
            m->showHidden = elements[i];
            ExpandLibraryFolder(current);
            m->showHidden.clear();
            KtSymTreeNode* node = m->Get(current);
            SortChildren(m->nodes, *node);
            node->expanded = true;
            KtSymTreeItem next = 0;
            for (KtSymTreeItem child : node->children)
                if (m->Get(child)->path == prefix) {
                    next = child;
                    break;
                }
            // The element is not listed, for instance a file with another extension. The folders
            // opened so far stay open, but nothing is selected and the message below appears.
            if (!next)
                break;
            if (i + 1 == elements.size())
                selected = next;
            current = next;
        }
        // The path was "/" itself, in one spelling or another, so the root is the item looked for.
        if (elements.empty())
            selected = m_root;
    } else {
        ExpandLibraryFolder(m_root);
        m->Get(m_root)->expanded = true;
    }
    // With no elements the loop above never ran; the root's folder still has to be read.
    if (!m->Get(m_root)->expandedOnce) {
        ExpandLibraryFolder(m_root);
        m->Get(m_root)->expanded = true;
    }
    // An empty path means nothing was asked for, so the tree opens without a message.
    if (!selected && !path.empty())
        m_host.ShowMessage(KtSymTreeMsg::kNotFound, std::string());
    m_selected = selected;
    ++m_revision;
    return selected;
}

// Searches the nodes already read, from start or from the root, and never reads the disk. Paths
// must match byte for byte. 0 means the path is not in the part of the tree that has been read.
KtSymTreeItem KtSymTree::FindTreeItemByPath(const std::string& path, KtSymTreeItem start)
{
    if (!start)
        start = m_root;
    std::vector<KtSymTreeItem> stack{start};
    while (!stack.empty()) {
        const KtSymTreeItem item = stack.back();
        stack.pop_back();
        KtSymTreeNode* node = m->Get(item);
        if (!node)
            continue;
        if (node->HasData() && node->path == path)
            return item;
        // Folders passed during the search are opened as a side effect. The match is returned
        // before this point, so its own expanded state is still the one the user left; the refresh
        // code reads it right after the search.
        if (node->childrenIndicator && node->expandedOnce) {
            node->expanded = true;
            // Pushed in reverse so that the stack yields the children from top to bottom.
            for (auto c = node->children.rbegin(); c != node->children.rend(); ++c)
                stack.push_back(*c);
        }
    }
    return 0;
}

// Moves the current library's picture from the old item to the new one. An item of 0, or one that
// no longer exists, just removes the mark.
void KtSymTree::MarkCurrentLibraryItem(KtSymTreeItem item)
{
    if (KtSymTreeNode* old = m->Get(m_current))
        if (old->kind == KtSymTreeNode::Kind::Library)
            old->image = old->selectedImage = kSymTreeImageLibrary;
    if (KtSymTreeNode* node = m->Get(item))
        node->image = node->selectedImage = kSymTreeImageCurrent;
    m_current = m->Get(item) ? item : 0;
    ++m_revision;
}

// With forParsing out gets the path's real bytes, fit for opening the file; without it the display
// text, which may be shortened. When the result is false, out is unchanged.
bool KtSymTree::GetTreeItemPath(KtSymTreeItem item, bool forParsing, std::string& out) const
{
    const KtSymTreeNode* node = m->Get(item);
    if (!node || !node->HasData())
        return false;
    out = forParsing ? node->path : node->text;
    return true;
}

// ---- Label editing ------------------------------------------------------------------------------

bool KtSymTree::CanEditLabel(KtSymTreeItem item) const
{
    const KtSymTreeNode* node = m->Get(item);
    if (!node || item == m_root)
        return false;
    return node->kind == KtSymTreeNode::Kind::Library || node->kind == KtSymTreeNode::Kind::NewLibrary;
}

// Finishes two kinds of edit. For a new library item the file is created only now, and the item is
// removed if that fails. For an existing library the file is renamed with its companions. True
// means the item now stands for a file under the new name.
bool KtSymTree::EndLabelEdit(KtSymTreeItem item, const std::string& text, bool accepted)
{
    KtSymTreeNode* node = m->Get(item);
    if (!node)
        return false;
    const KtSymTreeItem parent = node->parent;
    KtSymTreeNode* folder = m->Get(parent);

    if (node->kind == KtSymTreeNode::Kind::NewLibrary) {
        // A cancelled or empty edit does not drop a new item: the library is created under the
        // default name.
        std::string typed = accepted && !text.empty() ? text : m_host.MessageText(KtSymTreeMsg::kNewLibrary);
        if (typed.empty())
            typed = "New Library";
        if (!folder || HasInvalidCharacters(typed)) {
            if (folder)
                m_host.ShowMessage(KtSymTreeMsg::kInvalidChars, std::string());
            DeleteItem(item);
            return false;
        }
        const std::string path = JoinPath(folder->path, LibraryFileName(typed));
        if (!KtSlb::CreateEmpty(path.c_str())) {
            DeleteItem(item);
            return false;
        }
        if (!IsRegularFile(path)) {
            m_host.ShowMessage(KtSymTreeMsg::kCantCreate, DisplayName(path));
            DeleteItem(item);
            ::unlink(path.c_str());
            return false;
        }
        node = m->Get(item);
        // The placeholder becomes an ordinary library item and keeps its number, so callers may go
        // on using it.
        node->kind = KtSymTreeNode::Kind::Library;
        node->path = path;
        node->text = DisplayName(NameOf(path));
        node->image = node->selectedImage = kSymTreeImageLibrary;
        // The item now has a path and sorts among the other libraries by name.
        SortChildren(m->nodes, *m->Get(parent));
        ++m_revision;
        return true;
    }

    if (node->kind != KtSymTreeNode::Kind::Library || !accepted || text.empty() || !folder)
        return false;
    if (HasInvalidCharacters(text)) {
        m_host.ShowMessage(KtSymTreeMsg::kInvalidChars, std::string());
        return false;
    }
    // Copied before the node changes: the old path is still needed to find the companions and to
    // compare with the current library setting.
    const std::string oldPath = node->path;
    const std::string newName = LibraryFileName(text);
    const std::string newPath = JoinPath(folder->path, newName);
    if (newPath == oldPath)
        return false;
    // A rename never replaces a file of the new name.
    if (!PfAtomicFile::MoveNoReplace(oldPath, newPath)) {
        m_host.ShowMessage(KtSymTreeMsg::kCantRename, DisplayName(newName));
        return false;
    }
    // The companions follow the new name; one that cannot (a file of its
    // new name exists) is kept and named.
    std::string stem = newName;
    // Takes off ".slb" in whatever case it was typed; LibraryFileName guarantees that these four
    // characters are there.
    stem.resize(stem.size() - 4);
    std::vector<std::string> kept;
    for (const std::string& companion : ExistingCompanions(oldPath)) {
        // The extension keeps its case: renaming Pump.slb to Valve.slb turns Pump.sis into
        // Valve.sis.
        const std::string ext = companion.substr(companion.size() - 3);
        const std::string to = JoinPath(folder->path, stem + "." + ext);
        if (!PfAtomicFile::MoveNoReplace(companion, to))
            kept.push_back(companion);
    }
    if (!kept.empty())
        m_host.ShowMessage(KtSymTreeMsg::kCompanionKept, Lines(kept));
    node = m->Get(item);
    node->path = newPath;
    node->text = DisplayName(newName);
    // The setting stores a path, so it has to follow the rename or it would go on naming a file
    // that has moved.
    if (item == m_current || m_host.CurrentLibrary() == oldPath)
        m_host.SetCurrentLibrary(newPath);
    SortChildren(m->nodes, *m->Get(parent));
    ++m_revision;
    return true;
}

// ---- File operations ----------------------------------------------------------------------------

KtSymTreeItem KtSymTree::NewLibraryItem()
{
    KtSymTreeItem folderItem = m_selected;
    KtSymTreeNode* node = m->Get(folderItem);
    if (!node || folderItem == m_root)
        return 0;
    // With a library selected, the new one goes into the same folder.
    if (node->kind == KtSymTreeNode::Kind::Library) {
        folderItem = node->parent;
        node = m->Get(folderItem);
    }
    // The root is refused here as well, which covers a selected library that lies directly in it.
    if (!node || node->kind != KtSymTreeNode::Kind::Folder)
        return 0;
    // The folder must be read before the item is added. Otherwise a later Expand would read it
    // after the file exists and list the new library a second time.
    if (!node->expandedOnce)
        ExpandLibraryFolder(folderItem);
    KtSymTreeNode child;
    child.kind = KtSymTreeNode::Kind::NewLibrary;
    child.parent = folderItem;
    child.text = m_host.MessageText(KtSymTreeMsg::kNewLibrary);
    if (child.text.empty())
        child.text = "New Library";
    child.image = child.selectedImage = kSymTreeImageLibrary;
    // No file exists yet. EndLabelEdit has to follow for this item; it either creates the file or
    // removes the item.
    const KtSymTreeItem item = m->Add(std::move(child));
    node = m->Get(folderItem);
    node->children.push_back(item);
    node->childrenIndicator = true;
    node->expanded = true;
    ++m_revision;
    return item;
}

// Trashes the selected library and its companions after one question that lists them all. True
// once the library itself is gone, even if a companion stayed; such companions are named in a
// message.
bool KtSymTree::DeleteLibraryFile()
{
    const KtSymTreeItem item = m_selected;
    const KtSymTreeNode* node = m->Get(item);
    if (!node || node->kind != KtSymTreeNode::Kind::Library || !IsRegularFile(node->path))
        return false;
    const std::string path = node->path;
    // The library is entry 0; the loop over the companions below starts at 1 for that reason.
    std::vector<std::string> files{path};
    for (const std::string& c : ExistingCompanions(path))
        files.push_back(c);
    if (!m_host.Ask(KtSymTreeMsg::kAskDelete, Lines(files)))
        return false;
    // The library first: when it stays, every file stays.
    int moved = m_host.MoveToTrash(path);
    bool permanent = false;
    // 0 means there is no trash for this file. Deleting for good needs a second consent, and that
    // answer then holds for the companions too.
    if (moved == 0) {
        if (!m_host.Ask(KtSymTreeMsg::kAskDeleteNoTrash, Lines(files)))
            return false;
        permanent = true;
        moved = ::unlink(path.c_str()) == 0 ? 1 : -1;
    }
    // The file is looked for again, so a reported success with the file still in place counts as a
    // failure and the tree item stays.
    if (moved != 1 || Exists(path)) {
        m_host.ShowMessage(KtSymTreeMsg::kCantDelete, DisplayName(path));
        return false;
    }
    std::vector<std::string> kept;
    for (size_t i = 1; i < files.size(); ++i) {
        const bool gone = permanent ? ::unlink(files[i].c_str()) == 0 : m_host.MoveToTrash(files[i]) == 1;
        if (!gone)
            kept.push_back(files[i]);
    }
    if (!kept.empty())
        m_host.ShowMessage(KtSymTreeMsg::kCantDelete, Lines(kept));
    // Empties the setting so that it does not go on naming a deleted library.
    if (m_host.CurrentLibrary() == path)
        m_host.SetCurrentLibrary(std::string());
    const KtSymTreeItem parent = node->parent;
    DeleteItem(item);
    if (KtSymTreeNode* p = m->Get(parent))
        if (p->children.empty())
            p->childrenIndicator = false;
    return true;
}

// Compares the folder paths as text, apart from trailing slashes. A folder that reaches the symbol
// folder through a link passes this test; CopyLibraryToSymbolFolder notices it later by comparing
// the files themselves.
bool KtSymTree::CanCopyToSymbolFolder() const
{
    const KtSymTreeNode* node = m->Get(m_selected);
    if (!node || node->kind != KtSymTreeNode::Kind::Library)
        return false;
    return TrimFolder(FolderOf(node->path)) != TrimFolder(m_host.SymbolFolder());
}

std::vector<KtSymTree::MenuEntry> KtSymTree::LibraryItemContextMenu(KtSymTreeItem item)
{
    const KtSymTreeNode* node = m->Get(item);
    if (!node || node->kind != KtSymTreeNode::Kind::Library)
        return {};
    // Selects the item first, since CanCopyToSymbolFolder below and the delete and copy operations
    // work on the selection, not on an item passed to them.
    Select(item);
    std::vector<MenuEntry> entries{{770, true}};
    if (CanCopyToSymbolFolder())
        entries.push_back({772, false});
    entries.push_back({0, false});
    entries.push_back({771, false});
    entries.push_back({773, false});
    return entries;
}

// Copies the selected library and its companions, then refreshes the symbol folder's item. True
// once the library itself was copied; companions that failed are only named in a message.
bool KtSymTree::CopyLibraryToSymbolFolder()
{
    const KtSymTreeNode* node = m->Get(m_selected);
    if (!node || node->kind != KtSymTreeNode::Kind::Library)
        return false;
    const std::string path = node->path;
    if (m_host.CdRomFlag() && m_host.IsOnCdRom(path)) {
        m_host.ShowMessage(KtSymTreeMsg::kCantReadSymbol, std::string());
        return false;
    }
    const std::string folder = TrimFolder(m_host.SymbolFolder());
    struct stat st {};
    // The setting must be an absolute path to an existing folder; the folder is not created here.
    if (folder.empty() || folder[0] != '/' || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        m_host.ShowMessage(KtSymTreeMsg::kCantCopy, DisplayName(folder));
        return false;
    }
    // The library is entry 0 and its companions follow. The copy steps below depend on this order.
    std::vector<std::pair<std::string, std::string>> copies{{path, JoinPath(folder, NameOf(path))}};
    for (const std::string& c : ExistingCompanions(path))
        copies.emplace_back(c, JoinPath(folder, NameOf(c)));
    std::vector<std::string> replaced;
    for (const auto& [from, to] : copies) {
        std::error_code ec;
        // Recognises the same file under two paths, as through a linked folder. This ends the
        // operation before any question is asked or file written, so a library is never copied
        // onto itself.
        if (Exists(to) && fs::equivalent(from, to, ec))
            return false; // already there
        if (Exists(to))
            replaced.push_back(to);
    }
    // One question covers every file that would be replaced; refusing leaves them all as they are.
    if (!replaced.empty() && !m_host.Ask(KtSymTreeMsg::kAskReplace, Lines(replaced)))
        return false;
    // The library goes first: if it cannot be copied, no companion is written next to an older
    // library.
    if (!CopyFileAtomic(copies[0].first, copies[0].second)) {
        m_host.ShowMessage(KtSymTreeMsg::kCantCopy, DisplayName(copies[0].second));
        return false;
    }
    std::vector<std::string> failed;
    for (size_t i = 1; i < copies.size(); ++i)
        if (!CopyFileAtomic(copies[i].first, copies[i].second))
            failed.push_back(copies[i].second);
    if (!failed.empty())
        m_host.ShowMessage(KtSymTreeMsg::kCantCopy, Lines(failed));
    // The symbol folder is enumerated anew; the current library is marked.
    m_current = 0;
    // If the symbol folder has not been read into the tree there is nothing to refresh, as it will
    // be read when first opened.
    if (const KtSymTreeItem target = FindTreeItemByPath(folder)) {
        const bool wasExpanded = m->Get(target)->expanded;
        // Discards the old children so that the copied files show up. A closed folder stays closed
        // and is read at its next opening.
        Collapse(target, true);
        if (wasExpanded)
            Expand(target);
        if (const KtSymTreeItem currentItem = FindTreeItemByPath(m_host.CurrentLibrary()))
            MarkCurrentLibraryItem(currentItem);
    }
    ++m_revision;
    return true;
}

// Reads the folder at mountPath again, for instance after a medium was changed, and keeps it open
// or closed as it was. A selection below it moves to the folder's own item, because Collapse
// deletes the children. Nothing happens when the path is not in the tree.
void KtSymTree::RefreshDriveItem(const std::string& mountPath)
{
    const KtSymTreeItem item = FindTreeItemByPath(TrimFolder(mountPath));
    if (!item)
        return;
    const bool wasExpanded = m->Get(item)->expanded;
    Collapse(item, true);
    if (wasExpanded)
        Expand(item);
}
