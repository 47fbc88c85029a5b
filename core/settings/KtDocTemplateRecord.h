#pragma once
// The drawing core's document templates and the shell registration data, as
// plain records: the window layer makes its document/view templates from
// them and runs the menu states they compute.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The resource id meaning "no resource" for the optional ids of a template.
inline constexpr uint32_t kNoResource = 0x80000000u;

class KtDoc; // the drawing document of the document layer

class KtDocTemplateRecord {
public:
    KtDocTemplateRecord(uint32_t resourceId, std::string documentClass, std::string frameClass, std::string viewClass)
        : m_resourceId(resourceId), m_documentClass(std::move(documentClass)), m_frameClass(std::move(frameClass)),
          m_viewClass(std::move(viewClass))
    {
    }
    virtual ~KtDocTemplateRecord() = default;

    uint32_t ResourceId() const { return m_resourceId; }
    const std::string& DocumentClass() const { return m_documentClass; }
    const std::string& FrameClass() const { return m_frameClass; }
    const std::string& ViewClass() const { return m_viewClass; }
    // Views beyond the first; none by default.
    const std::vector<std::string>& ExtraViews() const { return m_extraViews; }
    uint32_t MenuResourceId() const { return m_menuResourceId; }
    // The extension of the template's documents as the desktop knows them
    // (".vdn"); empty when the template registers none.
    const std::string& FilterExtension() const { return m_filterExtension; }
    void SetFilterExtension(std::string extension) { m_filterExtension = std::move(extension); }
    uint32_t AcceleratorResourceId() const { return m_acceleratorResourceId; }

    // OLE server information: the embedding and in-place resources and the
    // in-place frame class.
    void SetServerInfo(uint32_t embeddingResource, uint32_t inPlaceResource, std::string inPlaceFrameClass);
    bool HasServerInfo() const { return m_embeddingResource != kNoResource; }
    uint32_t EmbeddingResource() const { return m_embeddingResource; }
    uint32_t InPlaceResource() const { return m_inPlaceResource; }
    const std::string& InPlaceFrameClass() const { return m_inPlaceFrameClass; }

    // The state of one menu item after OnInitMenuPopup.
    struct MenuItemState {
        int id;
        bool enabled;
    };
    // What the child frame tells about itself.
    struct FrameState {
        bool minimised = false;
        int paneRows = 1;
        int paneColumns = 1;
    };
    // The base template leaves the menu as it is.
    virtual std::vector<MenuItemState> OnInitMenuPopup(const FrameState&, const std::function<bool(int)>&, bool)
    {
        return {};
    }

    // The template's open documents by the path each was opened or saved
    // under (empty for a new one). The document layer keeps this list.
    struct OpenDocument {
        KtDoc* document;
        std::string path;
    };
    void AddDocument(KtDoc* document, std::string path);
    void RemoveDocument(KtDoc* document);
    void SetDocumentPath(KtDoc* document, std::string path);
    const std::vector<OpenDocument>& Documents() const { return m_documents; }

private:
    std::vector<OpenDocument> m_documents;
    uint32_t m_resourceId;
    std::string m_documentClass, m_frameClass, m_viewClass;
    std::vector<std::string> m_extraViews;
    uint32_t m_menuResourceId = kNoResource;
    uint32_t m_acceleratorResourceId = kNoResource;
    uint32_t m_embeddingResource = kNoResource;
    uint32_t m_inPlaceResource = kNoResource;
    std::string m_inPlaceFrameClass;
    std::string m_filterExtension;
};

class Kt2DDocTemplateRecord : public KtDocTemplateRecord {
public:
    using KtDocTemplateRecord::KtDocTemplateRecord;
    // With flag set: the view and window commands 328, 319, 334, 329, 339 and
    // 317 are greyed in a minimised frame or when isDisabled(id) says so;
    // in a frame of more than two panes 339 is greyed, of fewer than two 317.
    std::vector<MenuItemState> OnInitMenuPopup(
        const FrameState& frame, const std::function<bool(int)>& isDisabled, bool flag) override;
    // The states OnInitMenuPopup answers, for every template of 2D drawings.
    static std::vector<MenuItemState> MenuStates(
        const FrameState& frame, const std::function<bool(int)>& isDisabled, bool flag);
};

class Kt3DDocTemplateRecord : public KtDocTemplateRecord {
public:
    using KtDocTemplateRecord::KtDocTemplateRecord;
};

// What InitTemplates sets up: the core's one template, with OLE server
// information unless the application style has bit 0x20, connected to the
// application's server under classId unless that is the null class id.
struct KtTemplateSetup {
    std::vector<std::unique_ptr<KtDocTemplateRecord>> templates;
    bool connectServer = false;
    std::string serverClassId;
    bool multipleInstances = true;
};
KtTemplateSetup KtInitTemplates(uint32_t appStyle, const std::string& classId);

// The first extension of a filter's pattern list ("*.VDN;*.VDX" gives
// ".VDN"): the list cut at the first ";", without the pattern's "*".
std::string KtFilterFirstExtension(const std::string& patterns);
// The extension of document templates made from a filter's pattern list: its
// first extension with the last character replaced by "t" ("T" when upper
// case): "*.VDN" gives ".VDT".
std::string KtTemplateExtensionOf(const std::string& patterns);

// The six texts of the shell registration: class id, program file, the
// library holding the icons, type id, version-independent type id, type name.
std::vector<std::string> KtGetRegistryValues(const std::string& classId, const std::string& programFile,
    const std::string& typeId, const std::string& typeName);
// The key/value pairs registered below the classes root, %1 to %6 replaced.
std::vector<std::pair<std::string, std::string>> KtRegistryEntries(const std::vector<std::string>& values);
// Writes the entries as default values below "Software\Classes" of the
// user's settings; false when a value could not be written.
bool KtUpdateRegistry(const std::vector<std::string>& values);
