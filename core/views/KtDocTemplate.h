#pragma once
// The document template of drawing windows: one kind of view (a
// KtViewTemplate: view class, icon, menu, tool box, view flags), the open
// documents it made, their frames and views, and per drawing and view type
// a palette shared by the views of that type. The planner's templates
// (Kt2DDocTemplate, Kt3DDocTemplate and the multi-view template) derive
// from it. It is made from the settings' template record, which keeps the
// resource ids, the classes' names and the paths of the open documents.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/KtDocTemplateRecord.h"

class CMfcView;
class KtChildFrame;
class KtDoc;
class KtDocTemplate;
class PfMenu;
struct KtToolBarDef; // a tool box definition of the bar layer

// The class of a view window, as dynamic creation knows it: a name, its base
// class and how to make one.
struct KtViewClassInfo {
    const char* name;
    const KtViewClassInfo* base;
    CMfcView* (*create)();
    // This class is cls or derives from it.
    bool IsKindOf(const KtViewClassInfo* cls) const;
};

// The palette the views of one view type share in a drawing: colours as
// 0x00BBGGRR.
using KtViewPalette = std::vector<uint32_t>;

// What a new frame and its view are made from.
struct CCreateContext {
    KtDoc* m_pCurrentDoc = nullptr;
    KtDocTemplate* m_pNewDocTemplate = nullptr;
    const KtViewClassInfo* m_pNewViewClass = nullptr;
    KtChildFrame* m_pCurrentFrame = nullptr;
};

// The view flags of a kind and of a view window.
inline constexpr uint32_t kViewFlag3D = 0x2;
inline constexpr uint32_t kViewFlag2DSetUp = 0x4;
inline constexpr uint32_t kViewFlagView100 = 0x80;
inline constexpr uint32_t kViewFlagStarComment = 0x100;
inline constexpr uint32_t kViewFlagDestroyed = 0x400;
inline constexpr uint32_t kViewFlagNoScroll = 0x800;
// The template flag of a kind whose windows hold the 3D splitter.
inline constexpr uint32_t kTemplateFlag3dSplitter = 0x800;
inline constexpr uint32_t kViewFlagPainted = 0x1000;
inline constexpr int kNoBar = INT32_MIN;
// Type flag of a view type whose views have a palette of their own per
// drawing.
inline constexpr uint32_t kViewTypeOwnPalette = 0x1;
// The application style bit under which no view makes a palette.
inline constexpr uint32_t kAppStyleNoPalettes = 0x2000000;

// One kind of view.
class KtViewTemplate {
public:
    KtViewTemplate(const KtViewClassInfo* viewClass, int id, uint32_t templateFlags, uint32_t viewFlags,
        int icon, PfMenu* menu, int bar, const char* name, int value);

    int m_id; // the view type: indexes the drawing's view-type records and the "Document Template" table
    uint32_t m_templateFlags;
    const KtViewClassInfo* m_viewClass;
    int m_icon; // the id of the frame's small icon; 0 for none
    uint32_t m_viewFlags;
    PfMenu* m_menu;
    int m_bar; // the tool box; after ToolbarCreate the tool bar's id, or kNoBar
    int m_value;
    std::string m_name; // at most 255 characters
    bool m_bToolbarMade = false;
};

class KtDocTemplate : public KtDocTemplateRecord {
public:
    // The template with its one view type.
    KtDocTemplate(uint32_t resourceId, const KtViewClassInfo* viewClass, int viewType, uint32_t typeFlags,
        uint32_t viewFlags, int icon, PfMenu* menu, int toolbox, const char* name, int extra);
    // Every open document closes with its windows.
    ~KtDocTemplate() override;
    KtDocTemplate(const KtDocTemplate&) = delete;
    KtDocTemplate& operator=(const KtDocTemplate&) = delete;

    // ---- View types ----
    virtual KtViewTemplate* FindVWT(const KtViewClassInfo* viewClass);
    // The view type of a view's class.
    virtual KtViewTemplate* FindVWT(const CMfcView* view);
    virtual KtViewTemplate* GetCreationVWT();
    // The kind whose last window closes the document.
    virtual KtViewTemplate* MainVWT() const { return m_vwt.get(); }
    // Iteration: the position is an index, -1 at the end.
    virtual int GetFirstVWTPosition();
    // The kind at pos, then pos moves on; std::invalid_argument for -1.
    virtual KtViewTemplate* GetNextVWT(int& pos);

