/*
 * Edits a compound file as a tree of nodes in memory and writes a whole new file when the
 * outermost Unlock finds the tree changed. Lock takes the exclusive lock on an existing file, or
 * starts an empty tree for a new one; later calls walk that tree by path and read storages from
 * the file as they reach them. Unchanged nodes keep their libgsf input and TreeWriter copies them
 * from the old file, so that file must stay open until the write has ended. Release then drops the
 * tree, the file and the lock together, whether or not anything was saved.
 */
#include "platform/PfCompoundFileWriter.h"

#include "platform/PfAtomicFile.h"
#include "platform/PfCompoundDirectory.h"
#include "platform/PfTextCodec.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct GObjectUnref {
    void operator()(void* object) const
    {
        // A shared_ptr built with a deleter calls it even for a null pointer, which is what
        // AdoptInput makes of a failed libgsf call.
        if (object)
            g_object_unref(object);
    }
};

using InputPtr = std::shared_ptr<_GsfInput>;

// Takes over the caller's reference rather than adding one, so it suits calls that return a new
// reference. A null input gives a pointer that tests false.
InputPtr AdoptInput(GsfInput* input)
{
    return InputPtr(input, GObjectUnref());
}

// libgsf answers -1 children for a stream.
bool IsStorageInput(GsfInput* input)
{
    return GSF_IS_INFILE(input) && gsf_infile_num_children(GSF_INFILE(input)) >= 0;
}

bool ReadClassId(GsfInput* input, PfClassId& out)
{
    // Cleared first, so that a caller who ignores the result still has defined bytes.
    out.fill(0);
    if (!GSF_IS_INFILE_MSOLE(input))
        return false;
    return gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(input), out.data()) != FALSE;
}

// Maps the errno of a failed save. A read-only mount (EROFS) reads as AccessDenied, while a full
// disk (ENOSPC) has no case of its own and becomes WriteError.
PfStorageStatus WriteStatusFromErrno(int err)
{
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
        return PfStorageStatus::AccessDenied;
    case EEXIST:
        return PfStorageStatus::AlreadyExists;
    case ENOENT:
    case ENOTDIR:
        return PfStorageStatus::FileNotFound;
    case ENOMEM:
        return PfStorageStatus::OutOfMemory;
    default:
        return PfStorageStatus::WriteError;
    }
}

