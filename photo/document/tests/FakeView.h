#pragma once
// A view for document tests: it records what the document and the actions
// ask of it (repaints, selection, focus) and writes an empty view body.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "photo/document/CLumoraEngineDoc.h"

class FakeView : public CLumoraViewBase {
public:
    explicit FakeView(CLumoraEngineDoc* document) : m_pDocument(document)
    {
        if (document)
            document->AddView(this);
    }
    ~FakeView() override
    {
        if (m_pDocument)
            m_pDocument->RemoveView(this);
    }
    FakeView(const FakeView&) = delete;
    FakeView& operator=(const FakeView&) = delete;

    void Serialize(CLumoraArchiveWriter&) const override {}
    void Serialize(CLumoraArchiveReader&) override {}
    std::unique_ptr<PfBitmap> RenderPage(int, tagPOINT, tagPOINT, bool, bool) override { return nullptr; }
    int GetLightingMode() const override { return 0; }
    void RemoveFromSelection(CLumoraComponent* component) override { std::erase(selection, component); }
    int IsSelected(const CLumoraComponent* component) const override
    {
        return std::find(selection.begin(), selection.end(), component) != selection.end() ? 1 : 0;
    }
    void OnUpdate(int hint, const CLumoraComponent*) override { hints.push_back(hint); }
    void OnUpdateComponents(int hint, const std::vector<CLumoraComponent*>&) override { hints.push_back(hint); }
    CLumoraEngineDoc* GetUndoDocument() const override { return m_pDocument; }
    void Select(CLumoraComponent* component, bool add) override
    {
        if (!add)
            selection.clear();
        // As the editing view: nothing more for none, a selected one or a member of a group.
        if (!component || component->m_pGroup || IsSelected(component))
            return;
        selection.push_back(component);
    }
    void InvalidateComponent(const CLumoraComponent* component) override { invalidated.push_back(component->m_rect); }
    void TakeFocus() override { ++focus; }
    // The clipboard: each read gives fresh copies made by the test's maker.
    std::vector<CLumoraComponent*> ReadClipboardComponents() override
    {
        return clipboard ? clipboard() : std::vector<CLumoraComponent*>{};
    }
    int GetPasteCount() const override { return pasteCount; }
    void SetPasteCount(int count) override { pasteCount = count; }
    tagSIZE GetBackgroundSize() const override { return tagSIZE{640, 480}; }
    void SetPageSize(tagSIZE) override {}
    bool IsProjectTimerShown() const override { return false; }
    void SetProjectTimerTitle(const std::string&) override {}
    const PfBitmap* CachedPicture(int, int) override { return nullptr; }
    // The shared picture cache: it takes every picture offered while on.
    bool KeepsSharedPictures() const override { return sharedPictures; }
    int GetCurrentPictureIndex() const override { return currentPictureIndex; }
    bool OfferCachedPicture(int objectId, int pictureIndex, const PfBitmap&) override
    {
        offered.push_back({objectId, pictureIndex});
        return sharedPictures;
    }
    std::string PictureFile(int, int) override { return std::string(); }

    std::vector<CLumoraComponent*> selection;
    std::vector<int> hints;
    std::vector<tagRECT> invalidated;
    int focus = 0;
    std::function<std::vector<CLumoraComponent*>()> clipboard;
    int pasteCount = 0;
    bool sharedPictures = false;
    int currentPictureIndex = 0;
    std::vector<std::pair<int, int>> offered; // object id, picture index

private:
    CLumoraEngineDoc* m_pDocument;
};
