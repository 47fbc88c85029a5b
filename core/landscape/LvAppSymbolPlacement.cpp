// What symbol placement asks of the landscape application: the planner
// layer that the library of a catalogue object puts its symbols on, as a
// layer handle of the drawing the entities are placed in.
#include "core/landscape/LvApp.h"

#include "core/landscape/LvDwg.h"
#include "core/landscape/LvLayers.h"
#include "core/symbols/KtCmd_Symbol.h"
#include "core/symbols/LvLibrarian.h"

class LvApp::SymbolPlacementLink : public KtSymbolPlacementLink {
public:
    explicit SymbolPlacementLink(LvApp& app) : m_app(app), m_before(KtSetSymbolPlacementLink(this)) {}
    ~SymbolPlacementLink() override
    {
        // Another link installed after this one stays installed.
        if (KtSymbolPlacementLink* held = KtSetSymbolPlacementLink(m_before); held != this)
            KtSetSymbolPlacementLink(held);
    }

    int32_t CatalogueLayer(KtDwg& drawing, int objectId) override
    {
        auto* planner = dynamic_cast<LvDwg*>(&drawing);
        LvLayers* layers = planner ? planner->Layers() : nullptr;
        const LvLibrarian* librarian = m_app.Librarian();
        if (!layers || !librarian || objectId == -1)
            return -1;
        int library = -1;
        librarian->FindObjectID(objectId, &library);
        if (library < 0 || library >= librarian->GetLibraryCount(LvLibrarian::eWithAll))
            return -1;
        return layers->Handle(librarian->LAYER(library, objectId));
    }

private:
    LvApp& m_app;
    KtSymbolPlacementLink* m_before;
};

void LvApp::SymbolPlacementLinkRemover::operator()(SymbolPlacementLink* link) const { delete link; }

LvApp::SymbolPlacementLink* LvApp::InstallSymbolPlacementLink() { return new SymbolPlacementLink(*this); }