    // ---- Views ----
    // A frame with a view of the kind whose view flags share a bit with
    // viewFlags; null when none does or the frame cannot be made.
    virtual KtChildFrame* CreateNewView(KtDoc* doc, uint32_t viewFlags);
    virtual KtChildFrame* CreateNewView(KtDoc* doc, const KtViewClassInfo* viewClass);
    // The template's last word on a frame being made; true lets it stand.
    virtual bool OnCreateView(KtDoc*, const KtViewClassInfo*, KtChildFrame*) { return true; }
    // A view is made: its type and flags, its frame's icon, and the palette
    // its type shares in the drawing.
    virtual void OnCreateView(CMfcView* view);
    virtual void OnActivateView(CMfcView*) {}
    // A view goes: the last view of a type lets go of the type's palette.
    virtual void OnDestroyView(CMfcView* view);
    // The tool box definition of id; 0 without one.
    virtual int GetToolbox(int /*id*/, const KtToolBarDef** /*definition*/) { return 0; }
    // Makes the tool bar of a view type once.
    virtual void ToolbarCreate(KtViewTemplate* viewTemplate);

    // The menus of the template's windows, as the application supplies them
    // (a menu it does not supply leaves the template's).
    virtual void LoadTemplate();
    // A child frame of the drawing windows does its own initial update.
    virtual void InitialUpdateFrame(KtChildFrame* frame, KtDoc* doc, bool makeVisible);

    // ---- Documents ----
    // A new document with a filled drawing; null when it cannot be made.
    virtual KtDoc* CreateNewDocument();
    // Opens path as a new, untitled drawing in a window; null on failure.
    virtual KtDoc* OpenDocAsTemplate(const char* path);
    // Opens a native drawing file in a window of the main kind; null with
    // error set when it cannot be opened. A null path: a new drawing.
    virtual KtDoc* OpenDocumentFile(const char* path, bool makeVisible, std::string* error = nullptr);
    KtDoc* OpenNewDocument(bool makeVisible) { return OpenDocumentFile(nullptr, makeVisible); }
    // Closes every document, starting again from the first after each
    // close (a close may open or close others).
    virtual void CloseAllDocuments(bool ending);
    // The open document of path (its drawing then carries the
    // already-open flag); null when none has it.
    KtDoc* MatchDocType(const std::string& path);
    int GetDocCount() const { return int(m_docs.size()); }
    // The open documents of the template.
    std::vector<KtDoc*> GetDocuments() const;
    // Takes a document that OnCloseDocument closed off the list and deletes it.
    void RemoveDocument(KtDoc* doc);
    // The file type id (index 5) and name (6) of the desktop; the rest empty.
    virtual std::string GetDocString(int index);
    int UntitledCount() const { return m_untitled; }

protected:
    // The multi-view template holds its kinds itself.
    KtDocTemplate(uint32_t resourceId, const std::string& viewClassName);
    // Makes the child frame with its view of the current view class for
    // doc; null on failure.
    virtual KtChildFrame* CreateFrame(KtDoc* doc, bool makeVisible);
    // Takes a document on the list; the template owns it from now.
    KtDoc* Adopt(std::unique_ptr<KtDoc> doc, const std::string& path);
    // The view class the next frame is made with.
    const KtViewClassInfo* m_viewClassNow = nullptr;

private:
    std::unique_ptr<KtViewTemplate> m_vwt;
    std::vector<std::unique_ptr<KtDoc>> m_docs;
    int m_untitled = 0;
};

// The planner's 2D drawing template: the view and window commands of its
// menus follow the frame's panes.
class Kt2DDocTemplate : public KtDocTemplate {
public:
    using KtDocTemplate::KtDocTemplate;
    std::vector<MenuItemState> OnInitMenuPopup(
        const FrameState& frame, const std::function<bool(int)>& isDisabled, bool flag) override;
};

class Kt3DDocTemplate : public KtDocTemplate {
public:
    using KtDocTemplate::KtDocTemplate;
};

// The palette of a view type's own: one colour per row of the application's
// "Solid Color" table.
std::shared_ptr<KtViewPalette> KtMakeViewPalette();
