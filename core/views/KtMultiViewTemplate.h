#pragma once
// Kinds of drawing window and the document template that opens them: each
// kind names its view class, view flags, icon, menu, bar and name; the
// template opens windows of a chosen kind, follows which kind is active and
// closes the document with its last window of the main kind.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/KtDocTemplateRecord.h"

class CMfcView;
class KtBar;
class KtChildFrame;
class KtDoc;
class PfMenu;

// The class of a view window, as dynamic creation knows it: a name, its base
// class and how to make one.
struct KtViewClassInfo {
    const char* name;
    const KtViewClassInfo* base;
    CMfcView* (*create)();
    // This class is cls or derives from it.
    bool IsKindOf(const KtViewClassInfo* cls) const;
};

class KtMultiViewTemplate;

// What a new frame and its view are made from.
struct CCreateContext {
    KtDoc* m_pCurrentDoc = nullptr;
    KtMultiViewTemplate* m_pNewDocTemplate = nullptr;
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
inline constexpr uint32_t kViewFlagPainted = 0x1000;
inline constexpr int kNoBar = INT32_MIN;

class KtViewTemplate {
public:
    KtViewTemplate(const KtViewClassInfo* viewClass, int id, uint32_t templateFlags, uint32_t viewFlags,
        int icon, PfMenu* menu, int bar, const char* name, int value);

    int m_id;
    uint32_t m_templateFlags;
    const KtViewClassInfo* m_viewClass;
    int m_icon; // the id of the frame's small icon; 0 for none
    uint32_t m_viewFlags;
    PfMenu* m_menu;
    int m_bar;
    int m_value;
    std::string m_name; // at most 255 characters
};

class KtMultiViewTemplate : public Kt2DDocTemplateRecord {
public:
    // A template without kinds (dynamic creation).
    KtMultiViewTemplate();
    KtMultiViewTemplate(uint32_t resource, const KtViewClassInfo* view, int id, uint32_t templateFlags,
        uint32_t viewFlags, int icon, PfMenu* menu, int bar, const char* name, int value);
    ~KtMultiViewTemplate() override;

    virtual void OnActivateViewTemplate(KtViewTemplate* kind);
    virtual void OnDeactivateViewTemplate(KtViewTemplate* kind);
    virtual void AddView(const KtViewClassInfo* view, int id, uint32_t templateFlags, uint32_t viewFlags, int icon,
        PfMenu* menu, int bar, const char* name, int value);
    virtual KtViewTemplate* FindVWT(const CMfcView* view);
    virtual KtViewTemplate* FindVWT(const KtViewClassInfo* viewClass);
    virtual KtViewTemplate* GetCreationVWT() { return m_creation; }
    // Iteration in the order added: the position is the index, -1 at the end.
    virtual int GetFirstVWTPosition();
    // The kind at pos, then pos moves on; std::invalid_argument for -1.
    virtual KtViewTemplate* GetNextVWT(int& pos);
    const std::vector<std::unique_ptr<KtViewTemplate>>& Kinds() const { return m_kinds; }
    KtViewTemplate* ActiveVWT() const { return m_active; }
    KtViewTemplate* MainVWT() const { return m_main; }
    const KtViewClassInfo* ViewClass() const { return m_viewClassNow; }

    // A new window of the first kind whose flags have a bit of mask; null
    // when none matches or the frame cannot be made.
    virtual KtChildFrame* CreateNewView(KtDoc* doc, uint32_t mask);
    virtual KtChildFrame* CreateNewView(KtDoc* doc, const KtViewClassInfo* viewClass);
    // Opens a native drawing file in a window of the main kind; null with
    // error set when it cannot be opened.
    virtual KtDoc* OpenDocumentFile(const char* path, bool makeVisible, std::string* error = nullptr);
    // A new, empty drawing in a window of the main kind.
    virtual KtDoc* OpenNewDocument(bool makeVisible);

    // What the base does for every view window: the frame's icon, the view
    // template index and the view flags come from the creation kind.
    virtual void OnCreateView(CMfcView* view);
    virtual void OnActivateView(CMfcView* view);
    virtual void OnDestroyView(CMfcView* view);

    // The open documents of the template.
    std::vector<KtDoc*> GetDocuments() const;
    // Takes a document that OnCloseDocument closed off the list and deletes it.
    void RemoveDocument(KtDoc* doc);

protected:
    // The bar of the collection that goes with kind; null for none.
    static KtBar* BarOf(const KtViewTemplate* kind);
    // Makes the child frame with its view for doc with the current view
    // class; null on failure.
    virtual KtChildFrame* CreateFrame(KtDoc* doc, bool makeVisible);

private:
    std::vector<std::unique_ptr<KtViewTemplate>> m_kinds;
    KtViewTemplate* m_active = nullptr;
    KtViewTemplate* m_main = nullptr;
    KtViewTemplate* m_creation = nullptr;
    const KtViewClassInfo* m_viewClassNow = nullptr;
    std::vector<std::unique_ptr<KtDoc>> m_docs;
    int m_untitled = 0;
};
