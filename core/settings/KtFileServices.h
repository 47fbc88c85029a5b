#pragma once
// What the file and recent-list helpers need of the layers above the
// settings: the filter table and the file-kind table of the drawing core's
// tables, the current drawing's state, remote documents, the kind of program
// and the symbol library the user picks. The layers that own these install
// their implementation once; until then the defaults here answer: no filter
// rows (lookups give kNoFilter), no file-kind rows, no drawing being saved
// automatically, no remote documents, not a landscape program.
#include <cstdint>
#include <string>

class KtGrammar;
class PfImage;

// The picture control of the file dialogs' preview as a filter draws into
// it: a picture (null clears it), its background, its style and the text it
// shows while it has no picture.
class KtPicture {
public:
    virtual ~KtPicture() = default;
    virtual void SetStyle(uint32_t style) = 0;
    virtual void SetBackgroundColor(uint32_t rgb) = 0;
    virtual void SetPicture(const PfImage* image) = 0;
    virtual void SetMessage(const char* text) = 0;
};

// A lookup that found nothing: no filter, no row, no position.
inline constexpr int32_t kNoFilter = int32_t(0x80000000u);

// Flag bits of a filter.
inline constexpr uint32_t kFilterReads = 0x001;
inline constexpr uint32_t kFilterWrites = 0x002;
inline constexpr uint32_t kFilterByExtension = 0x100; // listed by extension

// File kinds the helpers name.
inline constexpr int kFileKindMacro = 1;
inline constexpr int kFileKindDrawing = 2;
inline constexpr int kFileKindSymbolLibrary = 6;
inline constexpr int kFileKindRichText = 20;

// Flags of a document record.
inline constexpr uint32_t kFileInfoReadOnly = 0x2;
inline constexpr uint32_t kFileInfoNoRecent = 0x80000000u; // never entered in the recent list

inline constexpr size_t kMaxPath = 260;
// The longest path the recent-drawing settings hold, terminator included:
// the longest path Linux opens.
inline constexpr size_t kMaxRecentPath = 4096;

// A row of the filter table as the helpers read it.
struct KtFilter {
    uint32_t kindMask = 0; // bit k: the filter serves file kind k
    uint32_t flags = 0;    // kFilterReads, kFilterWrites, kFilterByExtension
    std::string patterns;  // "*.dwg;*.dxf"
    std::string name;      // "cad"
    bool canImport = false; // the filter's code can read
    bool canExport = false; // and write

    bool SupportImport() const { return canImport; }
    bool SupportExport() const { return canExport; }
    // The names of the filter in the open and the save dialogs' type lists.
    const std::string& GetImportName() const { return name; }
    const std::string& GetExportName() const { return name; }
};

// A document file: its path, flags and filter index (the document layer
// adds what reading and writing through the filters need). The path is
// UTF-8 of any length; a format that stores paths in a fixed field cuts
// it there, at a character boundary.
struct KtFileInfo {
    std::string path;
    uint32_t flags = 0;
    int32_t filter = kNoFilter;
};

class KtFileServices {
public:
    virtual ~KtFileServices() = default;

    // The filter table: its rows in order; false for an index without a filter.
    virtual int FilterCount() { return 0; }
    virtual bool GetFilter(int /*index*/, KtFilter& /*filter*/) { return false; }
    // Writes the flag word of a filter's row back; nothing for an index
    // without a filter.
    virtual void SetFilterFlags(int /*index*/, uint32_t /*flags*/) {}
    // A filter's own work in the file dialogs: a preview of a file (false
    // when it draws none), and its options for a dialog mode (1 the drawing
    // dialogs, 0 the others).
    virtual bool FilterPreview(int /*index*/, KtPicture& /*picture*/, const char* /*path*/) { return false; }
    virtual bool SupportOptions(int /*index*/, int /*mode*/) { return false; }
    virtual void InitOptionsData(int /*index*/, int /*mode*/) {}
    virtual void OptionsDlg(int /*index*/, void* /*dialog*/, int /*mode*/) {}
    virtual void FreeOptionsData(int /*index*/, int /*mode*/) {}
    // The file-kind table's default filter of a kind becomes filter.
    virtual void SetFileKindDefault(int /*kind*/, int32_t /*filter*/) {}
    // The application opens every file read-only.
    virtual bool OpensReadOnly() { return false; }
    // The application's native filter (kNoFilter while there is none).
    virtual int32_t NativeFilter() { return kNoFilter; }
    // The file-kind table: the kind's default filter and folder setting
    // (either kNoFilter when the row names none); false without a row.
    virtual bool GetFileKind(int /*kind*/, int32_t& /*defaultFilter*/, int32_t& /*folderSetting*/) { return false; }

    // The file-mode table's row parsing: the row whose keyword the
    // tokenizer's words match (the tokenizer advanced past them), or kNoFilter.
    virtual int32_t ParseFileModeRow(KtGrammar& /*grammar*/) { return kNoFilter; }

    // The current drawing: being saved automatically, and its flags word.
    virtual bool IsAutoSaving() { return false; }
    virtual uint32_t CurrentDrawingFlags() { return 0; }
    // The remote name of a local copy of a remote document; empty for others.
    virtual std::string RemoteNameOf(const std::string& /*localPath*/) { return {}; }

    // The running program is a landscape program (the planner, the symbol editor).
    virtual bool InLandscape() { return false; }
    // Opens a symbol library the user picked from the recent list.
    virtual void SymbolLibraryChanged(const std::string& /*path*/) {}
};

// Installs services (null: the defaults) and returns the one installed before.
KtFileServices* KtSetFileServices(KtFileServices* services);
KtFileServices& KtGetFileServices();