std::string FolderOf(const std::string& path)
{
    // "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".", so the result can be passed to
    // stat as it is.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// One storage or stream of the file being changed. A child read from the file
// keeps its libgsf input; a storage's children are only read when something
// asks for them, so that a storage nobody looked at is copied as it stands.
struct Node {
    std::string name;
    // Kept in step with name by SetName; setting name alone would make lookups that ignore case
    // miss the node.
    std::string upperName;
    bool isStorage = false;
    PfClassId classId{};
    InputPtr source; // null for a child made here

    // Storages: whether children holds them (always true for a new storage).
    bool expanded = false;
    // Held by pointer, so a Node* from FindChild survives when the vector grows; erasing the child
    // ends it.
    std::vector<std::unique_ptr<Node>> children;

    // Streams: whether data holds the content (always true for a new stream).
    bool owned = false;
    std::vector<uint8_t> data;

    // The size of what would be saved: the bytes in memory once the stream was replaced, otherwise
    // the size libgsf reports, with a negative answer taken as 0.
    uint64_t StreamSize() const
    {
        if (owned || !source)
            return data.size();
        gsf_off_t size = gsf_input_size(source.get());
        return size < 0 ? 0 : static_cast<uint64_t>(size);
    }
};

void SetName(Node& node, const std::string& name)
{
    node.name = name;
    node.upperName = PfTextCodec::MakeUpper(name);
}

// Reads a storage's children from the file.
PfStorageStatus Expand(Node& node)
{
    // A second call returns at once, so edits made to the children are not overwritten by a fresh
    // read.
    if (node.expanded)
        return PfStorageStatus::Ok;
    if (!node.source || !GSF_IS_INFILE(node.source.get()))
        return PfStorageStatus::Corrupt;
    GsfInfile* infile = GSF_INFILE(node.source.get());
    const int count = gsf_infile_num_children(infile);
    // Collected aside and moved into the node at the end: after a failure the node is still
    // unexpanded, with no half-read list in it.
    std::vector<std::unique_ptr<Node>> children;
    try {
        for (int i = 0; i < count; ++i) {
            const char* name = gsf_infile_name_by_index(infile, i);
            // Adopted before the name is tested, so the reference is released even when the name
            // is missing.
            InputPtr child = AdoptInput(gsf_infile_child_by_index(infile, i));
            if (!name || !child)
                return PfStorageStatus::Corrupt;
            auto entry = std::make_unique<Node>();
            SetName(*entry, name);
            entry->isStorage = IsStorageInput(child.get());
            // Read now although the child's own children are not: the class id of an unexpanded
            // storage can then be asked for or changed without reading its contents.
            if (entry->isStorage)
                ReadClassId(child.get(), entry->classId);
            entry->source = std::move(child);
            children.push_back(std::move(entry));
        }
    } catch (const std::bad_alloc&) {
        return PfStorageStatus::OutOfMemory;
    }
    node.children = std::move(children);
    node.expanded = true;
    return PfStorageStatus::Ok;
}

// The child of that name, an exact match before one that differs in case.
Node* FindChild(Node& storage, const std::string& name, size_t* index = nullptr)
{
    // The first caseless match is only remembered, since an exact one may follow. With children
    // "DATA" and "data", looking for "data" returns index 1, and looking for "Data" returns index
    // 0. The storage must be expanded, or its list is still empty.
    Node* caseless = nullptr;
    size_t caselessIndex = 0;
    const std::string upper = PfTextCodec::MakeUpper(name);
    for (size_t i = 0; i < storage.children.size(); ++i) {
        Node& child = *storage.children[i];
        if (child.name == name) {
            if (index)
                *index = i;
            return &child;
        }
        if (!caseless && child.upperName == upper) {
            caseless = &child;
            caselessIndex = i;
        }
    }
    if (caseless && index)
        *index = caselessIndex;
    return caseless;
}

// Whether a stream holds exactly bytes.
bool SameContent(const Node& node, const std::vector<uint8_t>& bytes)
{
    if (node.owned || !node.source)
        return node.data == bytes;
    // Comparing sizes first spares reading a stream that must differ. A failed seek or read below
    // also answers false, which costs a rewrite but never loses the new bytes.
    if (node.StreamSize() != bytes.size())
        return false;
    std::vector<uint8_t> stored;
    if (gsf_input_seek(node.source.get(), 0, G_SEEK_SET))
        return false;
    stored.resize(bytes.size());
    return bytes.empty() || (gsf_input_read(node.source.get(), stored.size(), stored.data()) && stored == bytes);
}

// --- writing ---------------------------------------------------------------------

constexpr size_t kCopyPiece = 1u << 16;
constexpr size_t kWriteBuffer = 1u << 20;

bool CopyInput(GsfInput* input, GsfOutput* output)
{
    // The input is shared with other readers, which leave its position anywhere, so the copy
    // starts by rewinding. A true result from gsf_input_seek means failure.
    if (gsf_input_seek(input, 0, G_SEEK_SET))
        return false;
    gsf_off_t left = gsf_input_size(input);
    // 150000 bytes go as pieces of 65536, 65536 and 18928. An empty stream skips the loop and
    // counts as copied.
    while (left > 0) {
        const size_t piece = left < static_cast<gsf_off_t>(kCopyPiece) ? static_cast<size_t>(left) : kCopyPiece;
        // Read without a buffer of ours: the input's own bytes, good until
        // its next read.
        const guint8* bytes = gsf_input_read(input, piece, nullptr);
        if (!bytes || !gsf_output_write(output, piece, bytes))
            return false;
        left -= static_cast<gsf_off_t>(piece);
    }
    return true;
}

// Writes the tree depth first into a libgsf output. Expanded storages are written from their
// nodes; an unexpanded one is copied from the old file by CopyChildren, without nodes being made
// for it.
class TreeWriter {
public:
    explicit TreeWriter(bool failPartway) : m_failPartway(failPartway) {}

    // Writes the children of a storage node into the open storage out.
    bool WriteChildren(const Node& node, GsfOutfile* out)
    {
        // A storage that is not expanded must have come from the file, so source is set here;
        // storages made in memory start out expanded.
        if (!node.expanded)
            return CopyChildren(GSF_INFILE(node.source.get()), out);
        // Last first: see CopyChildren.
        for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
            if (!WriteChild(**child, out))
                return false;
        }
        return true;
    }

private:
    bool Fail()
    {
        m_ok = false;
        return false;
    }

    bool WriteChild(const Node& node, GsfOutfile* parent)
    {
        GsfOutput* raw = gsf_outfile_new_child(parent, node.name.c_str(), node.isStorage);
        if (!raw)
            return Fail();
        // Owns the reference that gsf_outfile_new_child returned. The explicit close below comes
        // before the release, because a release alone could not report a failed close.
        std::unique_ptr<GsfOutput, GObjectUnref> out(raw);
        bool ok = true;
        if (node.isStorage) {
            // Taken from the node, not from the source, so a change by SetClassId reaches the file
            // even when the storage's children are copied unread.
            if (GSF_IS_OUTFILE_MSOLE(raw))
                gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(raw), node.classId.data());
            ok = WriteChildren(node, GSF_OUTFILE(raw));
        } else if (node.owned || !node.source) {
            ok = WriteBytes(node.data, raw);
        } else {
            ok = CopyInput(node.source.get(), raw);
        }
        // Closed even when the content failed, and either failure fails the whole write.
        const bool closed = gsf_output_close(raw) != FALSE;
        return (ok && closed) || Fail();
    }

    bool WriteBytes(const std::vector<uint8_t>& data, GsfOutput* out)
    {
        size_t done = 0;
        while (done < data.size()) {
            const size_t piece = data.size() - done < kCopyPiece ? data.size() - done : kCopyPiece;
            // The count runs over the whole tree and covers only pieces from memory. One replaced
            // stream of 100000 bytes writes 65536 and fails at the remaining 34464; two small ones
            // fail at the second. A tree with a single piece in memory does not trip it.
            if (m_failPartway && ++m_pieces > 1)
                return false;
            if (!gsf_output_write(out, piece, data.data() + done))
                return false;
            done += piece;
        }
        return true;
    }

    // A storage nobody changed, straight from the old file.
    bool CopyChildren(GsfInfile* in, GsfOutfile* out)
    {
        // libgsf keeps a storage's children in a list sorted by name, and
        // finds each new child's place from the front: children made in the
        // reverse of the order it reads them in go to the front at once. The
        // file's tree is sorted either way.
        const int count = gsf_infile_num_children(in);
        for (int i = count - 1; i >= 0; --i) {
            const char* name = gsf_infile_name_by_index(in, i);
            InputPtr child = AdoptInput(gsf_infile_child_by_index(in, i));
            if (!name || !child)
                return Fail();
            const bool isStorage = IsStorageInput(child.get());
            GsfOutput* raw = gsf_outfile_new_child(out, name, isStorage);
            if (!raw)
                return Fail();
            std::unique_ptr<GsfOutput, GObjectUnref> output(raw);
            bool ok;
            if (isStorage) {
                // Left unset here because ReadClassId clears it before anything else.
                PfClassId id;
                if (ReadClassId(child.get(), id) && GSF_IS_OUTFILE_MSOLE(raw))
                    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(raw), id.data());
                ok = CopyChildren(GSF_INFILE(child.get()), GSF_OUTFILE(raw));
            } else {
                ok = CopyInput(child.get(), raw);
            }
            const bool closed = gsf_output_close(raw) != FALSE;
            if (!ok || !closed)
                return Fail();
        }
        return true;
    }

    bool m_failPartway;
    bool m_ok = true;
    int m_pieces = 0;
};

} // namespace

