#pragma once
// The document of one image project: the ordered components on the page, the
// page size, count and current page, and the ".vdp" project file (".vdb" for
// the automatic backup) with its thumbnail, the view's part and the
// component list. The window layer wraps it in the program's document.
//
// The component list runs back to front: drawing walks it from the head,
// hit tests from the tail. The document owns its components; RemoveComponent
// hands one to the caller.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "photo/document/CLumoraShapes.h"
#include "photo/document/CLumoraViewBase.h"

// The application preferences the document reads.
struct CLumoraDocOptions {
    bool sizeObject = false;      // "SizeObject": written pictures scaled to their rectangles
    bool orderGroundcover = true; // "OrderGroundcover": grass and mulch patterns go to the back
    bool draftMode = false;       // "DraftMode": while dragging only the selection is drawn
};

// How components are painted and how their selection marks are drawn; the
// rendering installs them. Without them nothing is painted.
struct CLumoraDrawHooks {
    void (*draw)(CLumoraComponent& component, PfGraphics& graphics, CLumoraViewBase* view) = nullptr;
    void (*drawTracker)(CLumoraComponent& component, PfGraphics& graphics, CLumoraViewBase* view,
                        int state) = nullptr;
    // The tracking rectangle and the tools' source picture over it.
    void (*drawOverlay)(PfGraphics& graphics, CLumoraViewBase* view) = nullptr;
};

// The two category names of a catalogue object, upper-cased and brought to
// their English names where the catalogue is Italian, German or Spanish.
struct CLumoraCategoryNames {
    std::string category;
    std::string subcategory;
};
CLumoraCategoryNames NormalizeCategoryNames(const std::string& category, const std::string& subcategory);

class CLumoraEngineDoc {
public:
    using ComponentList = std::vector<CLumoraComponent*>;

    static constexpr int kThumbnailWidth = 174;
    static constexpr int kThumbnailHeight = 134;
    // Thumbnail blocks of this length and above are refused.
    static constexpr std::uint32_t kThumbnailLimit = 200000;
    // Message ids of the failures of opening.
    static constexpr unsigned kIdUnrecognizedFile = 1469;
    static constexpr unsigned kIdAttemptRecovery = 1470;
    // The depth of a document's undo history.
    static constexpr int kUndoLimit = 25;

    CLumoraEngineDoc();
    virtual ~CLumoraEngineDoc();
    CLumoraEngineDoc(const CLumoraEngineDoc&) = delete;
    CLumoraEngineDoc& operator=(const CLumoraEngineDoc&) = delete;

    // Views: the document's editing view registers itself while it lives.
    void AddView(CLumoraViewBase* view);
    void RemoveView(CLumoraViewBase* view);
    virtual CLumoraViewBase* GetView() const;
    const std::vector<CLumoraViewBase*>& GetViews() const { return m_views; }

    void SetOptions(const CLumoraDocOptions& options) { m_options = options; }
    const CLumoraDocOptions& GetOptions() const { return m_options; }

    ComponentList& GetComponents() { return m_components; }
    const ComponentList& GetComponents() const { return m_components; }
    // Takes ownership; the position follows the drawing-order rules.
    void AddComponent(CLumoraComponent* component);
    void InsertComponentBefore(CLumoraComponent* component, CLumoraComponent* before);
    // At the tail (the front) whatever its kind, bound as AddComponent binds.
    void AppendComponent(CLumoraComponent* component);
    // Takes the component out without deleting it; the caller owns it then.
    bool RemoveComponent(CLumoraComponent* component);
    // The frontmost ungrouped component whose test accepts the pixel at
    // point; the view and the flag go to the test (with a view a picture is
    // hit on its outline, plain or without one on its rectangle).
    CLumoraComponent* ComponentAt(tagPOINT point, CLumoraViewBase* view = nullptr, int flag = 0) const;
    CLumoraComponent* ComponentAfter(const CLumoraComponent* component) const;
    // 1-based position of element in list, 0 when absent.
    static int ComponentIndex(const ComponentList& list, const CLumoraComponent* element);

    void UpdatePageSize();
    // Every view repaints: hint 0 the whole page, 1 the one component.
    void UpdateAllViews(int hint, const CLumoraComponent* component = nullptr);
    // Every view repaints a list: hint 2 the components, 3 they were deleted.
    void UpdateAllViews(int hint, const ComponentList& components);

