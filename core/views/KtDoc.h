#pragma once
// The drawing document as the frames and views need it until the document
// layer brings its own: one drawing, its title and path, the modified and
// read-only states, the view windows that show it and the template that
// made it. The template keeps the list of open documents.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

class CMfcView;
class KtChildFrame;
class KtDwg;
class KtMultiViewTemplate;

class KtDoc {
public:
    explicit KtDoc(KtMultiViewTemplate* docTemplate);
    virtual ~KtDoc();
    KtDoc(const KtDoc&) = delete;
    KtDoc& operator=(const KtDoc&) = delete;

    // A new, empty drawing titled by the template ("Untitled" and its
    // number); false when the drawing cannot be made.
    virtual bool OnNewDocument();
    // Reads the native file at path into a new drawing; false with error set
    // to the reason when the file cannot be read (the document stays empty).
    virtual bool OnOpenDocument(const std::string& path, std::string* error = nullptr);

    KtDwg* GetDwg() const { return m_drawing.get(); }
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(std::string title);
    const std::string& GetPathName() const { return m_path; }
    bool IsModified() const;
    void SetModifiedFlag(bool modified);
    // The drawing's file is read-only.
    bool IsReadOnly() const;
    KtMultiViewTemplate* GetDocTemplate() const { return m_template; }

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
    // Asks whether a modified drawing is saved first; false when the user
    // cancels or the save fails.
    virtual bool SaveModified();
    // Writes the drawing to path (the old file is replaced only by a
    // complete new one); false with a message when it cannot be written.
    virtual bool DoSave(const std::string& path);
    // Writes the auto-save copy beside the drawing's file when the
    // AutoSaveTime minutes have passed since the last save and the drawing
    // is modified; the document keeps its own file, path and modified state.
    virtual void DoAutoSave();
    // The copy's name: the path with "AutoBackup." after its last "." (the
    // path itself when it has none).
    static std::string AutoSaveName(const std::string& path);
    // The time of the last save (or of the open); auto-saves count from it.
    std::chrono::steady_clock::time_point LastSaveTime() const { return m_lastSave; }
    void SetLastSaveTime(std::chrono::steady_clock::time_point when) { m_lastSave = when; }
    // Closes every frame that shows the document and deletes it.
    virtual void OnCloseDocument();

private:
    KtMultiViewTemplate* m_template;
    std::unique_ptr<KtDwg> m_drawing;
    std::string m_title;
    std::string m_path;
    bool m_modified = false;
    std::vector<CMfcView*> m_views;
    bool m_closing = false;
    std::chrono::steady_clock::time_point m_lastSave = std::chrono::steady_clock::now();

    // The frames of the views, each once, in the order of the views.
    std::vector<KtChildFrame*> Frames() const;
    // Writes the whole drawing to path in one step; false when it could not.
    bool WriteDrawing(const std::string& path);
};
