#pragma once
// The document of one drawing: it owns the drawing, binds it to the
// template, the frames and views, and to its file on disk, which it keeps
// locked while it is open so that a colleague's program opens it read-only
// instead of overwriting it. It chooses the filter a file goes through,
// hands the drawing a file that saves safely, saves an auto-save copy
// beside the file, and sends the drawing by mail or to the transmittal
// plug-in. Embedding in other programs' documents has no platform here:
// those members answer failure.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/views/KtDocTemplate.h"

class CMfcView;
class KtCFile;
class KtChildFrame;
class KtDwg;
class KtGeBox2d;

// What the file handed out by GetFile is for (the low four bits), and how
// it was opened.
inline constexpr uint32_t kDocFileRead = 0;      // reading the drawing
inline constexpr uint32_t kDocFileOwn = 1;       // saving over the drawing's own, locked file
inline constexpr uint32_t kDocFileOther = 2;     // saving to another file
inline constexpr uint32_t kDocFileByName = 3;    // the filter writes the file by its name itself
inline constexpr uint32_t kDocFileMail = 4;      // saving a copy for mail
inline constexpr uint32_t kDocFileKindMask = 0xF;
inline constexpr uint32_t kDocFileReadOnly = 0x10; // the file was opened read-only
inline constexpr uint32_t kDocFileNoLock = 0x20;   // the filter keeps no lock on its files

// How GetFile opens the file.
inline constexpr uint32_t kDocOpenRead = 0x0;
inline constexpr uint32_t kDocOpenWrite = 0x1;
inline constexpr uint32_t kDocOpenShareDenyWrite = 0x20;
inline constexpr uint32_t kDocOpenShareDenyNone = 0x40;
inline constexpr uint32_t kDocOpenCreate = 0x1000;

// The commands the document carries out itself.
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_SEND_MAIL = 57612;

// A server item of the document: its name ("%Extent" for the whole
// drawing, "OleView<n>" for a view of part of it).
struct KtSrvrItem {
    std::string name;
};

class KtDoc {
public:
    // A document of the template (null: none) for a new drawing made for
    // source with the creation flags; the application's pending creation
    // flags replace flags once.
    explicit KtDoc(KtDocTemplate* docTemplate);
    KtDoc(KtDocTemplate* docTemplate, KtDwg* source, uint32_t flags);
    virtual ~KtDoc();
    KtDoc(const KtDoc&) = delete;
    KtDoc& operator=(const KtDoc&) = delete;

    // ---- New, open and save ----

    // A new, empty drawing titled by the template ("Untitled" and its
    // number); false when the drawing cannot be made.
    virtual bool OnNewDocument();
    // Reads the file at path through its filter into a new drawing and keeps
    // the file locked; false with error set to the reason when it cannot be
    // read (the document stays as it was).
    virtual bool OnOpenDocument(const std::string& path, std::string* error = nullptr);
    // As above with the application's read-only-open flag set to readOnly
    // for the time of the open.
    virtual bool OnOpenDocument(const char* path, int readOnly);
    // Opens a template file as a new drawing without a file of its own.
    virtual bool OnOpenDocAsTemplate(const char* path);
    // Writes the drawing to path through the chosen filter; false when it
    // could not be written (the old file is as it was).
    virtual bool OnSaveDocument(const std::string& path);
    // Saves under path (null: asks for a name) and, with replace, takes
    // that name; false when cancelled or not saved.
    virtual bool DoSave(const char* path, bool replace);
    // The save of a command: under path, which the document then names.
    virtual bool DoSave(const std::string& path);
    // Save: asks for a name when the drawing is read-only or has none.
    virtual bool DoFileSave();
    virtual bool OnFileSaveAs();
    // Writes the drawing as a template file at path; the document keeps
    // its own name. 1.
    virtual int SaveDocTemplate(const char* path);
    // The drawing is saved and unchanged, or the user saved it now.
    bool IsSaved();

    // ---- The file and its lock ----