// --- PfFileStatus ----------------------------------------------------------------

PfFileStatus PfFileStatus::Of(const std::string& path)
{
    PfFileStatus status;
    struct stat st {};
    // Any failure of stat, not just a missing file, returns the status as constructed. Links are
    // followed, so the numbers are those of the target.
    if (::stat(path.c_str(), &st) != 0)
        return status;
    status.exists = true;
    status.device = static_cast<uint64_t>(st.st_dev);
    status.inode = static_cast<uint64_t>(st.st_ino);
    status.size = static_cast<uint64_t>(st.st_size);
    // Seconds and nanoseconds joined in one number: 2 s and 5 ns give 2000000005, so two saves
    // within one second can still differ.
    status.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return status;
}

namespace {

// Unwritable for us, or marked read-only for everybody (which binds also a
// program whose rights would let it write).
bool IsUnwritable(const std::string& path, const struct stat& st)
{
    return ::access(path.c_str(), W_OK) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

// True when the file or its folder refuses writing. A path that does not exist passes the first
// test and is judged by its folder alone, which is what Lock needs for a new file.
bool PfIsReadOnlyFile(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && IsUnwritable(path, st))
        return true;
    // A replacing rename writes the folder; a link is written where it points.
    std::string target = path;
    // realpath fails for a file not yet made, and then the path as given decides the folder. Its
    // result comes from malloc, hence free.
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    const std::string folder = FolderOf(target);
    struct stat folderSt {};
    // A folder that cannot be examined counts as read-only.
    return ::stat(folder.c_str(), &folderSt) != 0 || IsUnwritable(folder, folderSt);
}

// --- PfCompoundFileWriter ----------------------------------------------------------

struct PfCompoundFileWriter::Impl {
    std::string path;
    PfLockMode mode = PfLockMode::Existing;
    // Nested locks on the same file; 0 means no session, and the calls that need one test for
    // that.
    int lockCount = 0;
    // Stays -1 for a new file, which has nothing on disk to lock.
    int lockFd = -1; // holds the exclusive lock
    // Not cleared by Release, so it can still be asked for after the session.
    PfFileStatus status;
    bool changed = false;
    PfCompoundFile file; // the file as locked, the source of what is unchanged
    Node root;