    // Draws the page's components back to front: line and point-list kinds
    // after the others, then (without noMarks) the selection marks.
    void DrawComponents(PfGraphics& graphics, CLumoraViewBase* view, const tagRECT& area, bool plain, bool noMarks,
                        bool lights, bool ignored, bool selectedOnly);
    // The components that go into the backdrop textures of a 3D scene, and
    // those flattened into the background layer of a companion design, by
    // their catalogue category. Both answer the component count less those
    // left out while dragging in draft mode.
    int DrawSceneBackdrop(PfGraphics& graphics, CLumoraViewBase* view, const tagRECT& area, bool plain, bool noMarks,
                          bool lights, bool ignored);
    int DrawBackgroundLayer(PfGraphics& graphics, CLumoraViewBase* view, const tagRECT& area, bool plain,
                            bool noMarks, bool lights, bool ignored);
    static void SetDrawHooks(const CLumoraDrawHooks& hooks) { s_drawHooks = hooks; }
    static const CLumoraDrawHooks& GetDrawHooks() { return s_drawHooks; }
    bool NextPage();
    bool PrevPage();
    void SetCurrentPage(int page);

    // The project file. Writing needs the view; a failure throws the
    // archive's error. Reading stops after the thumbnail in preview mode; a
    // failed read throws, keeping what was read whole (see TakeRecovered).
    void Serialize(CLumoraArchiveWriter& ar);
    void Serialize(CLumoraArchiveReader& ar);

    // A blank project, registered with the application's undo manager
    // (a history of 25 steps that keeps the modified flag).
    bool OnNewDocument();
    // Opens the file in place of what the document held, registered with
    // the undo manager as a new project is. False after
    // message 1469 (the document as it was) or 1470 answered No (the
    // document empty); Yes keeps the components read whole.
    bool OnOpenDocument(const std::string& path);
    // Writes the file atomically: false on failure, with the old file as it
    // was and the document still modified. A successful save of the project
    // marks its undo history clean at the current depth. A backup (".vdb")
    // leaves the document modified, its history and its path as they were.
    bool OnSaveDocument(const std::string& path);
    // The automatic save: the same save, with no message handling inside.
    bool PumpWaitingMessages(const std::string& path) { return OnSaveDocument(path); }

    // The thumbnail of a project file, or null.
    static std::unique_ptr<PfBitmap> ReadThumbnail(const std::string& path);
    static void SetPreviewMode(bool on) { s_bPreviewMode = on; }
    static bool GetPreviewMode() { return s_bPreviewMode; }

    // The project's file, empty for a new project; the title is its name
    // without folder and extension ("Untitled" for a new project).
    const std::string& GetPathName() const { return m_strPathName; }
    // Names the project's file without opening or saving anything.
    void SetPathName(const std::string& path) { m_strPathName = path; }
    std::string GetTitle() const;

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    void DeleteContents();

    // Image components opened without their picture (kept on the page).
    int GetMissingPictureCount() const { return m_nMissingPictures; }

    std::int32_t m_nPageCount = 1;
    std::int32_t m_nCurrentPage = 1;
    std::int32_t m_nGridSize = 10;
    float m_fVersion = kLumoraVersionCurrent;
    std::int32_t m_nThumbnailBytes = 0;
    tagSIZE m_sizePage{0, 0};
    std::int32_t m_nReserved = static_cast<std::int32_t>(PfRgb(255, 255, 255));

    static bool s_bPreviewMode;
    static std::unique_ptr<PfBitmap> s_pPreviewPicture;
    static int s_nLastGreenhouseId;
    static CLumoraDrawHooks s_drawHooks;

private:
    void Bind(CLumoraComponent* component);
    void RegisterUndo();
    int DrawLayer(PfGraphics& graphics, CLumoraViewBase* view, const tagRECT& area, bool plain, bool noMarks,
                  bool lights, bool backdrop);
    void ReadComponentList(CLumoraArchiveReader& ar, std::vector<std::unique_ptr<CLumoraComponent>>& into);
    void TakeComponents(std::vector<std::unique_ptr<CLumoraComponent>>& read);
    void CleanAfterOpen();
    std::vector<std::uint8_t> WriteProject();

    ComponentList m_components;
    std::vector<CLumoraViewBase*> m_views;
    CLumoraDocOptions m_options;
    bool m_bModified = false;
    std::string m_strPathName;
    int m_nMissingPictures = 0;
    // What a failed read got through whole.
    std::vector<std::unique_ptr<CLumoraComponent>> m_recovered;
    std::int32_t m_nRecoveredReserved = 0;
    bool m_bRecoveredReserved = false;
};