    // A file for the drawing's reader or writer (null when it cannot be
    // opened); the mode it is for is kept for ReleaseFile.
    virtual KtCFile* GetFile(const std::string& name, uint32_t openFlags, std::string* error = nullptr);
    // Gives the file back: completes (abort false) or abandons the read or
    // save, and moves the lock by the mode.
    virtual void ReleaseFile(KtCFile* file, bool abort);
    // Reads (loading) or writes the drawing from or to file. False when the
    // drawing's reader or writer failed.
    virtual bool Serialize(KtCFile& file, const std::string& name, bool storing);
    uint32_t FileMode() const { return m_nFileMode; }
    // The descriptor the drawing's file is locked by; -1 for none.
    int LockHandle() const;

    // ---- State ----

    KtDwg* GetDwg() const { return m_drawing.get(); }
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(std::string title);
    const std::string& GetPathName() const { return m_path; }
    // The document's path becomes the absolute path; with addToRecent (not
    // during an auto-save) it goes to the recent-files list.
    virtual void SetPathName(const std::string& path, bool addToRecent = true);
    bool IsModified() const;
    virtual void SetModifiedFlag(bool modified);
    // The previous modified state; then SetModifiedFlag.
    virtual int SetDrawingModifiedFlag(int modified);
    // The drawing's file is read-only.
    bool IsReadOnly() const;
    KtDocTemplate* GetDocTemplate() const { return m_template; }
    bool IsChild() const;

    // ---- Views, frames and activation ----

    // The view windows, in the order they were added.
    const std::vector<CMfcView*>& GetViews() const { return m_views; }
    void AddView(CMfcView* view);
    // Forgets view; the document stays open (closing is the template's
    // decision).
    void RemoveView(CMfcView* view);
    // Numbers the frames of the views 1, 2, ... when there is more than one,
    // 0 otherwise, and updates their titles.
    virtual void UpdateFrameCounts();
    // The document becomes (activate 1) or stops being the active one.
    virtual void OnActivateDoc(int activate, KtDoc* activated, KtDoc* deactivated, int inPlace);
    // Puts the drawing's state into the bars, clears its selection, marks it
    // unchanged and posts command (0: none) to the main window. 1.
    virtual int ActivateDrawing(int command);
    // Brings forward the first view whose flags share a bit with viewFlags,
    // or has the template make one.
    virtual bool ActivateView(unsigned viewFlags);
    // Asks whether a modified drawing is saved first; false when the user
    // cancels or the save fails.
    virtual bool SaveModified();
    // Closes every frame that shows the document and deletes it.
    virtual void OnCloseDocument();

    // The views of one view type in this drawing: how many are open and
    // the palette they share (null: the application's, none here).
    struct ViewTypeRecord {
        int count = 0;
        std::shared_ptr<KtViewPalette> palette;
    };
    ViewTypeRecord& ViewType(int viewType) { return m_viewTypes[viewType]; }

    // ---- Auto-save ----

    // Writes the auto-save copy beside the drawing's file when the
    // AutoSaveTime minutes have passed since the last save and the drawing
    // is modified; the document keeps its own file, lock, path and modified
    // state.
    virtual void DoAutoSave();
    // The copy's name: the path with "AutoBackup." after its last "." (the
    // path itself when it has none).
    static std::string AutoSaveName(const std::string& path);
    // The time of the last new, open or save; auto-saves count from it.
    std::chrono::steady_clock::time_point LastSaveTime() const { return m_dwLastSaveTick; }
    void SetLastSaveTime(std::chrono::steady_clock::time_point when) { m_dwLastSaveTick = when; }
    // Counts the changes marked on the drawing: a recovery copy holds the
    // serial it was written at.
    uint64_t ChangeSerial() const { return m_changeSerial; }
    // Writes the drawing in the native format to path by the atomic save as
    // a recovery copy; the document keeps its file, lock, path and state.
    bool WriteRecoveryCopy(const std::string& path);
    // The drawing was reloaded from a recovery copy: it lets go of the copy
    // (no file, lock or path), is titled title and is modified.
    void BecomeRecovered(const std::string& title);
    // The filter a recovery copy is written and read with.
    static int32_t NativeFilterId();