    // Ends the session at any nesting depth, without saving. It keeps path, mode and status, and
    // Unlock reads path after calling it. A repeated call does no harm, as lockFd is -1 by then.
    void Release()
    {
        root = Node();
        file.Close();
        file = PfCompoundFile();
        // The descriptor is a duplicate sharing one flock with the file libgsf reads. Unlocking
        // explicitly frees the lock even if some input still keeps the other descriptor open;
        // closing this one alone would not.
        if (lockFd >= 0) {
            ::flock(lockFd, LOCK_UN);
            ::close(lockFd);
            lockFd = -1;
        }
        lockCount = 0;
        changed = false;
    }

    // The node at path; storages on the way are read as needed.
    PfStorageStatus Resolve(const PfStoragePath& at, Node*& out, size_t depth)
    {
        // Follows the first depth names of the path; depth 0 gives the root. For {"A", "B"} and
        // depth 1 it expands the root and returns A, with A itself left unread.
        Node* node = &root;
        for (size_t i = 0; i < depth; ++i) {
            if (!node->isStorage)
                return PfStorageStatus::WrongKind;
            PfStorageStatus status = Expand(*node);
            if (status != PfStorageStatus::Ok)
                return status;
            node = FindChild(*node, at[i]);
            if (!node)
                return PfStorageStatus::NotFound;
        }
        out = node;
        return PfStorageStatus::Ok;
    }

    // Unlike Resolve, it also expands the storage it finds, so the caller can use FindChild or the
    // children list straight away.
    PfStorageStatus ResolveStorage(const PfStoragePath& at, Node*& out, size_t depth)
    {
        PfStorageStatus status = Resolve(at, out, depth);
        if (status != PfStorageStatus::Ok)
            return status;
        if (!out->isStorage)
            return PfStorageStatus::WrongKind;
        return Expand(*out);
    }

    // The node at the whole path, for a call that needs the lock.
    PfStorageStatus Locate(const PfStoragePath& at, Node*& out)
    {
        if (lockCount <= 0)
            return PfStorageStatus::NotLocked;
        return Resolve(at, out, at.size());
    }

    // As Locate, for a call that is about a storage; its children are not read for it.
    PfStorageStatus LocateStorage(const PfStoragePath& at, Node*& out)
    {
        PfStorageStatus status = Locate(at, out);
        if (status != PfStorageStatus::Ok)
            return status;
        return out->isStorage ? PfStorageStatus::Ok : PfStorageStatus::WrongKind;
    }

    // Which name a change must find valid before it looks for the storage it changes.
    enum class NameCheck { None, LastName, NewName };

