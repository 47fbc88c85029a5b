/*
 * Walks the drawing's main list and gathers the inserts, plant groups and typed polys whose object
 * id is -1, the mark of a missing link to the catalogue. Fill does the gathering, and its answer
 * steers the dialog: when it finds nothing, DoModal and OnInitDialog finish with OK. The window's
 * lists are only copies of the two vectors, drawn by ShowLists after a fill.
 */
#include "core/landscape/LvDlg_GreenhouseSave.h"

#include "base/lexifile/Lexifile.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/landscape/LvDlgLayoutCalls.h"
#include "core/landscape/LvDwg.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvLayers.h"
#include "core/landscape/LvPoly.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblLayer.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// A text of the string library with its one "%s" replaced by value (the
// value is never read as a format).
std::string WithName(unsigned id, const std::string& value)
{
    std::string text = Kt_LoadString(nullptr, id);
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

} // namespace

LvDlg_GreenhouseSave::LvDlg_GreenhouseSave(LvDwg& drawing, int dialogId, PfWindow* parent)
    : KtDlg(dialogId, parent), m_drawing(drawing)
{
    SetCommandHook(kIgnoreAnnotation, [this](int) {
        PfWindow* window = GetWindow();
        PfWindow* box = window ? PfGetUi().GetDlgItem(window, kIgnoreAnnotation) : nullptr;
        // With a window the box itself holds the new state; without one the stored setting is
        // flipped, which is what a click would do.
        SetIgnoreAnnotation(box ? PfGetUi().GetCheck(box) : !IgnoreAnnotation());
        return true;
    });
}

bool LvDlg_GreenhouseSave::IgnoreAnnotation() const
{
    return KtIni::GetBoolean(kIgnoreAnnotationEntities) != 0;
}

void LvDlg_GreenhouseSave::SetIgnoreAnnotation(bool ignore)
{
    // Stored before the fill, as Fill reads the setting back and is not given the value.
    KtIni::SetBoolean(kIgnoreAnnotationEntities, ignore ? 1 : 0, true);
    Fill();
    ShowLists();
}

bool LvDlg_GreenhouseSave::Fill()
{
    m_symbols.clear();
    m_polys.clear();
    const bool ignore = IgnoreAnnotation();
    KtDbList* list = m_drawing.GetListMain();
    if (!list)
        return false;
    auto* layerTable = dynamic_cast<KtTbl_LAYER*>(m_drawing.GetLayerPtr());
    const LvLayers& layers = *m_drawing.Layers();
    LvFields& fields = *m_drawing.Fields();
    for (KtDbEntity* entity : *list) {
        // Entities on masked layers are not listed; without a layer table of this kind the test is
        // left out.
        if (layerTable && layerTable->IsLayerMasked(entity->Layer()))
            continue;
        if (ignore && layers.IsOnLayer(entity, LvLayers::kAnnotation))
            continue;
        if (layers.IsLayerInternal(entity->Layer(), ignore))
            continue;
        if (entity->Type() == KtDbInsert::kType) {
            auto* insert = static_cast<KtDbInsert*>(entity);
            if (insert->ObjectID() == -1)
                m_symbols.push_back(insert->Name());
            // Linked or not, an insert is finished here and does not reach the poly test below.
            continue;
        }
        if (entity->Type() == KtDbGroup::kType) {
            auto* group = static_cast<KtDbGroup*>(entity);
            // IsGroupCluster gives one insert for the whole group, so a cluster of 12 unlinked
            // plants makes one entry.
            if (KtDbInsert* cluster = m_drawing.IsGroupCluster(group)) {
                if (cluster->ObjectID() == -1)
                    m_symbols.push_back(WithName(kIdsClusterOf, cluster->Name()));
            } else if (KtDbInsert* fill = m_drawing.IsGroupSymbolFill(group)) {
                if (fill->ObjectID() == -1)
                    m_symbols.push_back(fill->Name());
            }
            // A group that is neither cluster nor symbol fill adds nothing, and its members are
            // not searched.
            continue;
        }
        LvPoly poly(entity);
        std::string type;
        // The order of the tests matters: Value is asked only for a valid poly, and it supplies
        // the type text that the entry then names.
        if (poly.IsValid() && fields.Value(entity, LvFields::kLandscapePolyType, &type) && poly.ObjectID() == -1)
            m_polys.push_back(WithName(kIdsHasNoTypeSpecified, type));
    }
    return !m_symbols.empty() || !m_polys.empty();
}

int LvDlg_GreenhouseSave::DoModal()
{
    // With nothing to tell the dialog closes with OK at once: it is not shown.
    m_closedAtOnce = !Fill();
    if (m_closedAtOnce)
        return kDlgIdOk;
    return KtDlg::DoModal();
}

bool LvDlg_GreenhouseSave::CreateControls(PfWindow* window)
{
    // One class serves both dialogs; the id given to the constructor picks the layout.
    return LvGreenhouseSaveLayout(window, GetDialogId() == kIdUnlinked);
}

bool LvDlg_GreenhouseSave::OnInitDialog()
{
    KtDlg::OnInitDialog();
    if (PfWindow* box = PfGetUi().GetDlgItem(GetWindow(), kIgnoreAnnotation))
        PfGetUi().SetCheck(box, IgnoreAnnotation());
    // The same test as in DoModal, for a window set up without passing through it.
    if (!Fill()) {
        m_closedAtOnce = true;
        OnOK();
        return true;
    }
    ShowLists();
    return true;
}

void LvDlg_GreenhouseSave::ShowLists()
{
    PfWindow* window = GetWindow();
    if (!window)
        return;
    PfUi& ui = PfGetUi();
    auto show = [&](int id, const std::vector<std::string>& entries) {
        if (PfWindow* list = ui.GetDlgItem(window, id)) {
            ui.ClearList(list);
            for (const std::string& entry : entries)
                ui.AddListEntry(list, entry);
        }
    };
    show(kSymbolList, m_symbols);
    show(kPolyList, m_polys);
}