    // Runs a command of the document (ID_FILE_SAVE_AS, ID_FILE_SEND_MAIL);
    // false for any other id.
    virtual bool OnCommand(int id);

    // ---- Mail and transmittal ----

    // Saves a copy of the drawing into a new folder of the user's runtime
    // area and mails it as an attachment through CAD_SendMail, titled by the
    // drawing; the drawing keeps its file, lock and name. False when nothing
    // was sent.
    virtual bool OnFileSendMail();
    // The mail program's arguments for an attachment.
    static std::vector<std::string> MailArguments(const std::string& attachment);
    // The transmittal plug-in for the active drawing, once it is saved.
    void OnEMailWizard();

    // ---- Reports ----

    // Shows why a read or save failed: the reason of a file exception, or
    // message 9742 for a drive that is not ready, or the default message.
    virtual void ReportSaveLoadException(const std::string& path, const std::exception* error, bool saving,
        const std::string& defaultMessage);

    // ---- Embedding in other programs' documents (no platform here) ----

    // A server item for the whole drawing (no box) or for a view of box,
    // which the scene table keeps as a hidden row of the item's name.
    virtual std::unique_ptr<KtSrvrItem> CreateTransferServerItem(const KtGeBox2d* box);
    bool LoadFromStorage() { return false; }
    bool SaveToStorage() { return false; }
    KtSrvrItem* OnGetEmbeddedItem() { return nullptr; }
    KtSrvrItem* GetEmbeddedItem() { return nullptr; }
    KtSrvrItem* OnGetLinkedItem(const char*) { return nullptr; }
    bool OnUpdateDocument() { return false; }
    void OnShowDocument(bool) {}
    void* GetMoniker(int) { return nullptr; }
    void SetRemember(int remember) { m_bRemember = remember != 0; }
    int GetRemember() const { return m_bRemember ? 1 : 0; }

    // The save routine of the application sets this while a save goes to a
    // file that must not become the document's.
    bool m_bKeepPreviousFile = false;

private:
    KtDocTemplate* m_template;
    std::unique_ptr<KtDwg> m_drawing;
    KtDwg* m_pSourceDwg = nullptr;
    uint32_t m_createFlags = 0;
    std::string m_title;
    std::string m_path;
    bool m_modified = false;
    bool m_bItemsChanged = false;
    bool m_bOpenedAsTemplate = false;
    bool m_bAutoOpenPending = false;
    bool m_bRemember = true;
    bool m_autoSaving = false;
    uint64_t m_changeSerial = 0;
    bool m_saveFailureShown = false; // the last failed save already showed its reason
    uint32_t m_nOleViewCount = 0;
    uint32_t m_nFileMode = 0;
    std::string m_strPreviousPath;
    int m_hPreviousLock = -1;
    std::vector<CMfcView*> m_views;
    bool m_closing = false;
    // The auto-save clock: the last new, open or save.
    std::chrono::steady_clock::time_point m_dwLastSaveTick = std::chrono::steady_clock::now();
    std::map<int, ViewTypeRecord> m_viewTypes;

    // The frames of the views, each once, in the order of the views.
    std::vector<KtChildFrame*> Frames() const;
    // Reads path into drawing through filter.
    bool ReadInto(KtDwg& drawing, const std::string& path, int32_t filter, std::string* error);
    // Writes the drawing to path with the atomic writer, keeping every part
    // of the document's state (the auto-save copy).
    bool WriteCopy(const std::string& path, bool native = false);
    // Asks for a name to save under; empty when cancelled.
    std::string PromptSaveName();
    void UpdateTitles();
    // Tells the user that the drawing was not saved to path.
    static std::string SaveFailedText(const std::string& path);
    void ReportSaveFailed(const std::string& path);
};

// Takes the lock on path: the file opened for reading and writing with an
// exclusive lock that does not wait. The descriptor, or -1 when the file
// cannot be opened or another program holds a lock on it.
int KtDocTakeLock(const std::string& path);
// Closes a lock descriptor (nothing for -1) and sets it to -1.
void KtDocCloseLock(int& lock);