    // The storage that holds the child a change is made to. The name is checked before
    // the storage is looked for, so a bad name is reported as such wherever it points.
    PfStorageStatus ParentFor(const PfStoragePath& at, PfStorageStatus whenEmpty, NameCheck check, Node*& parent,
                              const std::string& newName = std::string())
    {
        if (lockCount <= 0)
            return PfStorageStatus::NotLocked;
        // An empty path means the root, which has no parent; the caller picks the answer,
        // AlreadyExists for creating it and WrongKind for the others. This test also keeps back()
        // and size() - 1 below valid.
        if (at.empty())
            return whenEmpty;
        if ((check == NameCheck::LastName && !PfCompoundFileWriter::IsValidName(at.back())) ||
            (check == NameCheck::NewName && !PfCompoundFileWriter::IsValidName(newName)))
            return PfStorageStatus::InvalidName;
        return ResolveStorage(at, parent, at.size() - 1);
    }

    PfStorageStatus Write(bool failPartway);
};

// Must run before Release: the nodes not held in memory are still read from the old file while the
// new one is being written.
PfStorageStatus PfCompoundFileWriter::Impl::Write(bool failPartway)
{
    PfAtomicFile atomic(path);
    if (!atomic.IsOpen())
        return WriteStatusFromErrno(atomic.Error());
    // libgsf closes the stream it is given. Handing it a duplicate keeps the descriptor of atomic
    // open for the directory pass and the commit.
    const int dupFd = ::fcntl(atomic.Fd(), F_DUPFD_CLOEXEC, 0);
    if (dupFd < 0)
        return WriteStatusFromErrno(errno);
    // The stream's buffer outlives it: libgsf closes the stream at the
    // latest when the root below is released, before this function returns.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kWriteBuffer]);
    // The buffer may be null when memory is short; the stream then keeps the default stdio
    // buffering, and the save goes on.
    FILE* stream = ::fdopen(dupFd, "wb");
    if (!stream) {
        // Saved before close, which may change errno.
        const int err = errno;
        ::close(dupFd);
        return WriteStatusFromErrno(err);
    }
    // Whole pieces of the file at a time rather than a block each write.
    if (buffer)
        std::setvbuf(stream, buffer.get(), _IOFBF, kWriteBuffer);
    // libgsf closes the FILE when its output is closed.
    GsfOutput* sink = gsf_output_stdio_new_FILE(atomic.TargetPath().c_str(), stream, FALSE);
    if (!sink) {
        std::fclose(stream);
        return PfStorageStatus::WriteError;
    }
    GsfOutfile* outfile = gsf_outfile_msole_new(sink);
    // The outfile holds its own reference to the sink, so ours can go whether or not the outfile
    // was made.
    g_object_unref(sink);
    if (!outfile)
        return PfStorageStatus::WriteError;
    // WriteChildren sets class ids for children only, so the root's is set here.
    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(outfile), root.classId.data());
    TreeWriter writer(failPartway);
    bool ok = writer.WriteChildren(root, outfile);
    // Closing the root writes the directory and the allocation tables.
    ok = gsf_output_close(GSF_OUTPUT(outfile)) != FALSE && ok;
    // Must come before the directory pass, which works through atomic.Fd() and would not see bytes
    // still waiting in the stdio buffer.
    g_object_unref(outfile);
    // The directory libgsf wrote links each storage's children as a chain.
    if (!ok || !PfBalanceCompoundDirectory(atomic.Fd())) {
        atomic.Abandon();
        return PfStorageStatus::WriteError;
    }
    // A new file must not replace one that appeared at the path after Lock looked, so it commits
    // without replacing. An EEXIST from that becomes AlreadyExists.
    const bool committed = mode == PfLockMode::CreateNew ? atomic.CommitNoReplace() : atomic.Commit();
    if (!committed)
        return WriteStatusFromErrno(atomic.Error());
    return PfStorageStatus::Ok;
}

PfCompoundFileWriter::PfCompoundFileWriter() : m_impl(std::make_unique<Impl>()) {}

// Changes not yet saved by an Unlock are dropped, not written.
PfCompoundFileWriter::~PfCompoundFileWriter()
{
    Abandon();
}

