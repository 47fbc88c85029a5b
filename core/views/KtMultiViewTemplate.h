#pragma once
// Kinds of drawing window and the document template that opens them: each
// kind names its view class, view flags, icon, menu, bar and name; the
// template opens windows of a chosen kind, follows which kind is active and
// closes the document with its last window of the main kind.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/views/KtDocTemplate.h"

class KtMultiViewTemplate : public KtDocTemplate {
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
    KtViewTemplate* FindVWT(const CMfcView* view) override;
    KtViewTemplate* FindVWT(const KtViewClassInfo* viewClass) override;
    KtViewTemplate* GetCreationVWT() override { return m_creation; }
    // Iteration in the order added: the position is the index, -1 at the end.
    int GetFirstVWTPosition() override;
    // The kind at pos, then pos moves on; std::invalid_argument for -1.
    KtViewTemplate* GetNextVWT(int& pos) override;
    const std::vector<std::unique_ptr<KtViewTemplate>>& Kinds() const { return m_kinds; }
    KtViewTemplate* ActiveVWT() const { return m_active; }
    KtViewTemplate* MainVWT() const override { return m_main; }
    const KtViewClassInfo* ViewClass() const { return m_viewClassNow; }

    // A new window of the first kind whose flags have a bit of mask; null
    // when none matches or the frame cannot be made.
    KtChildFrame* CreateNewView(KtDoc* doc, uint32_t mask) override;
    KtChildFrame* CreateNewView(KtDoc* doc, const KtViewClassInfo* viewClass) override;
    // Opens a native drawing file in a window of the main kind; null with
    // error set when it cannot be opened.
    KtDoc* OpenDocumentFile(const char* path, bool makeVisible, std::string* error = nullptr) override;

    // What the base does for every view window (its type's palette), then
    // the view template index and the view flags of the creation kind.
    using KtDocTemplate::OnCreateView;
    void OnCreateView(CMfcView* view) override;
    void OnActivateView(CMfcView* view) override;
    void OnDestroyView(CMfcView* view) override;
    // The view and window commands follow the frame's panes, as in every
    // template of 2D drawings.
    std::vector<MenuItemState> OnInitMenuPopup(
        const FrameState& frame, const std::function<bool(int)>& isDisabled, bool flag) override;

private:
    std::vector<std::unique_ptr<KtViewTemplate>> m_kinds;
    KtViewTemplate* m_active = nullptr;
    KtViewTemplate* m_main = nullptr;
    KtViewTemplate* m_creation = nullptr;
};