// Starts a session, or nests in the running one when path names the same file. After two
// successful calls the first Unlock just counts down and the second one saves. The mode of a
// nested call is ignored.
PfStorageStatus PfCompoundFileWriter::Lock(const std::string& path, PfLockMode mode)
{
    Impl& d = *m_impl;
    if (d.lockCount > 0) {
        const PfFileStatus now = PfFileStatus::Of(path);
        // An existing file is known by device and inode, so another link to it also matches, while
        // a file swapped in at the same path does not. A new file has no inode yet, so its path
        // text must be equal.
        const bool same = d.mode == PfLockMode::CreateNew
                              ? path == d.path
                              : now.exists && now.device == d.status.device && now.inode == d.status.inode;
        if (!same)
            return PfStorageStatus::WrongKind;
        ++d.lockCount;
        return PfStorageStatus::Ok;
    }
    d.Release();
    d.path = path;
    d.mode = mode;
    if (mode == PfLockMode::CreateNew) {
        struct stat st {};
        // lstat rather than stat, so a symbolic link that points nowhere also counts as something
        // already there.
        if (::lstat(path.c_str(), &st) == 0)
            return PfStorageStatus::AlreadyExists;
        if (PfIsReadOnlyFile(path))
            return PfStorageStatus::AccessDenied;
        d.root = Node();
        d.root.isStorage = true;
        d.root.expanded = true;
        d.status = PfFileStatus();
        d.changed = true; // the first Unlock makes the file, even empty
        d.lockCount = 1;
        return PfStorageStatus::Ok;
    }
    int fd = -1;
    PfStorageStatus status = d.file.OpenWithLock(path, LOCK_EX, &fd);
    if (status != PfStorageStatus::Ok) {
        d.Release();
        return status;
    }
    d.lockFd = fd;
    if (PfIsReadOnlyFile(path)) {
        d.Release();
        return PfStorageStatus::AccessDenied;
    }
    // What writers killed while saving the library left beside it goes.
    PfAtomicFile::RemoveStaleTemporaries(path);
    struct stat st {};
    // Asks the locked descriptor, not the path, so the status describes the very file that is
    // locked, whatever the path names by now.
    if (::fstat(fd, &st) != 0) {
        d.Release();
        return PfStorageStatus::ReadError;
    }
    d.status.exists = true;
    d.status.device = static_cast<uint64_t>(st.st_dev);
    d.status.inode = static_cast<uint64_t>(st.st_ino);
    d.status.size = static_cast<uint64_t>(st.st_size);
    d.status.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    d.root = Node();
    d.root.isStorage = true;
    // Shares ownership with the file's root infile and points at the same object as a GsfInput, so
    // no reference is added or dropped by hand.
    d.root.source = InputPtr(d.file.m_root.m_infile, GSF_INPUT(d.file.m_root.m_infile.get()));
    // Expand reads class ids for children; the root is nobody's child, so its own is read here.
    ReadClassId(d.root.source.get(), d.root.classId);
    d.changed = false;
    d.lockCount = 1;
    return PfStorageStatus::Ok;
}

// The outermost call writes the file if anything changed. The session ends even when that write
// fails: the edits are gone, the lock is released, and the caller must lock again and repeat them.
PfStorageStatus PfCompoundFileWriter::Unlock()
{
    Impl& d = *m_impl;
    if (d.lockCount <= 0)
        return PfStorageStatus::NotLocked;
    if (--d.lockCount > 0)
        return PfStorageStatus::Ok;
    PfStorageStatus status = PfStorageStatus::Ok;
    if (d.changed) {
        // Taken and cleared before the write, so a requested failure hits one save and not the
        // next.
        const bool failPartway = m_failNextWrite;
        m_failNextWrite = false;
        status = d.Write(failPartway);
    }
    // After Write, since the lock must cover the whole save and the old file is its source.
    d.Release();
    // The save made a different file from the one Lock recorded, so the status is read again.
    // After a failure it stays as it was.
    if (status == PfStorageStatus::Ok)
        d.status = PfFileStatus::Of(d.path);
    return status;
}

// Drops all nested locks at once; an Unlock that a nested caller still makes afterwards gets
// NotLocked.
void PfCompoundFileWriter::Abandon()
{
    if (m_impl)
        m_impl->Release();
}

bool PfCompoundFileWriter::IsLocked() const
{
    return m_impl->lockCount > 0;
}

int PfCompoundFileWriter::LockCount() const
{
    return m_impl->lockCount;
}

// Already true right after locking a new file, before any edit.
bool PfCompoundFileWriter::IsChanged() const
{
    return m_impl->lockCount > 0 && m_impl->changed;
}

const std::string& PfCompoundFileWriter::Path() const
{
    return m_impl->path;
}

const PfFileStatus& PfCompoundFileWriter::LockedStatus() const
{
    return m_impl->status;
}

// The limit counts UTF-16 units, not characters. A character outside the basic plane takes two, so
// 15 of them (30 units) pass and 16 (32 units) do not. The encoding is tested first, so the
// conversion sees valid UTF-8.
bool PfCompoundFileWriter::IsValidName(const std::string& name)
{
    if (name.empty() || !PfTextCodec::IsValidUtf8(name))
        return false;
    if (name.find_first_of("/\\:!") != std::string::npos)
        return false;
    // The directory entry holds 32 UTF-16 units with the terminating zero.
    return PfTextCodec::Utf8ToUtf16(name).size() <= 31;
}

// Reading may expand storages but does not mark the tree changed. Children made since the lock
// come last in the list.
PfStorageStatus PfCompoundFileWriter::Children(const PfStoragePath& storage, std::vector<PfStorageEntry>& out)
{
    out.clear();
    Impl& d = *m_impl;
    if (d.lockCount <= 0)
        return PfStorageStatus::NotLocked;
    Node* node = nullptr;
    PfStorageStatus status = d.ResolveStorage(storage, node, storage.size());
    if (status != PfStorageStatus::Ok)
        return status;
    for (const auto& child : node->children) {
        PfStorageEntry entry;
        entry.name = child->name;
        entry.isStorage = child->isStorage;
        entry.size = child->isStorage ? 0 : child->StreamSize();
        out.push_back(std::move(entry));
    }
    return PfStorageStatus::Ok;
}

// An empty path finds the root, a storage with an empty stored name. On failure isStorage and
// storedName are left as they were.
PfStorageStatus PfCompoundFileWriter::Find(const PfStoragePath& child, bool& isStorage, std::string* storedName)
{
    Node* node = nullptr;
    PfStorageStatus status = m_impl->Locate(child, node);
    if (status != PfStorageStatus::Ok)
        return status;
    isStorage = node->isStorage;
    if (storedName)
        *storedName = node->name;
    return PfStorageStatus::Ok;
}

PfStorageStatus PfCompoundFileWriter::ReadStream(const PfStoragePath& stream, std::vector<uint8_t>& out,
                                                 uint64_t limit)
{
    out.clear();
    Node* node = nullptr;
    // An empty path is the root, a storage, so it is the wrong kind too.
    PfStorageStatus status = m_impl->Locate(stream, node);
    if (status != PfStorageStatus::Ok)
        return status;
    if (node->isStorage)
        return PfStorageStatus::WrongKind;
    // A replaced or new stream is served from memory, so callers see their own writes before they
    // are saved.
    if (node->owned || !node->source) {
        if (node->data.size() > limit)
            return PfStorageStatus::TooLarge;
        try {
            out = node->data;
        } catch (const std::bad_alloc&) {
            return PfStorageStatus::OutOfMemory;
        }
        return PfStorageStatus::Ok;
    }
    // A stream still in the file goes through PfStream, which applies the same limit and reports
    // read failures.
    PfStream reader;
    reader.m_input = node->source;
    reader.m_name = node->name;
    return reader.ReadAll(out, limit);
}

PfStorageStatus PfCompoundFileWriter::ClassId(const PfStoragePath& storage, PfClassId& out)
{
    out.fill(0);
    Node* node = nullptr;
    PfStorageStatus status = m_impl->LocateStorage(storage, node);
    if (status != PfStorageStatus::Ok)
        return status;
    out = node->classId;
    return PfStorageStatus::Ok;
}

PfStorageStatus PfCompoundFileWriter::WriteStream(const PfStoragePath& stream, std::span<const uint8_t> data)
{
    Impl& d = *m_impl;
    Node* parent = nullptr;
    PfStorageStatus status = d.ParentFor(stream, PfStorageStatus::WrongKind, Impl::NameCheck::LastName, parent);
    if (status != PfStorageStatus::Ok)
        return status;
    try {
        // Copied before the tree is touched, so running out of memory here leaves the tree as it
        // was.
        std::vector<uint8_t> bytes(data.begin(), data.end());
        Node* node = FindChild(*parent, stream.back());
        if (!node) {
            auto made = std::make_unique<Node>();
            SetName(*made, stream.back());
            parent->children.push_back(std::move(made));
            // A new stream skips the comparison below, so creating an empty one still counts as a
            // change.
            node = parent->children.back().get();
        } else if (node->isStorage) {
            return PfStorageStatus::WrongKind;
        } else if (SameContent(*node, bytes)) {
            // Writing what is there already changes nothing: the file is not
            // written again for it.
            return PfStorageStatus::Ok;
        }
        // The move cannot fail, so content, flag and source change together. With owned set, later
        // reads and the save use data, and the old input can be released.
        node->data = std::move(bytes);
        node->owned = true;
        node->source.reset();
    } catch (const std::bad_alloc&) {
        return PfStorageStatus::OutOfMemory;
    }
    d.changed = true;
    return PfStorageStatus::Ok;
}

PfStorageStatus PfCompoundFileWriter::CreateStorage(const PfStoragePath& storage)
{
    Impl& d = *m_impl;
    Node* parent = nullptr;
    PfStorageStatus status =
        d.ParentFor(storage, PfStorageStatus::AlreadyExists, Impl::NameCheck::LastName, parent);
    if (status != PfStorageStatus::Ok)
        return status;
    // A stream of that name blocks the storage too, and so does a name that differs only in case.
    if (FindChild(*parent, storage.back()))
        return PfStorageStatus::AlreadyExists;
    try {
        auto made = std::make_unique<Node>();
        SetName(*made, storage.back());
        made->isStorage = true;
        // There is no source to read children from; without this flag Expand would answer Corrupt.
        made->expanded = true;
        parent->children.push_back(std::move(made));
    } catch (const std::bad_alloc&) {
        return PfStorageStatus::OutOfMemory;
    }
    d.changed = true;
    return PfStorageStatus::Ok;
}

// Removing a storage takes everything below it along. The name is not checked for validity, so a
// child whose stored name IsValidName would refuse can still be removed.
PfStorageStatus PfCompoundFileWriter::Remove(const PfStoragePath& child)
{
    Impl& d = *m_impl;
    Node* parent = nullptr;
    PfStorageStatus status = d.ParentFor(child, PfStorageStatus::WrongKind, Impl::NameCheck::None, parent);
    if (status != PfStorageStatus::Ok)
        return status;
    size_t index = 0;
    if (!FindChild(*parent, child.back(), &index))
        return PfStorageStatus::NotFound;
    parent->children.erase(parent->children.begin() + static_cast<std::ptrdiff_t>(index));
    d.changed = true;
    return PfStorageStatus::Ok;
}

PfStorageStatus PfCompoundFileWriter::Rename(const PfStoragePath& child, const std::string& newName)
{
    Impl& d = *m_impl;
    Node* parent = nullptr;
    PfStorageStatus status =
        d.ParentFor(child, PfStorageStatus::WrongKind, Impl::NameCheck::NewName, parent, newName);
    if (status != PfStorageStatus::Ok)
        return status;
    Node* node = FindChild(*parent, child.back());
    if (!node)
        return PfStorageStatus::NotFound;
    // Changing only the case, "data" to "DATA", finds the node itself here, which is allowed; a
    // different node of that name is a clash.
    Node* other = FindChild(*parent, newName);
    if (other && other != node)
        return PfStorageStatus::AlreadyExists;
    if (node->name == newName)
        return PfStorageStatus::Ok;
    // Only the name changes: a node still in the file keeps its source, and its content is copied
    // under the new name at the save.
    SetName(*node, newName);
    d.changed = true;
    return PfStorageStatus::Ok;
}

PfStorageStatus PfCompoundFileWriter::SetClassId(const PfStoragePath& storage, const PfClassId& id)
{
    Node* node = nullptr;
    PfStorageStatus status = m_impl->LocateStorage(storage, node);
    if (status != PfStorageStatus::Ok)
        return status;
    // Setting the id already there leaves the tree unchanged, so it causes no save. An empty path
    // sets the root's id.
    if (node->classId != id) {
        node->classId = id;
        m_impl->changed = true;
    }
    return PfStorageStatus::Ok;
}
