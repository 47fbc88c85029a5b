/*
 * Runs a drawing as the hub between its tables, entity lists, views and the surrounding program.
 * Create builds the tables, then the entities, then copies what a parent drawing hands down, and
 * the destructor clears the entity lists before the tables that hold them. Tables are reached by
 * id through the active KtTables and may be absent, so the accessors can return null. Views and
 * program-wide services are reached through KtDwgGetHost. Most of the other methods work on shared
 * state: the variables behind m_var, the current symbol, the UCS with its history, and the file
 * info that Open and Save leave for IsReadOnly and PostProcess.
 */
#include "core/document/KtDwg.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/document/KtDwgEntityHost.h"
#include "core/document/KtDwgRenderTables.h"
#include "core/document/KtFilterHost.h"
#include "core/document/KtDwgHost.h"
#include "core/document/KtUndo.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntitiesHost.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/render/KtLight.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtFilterObject.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDefaults.h"
#include "core/tables/KtTblEntList.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTblSort.h"
#include "core/tables/KtTblSymbol.h"
#include "core/tables/KtTblText.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtGet.h"
#include "core/util/KtGrammar.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Grey with 100 in each channel. InitLightTable gives it to the six point lights as well as to the
// head lamp.
constexpr uint32_t kHeadLampColor = 0x646464;
constexpr uint32_t kAmbientColor = 0x4B4B4B;
constexpr uint32_t kLightWhite = 0xFFFFFF;
// Offset along each axis a light is moved on. The lights at (±500, ±500, 0) are therefore about
// 707 units from the origin, the two on the z axis exactly 500.
constexpr double kPointLightDistance = 500.0;

// The modifier bits of the current symbol's placement modes.
constexpr uint32_t kModifierMode1 = 0x80000000u;
constexpr uint32_t kModifierMode2 = 0x40000000u;

// Characters of one field value.
constexpr int kMaxFieldText = 255;

// Asks the application, not the drawing. Without an application command object the answer is 2D.
bool ThreeD()
{
    KtAppCommands* app = KtGetAppCommands();
    return app && app->Is3D();
}

// x down and up to multiples of step.
double SnapDown(double x, double step)
{
    // With step 5, 12 becomes 10 and -12 becomes -15. A step of zero or less leaves x as it is,
    // which also avoids the division by zero.
    return step > 0 ? std::floor(x / step) * step : x;
}

double SnapUp(double x, double step)
{
    // With step 5, 12 becomes 15 and -12 becomes -10, so together with SnapDown a range only ever
    // widens.
    return step > 0 ? std::ceil(x / step) * step : x;
}

std::string LoadText(unsigned id)
{
    // Starts empty, so a load that writes nothing yields an empty string rather than stray memory.
    char text[256] = "";
    CAD_MsgLoadString(nullptr, id, text, sizeof text);
    return text;
}

} // namespace

KtDwg::KtDwg(KtDwg* parent, uint32_t flags) : m_var(&Variables()), m_parent(parent), m_flags(flags)
{
    // kNoFilter marks a drawing that has no file behind it yet; PostProcess leaves such a drawing
    // alone.
    m_fileInfo.filter = kNoFilter;
}

std::unique_ptr<KtDwg> KtDwg::CreateObject()
{
    // The new drawing has no parent and no flags, and still needs Create before it has tables or
    // entities.
    return std::make_unique<KtDwg>(nullptr, 0);
}

KtDwg::~KtDwg()
{
    // Set before anything is taken apart, so that code reached from the steps below can tell that
    // the drawing is going away.
    m_flags |= kDwgDestroying;
    UndoClear();
    // Create sets this only after it has reported DrawingOpened, so each opening is matched by one
    // closing. Children and drawings that were never created report neither.
    if (m_counted) {
        KtDwgGetHost().DrawingClosed();
        KtDwgGetHost().ClearStatusPanes();
    }
    // The entity lists go first, with the entities they hold, while the
    // walkers and the entity-set object are still there; then the tables.
    if (KtTbl_ENTLIST* lists = GetEntListPtr()) {
        // Clears the contents of each list but leaves the rows; the list table itself goes with
        // the other slots further down.
        for (int row = 0; row < lists->GetCount(); ++row)
            if (KtDbList* list = lists->GetList(row))
                list->Clear();
    }
    m_add = AddContext();
    m_addStack.clear();
    if (m_flags & kDwgHas3D)
        Destroy3D();
    for (int slot = 0; slot < kTableSlots; ++slot)
        SetTableInSlot(slot, nullptr);
    m_entities.reset();
    m_host.reset();
}

void KtDwg::Destroy3D()
{
    // Only flags are cleared here, bit 0x8000 along with kDwgHas3D; no object is released.
    m_flags &= ~(kDwgHas3D | 0x8000u);
}

KtDbDrawing* KtDwg::EntityHost()
{
    // Built on first use and the same object from then on. DeleteSymbol reads m_host directly
    // without building it, so it depends on Create having called this.
    if (!m_host)
        m_host = std::make_unique<KtDwgEntityHost>(*this);
    return m_host.get();
}

KtViewDrawing* KtDwg::ViewHost()
{
    // Built on first use like the entity host, but Create does not ask for it, so a drawing that
    // is never viewed does without.
    if (!m_viewHost)
        m_viewHost = std::make_unique<KtDwgRenderTables>(*this);
    return m_viewHost.get();
}

// ---- Creation ----------------------------------------------------------------------

bool KtDwg::Create()
{
    EntityHost(); // the walkers exist with the drawing
    // The selection has to exist before InitEntities, which looks for an entity host in it. A
    // child drawing gets no selection sets.
    if (!(m_flags & kDwgChild))
        InitSelection();
    InitTables();
    InitEntities();
    m_fileInfo = KtDwgFileInfo();
    m_fileInfo.filter = kNoFilter;
    // Comes after InitTables because it writes into this drawing's own palette and sets its
    // current layer.
    TakeParentParts();
    // A child is invisible to the program: it is not counted as open and gets no 3D part.
    if (!(m_flags & kDwgChild)) {
        KtDwgGetHost().DrawingOpened();
        m_counted = true;
        Create3D();
    }
    return true;
}

void KtDwg::InitSelection()
{
    // Without an installed factory m_selectionSets stays null, and ClearSelection then does
    // nothing.
    if (KtDwgSelectionFactory make = KtDwgGetSelectionFactory())
        m_selectionSets = make(*this);
}

void KtDwg::ClearSelection()
{
    if (m_selectionSets)
        m_selectionSets->UserClear(true, true);
}

int KtDwg::InitTables()
{
    KtTables* tables = KtTables::Active();
    if (!tables)
        return 0;
    // Only tables flagged as per drawing are made here; the others are shared and are looked up
    // with a null drawing, as GetAngleFactor does.
    for (int id = 0; id < tables->GetCount(); ++id) {
        if (!(tables->GetTableFlags(id) & kTblPerDrawing))
            continue;
        // The program may supply its own object for a table; the stock one is made only when it
        // declines.
        KtTbl* table = KtDwgGetHost().GetTableObject(id);
        if (!table)
            table = KtTablesGetTableObject(id);
        // A table that Create refuses is still owned here and has to be deleted. Deleting null
        // does nothing, so a table that could not be made takes the same branch. The tables
        // created before the failure stay in place, and none of the default contents below are
        // filled in.
        if (!table || !tables->Create(id, table, this)) {
            delete table;
            return 0;
        }
    }
    // The default contents start here, after the loop, when every per-drawing table exists.
    if (auto* palette = dynamic_cast<KtTbl_PALETTE*>(GetPalettePtr()))
        palette->LoadDefaultPalette();
    InitVariables(nullptr);
    // A new drawing has the single current layer "1", no fields and the
    // stock pen as its default pen.
    if (auto* layers = dynamic_cast<KtTbl_LAYER*>(GetLayerPtr()))
        layers->ResetContents();
    // The stock pens go in before DefaultPen is asked for, since the default is one of the table's
    // own pens.
    if (auto* pens = dynamic_cast<KtTbl_PEN*>(GetPenPtr())) {
        pens->InitStock();
        SetDefaultPen(pens->DefaultPen());
    }
    if (KtTbl_ENTLIST* lists = GetEntListPtr())
        lists->Init();
    InitLightTable();
    if (KtTbl* ucs = GetUCSPtr())
        CAD_TblInitUCS(ucs);
    return 1;
}

int KtDwg::InitVariables(const char* paperName)
{
    Variables().SetToDefaults(*this, m_flags, paperName);
    return 1;
}

int KtDwg::InitEntities()
{
    // The program supplies the object for the entity operations; without one the walkers are not
    // reset and the method reports 0.
    m_entities = KtDwgGetHost().GetEntitiesObject(*this);
    if (!m_entities)
        return 0;
    // The selection answers the entity operations' questions about it,
    // unless the program gave them a host of its own.
    if (m_selectionSets && &m_entities->Host() == &KtDefaultEntitiesHost())
        if (KtDbEntitiesHost* host = m_selectionSets->EntitiesHost())
            m_entities->SetHost(host);
    // The cast holds because EntityHost never creates anything but a KtDwgEntityHost.
    static_cast<KtDwgEntityHost*>(EntityHost())->ResetWalkers();
    return 1;
}

void KtDwg::InitLightTable()
{
    KtTbl_LIGHT* lights = GetLightPtr();
    if (!lights)
        return;
    // Makes every light white at first; the callers replace that colour with SetColor. Only the
    // position and the flags differ from one light to the next.
    auto point = [](const AcGePoint3d& at, uint32_t flags) {
        return std::make_unique<KtLight_Point>(at, kLightWhite, kLightSameColor, kLightSameColor, 1.0f, 0.0f, 0.0f,
            flags);
    };
    // The lights are added in a fixed order: head lamp, ambient, then the points 1 to 6.
    auto head = point(AcGePoint3d(0, 0, 0), 1);
    head->SetColor(kHeadLampColor);
    lights->AddLight(LoadText(kIdsHeadLamp).c_str(), std::move(head));
    auto ambient = std::make_unique<KtLight_Ambient>(0, 0);
    ambient->SetColor(kAmbientColor);
    lights->AddLight(LoadText(kIdsAmbient).c_str(), std::move(ambient));
    const double d = kPointLightDistance;
    // Four lights on the corners of a square in the plane z = 0, then one above and one below the
    // origin.
    const AcGePoint3d at[6] = {{d, d, 0}, {d, -d, 0}, {-d, d, 0}, {-d, -d, 0}, {0, 0, d}, {0, 0, -d}};
    char format[64] = "";
    CAD_MsgLoadString(nullptr, kIdsPoint, format, sizeof format);
    for (unsigned i = 0; i < 6; ++i) {
        auto light = point(at[i], 0);
        light->m_state = 0;
        light->SetColor(kHeadLampColor);
        // The text is a format of the string library; one taking anything
        // but its one number is not used as a format.
        char name[96];
        // Written first as a fallback; it stays when the loaded text cannot be used as a format.
        std::snprintf(name, sizeof name, "Point %u", i + 1);
        // The text passes only if its first percent sign begins "%u" and no other follows. "Light
        // %u" gives "Light 3" for i = 2, while "%s %u", "%u %u" and a text without any number all
        // keep the fallback name.
        const char* number = std::strstr(format, "%u");
        if (number && !std::strchr(number + 2, '%') && std::strchr(format, '%') == number)
            std::snprintf(name, sizeof name, format, i + 1);
        lights->AddLight(name, std::move(light));
    }
}

void KtDwg::TakeParentParts()
{
    if (!m_parent)
        return;
    // The palette is copied row by row, so later changes in either drawing do not reach the other.
    // The own rows are cleared first, or the parent's would be appended to them.
    if (m_flags & kDwgParentPalette) {
        KtTbl* mine = GetPalettePtr();
        KtTbl* theirs = m_parent->GetPalettePtr();
        if (mine && theirs) {
            mine->Clear();
            for (int row = 0; row < theirs->GetCount(); ++row) {
                // Stays 0 when the row delivers no data, so the copy never carries an undefined
                // colour.
                uint32_t rgb = 0;
                theirs->GetRowData(row, &rgb, sizeof rgb);
                const std::string name = theirs->GetRowName(row);
                mine->AddRow(new KtRow(name.c_str(), name.c_str(), &rgb, sizeof rgb));
            }
        }
    }
    // Fields, pens and layers come with their tables.
    if (m_flags & kDwgParentLayers)
        SetCurrentLayer(Hv::kidNotInTable);
}

bool KtDwg::IsEmpty()
{
    // Looks at list 0 alone: entities in the static list do not make a drawing count as filled. A
    // drawing without lists is empty too.
    KtDbList* main = GetListMain();
    return !main || main->IsEmpty();
}

void KtDwg::InvalidateRulers()
{
    if (!KtIni::GetBool(kDisplayRulers))
        return;
    ForEachView([](KtDwgView& view) { view.InvalidateRuler(); });
}

// ---- Files -----------------------------------------------------------------------

namespace {

// The drawing as the document workers drive it.
class DocDrawing : public KtDocDrawing {
public:
    // Lives on the stack for the length of one read or write. It keeps a plain reference, so it
    // must not outlive the drawing.
    DocDrawing(KtDwg& drawing) : m_drawing(drawing) {}
    KtDbDrawing* Db() override { return m_drawing.EntityHost(); }
    uint32_t Flags() override { return m_drawing.CreationFlags(); }
    void SetModified(bool modified) override { KtDwgGetHost().SetModified(m_drawing, modified); }

private:
    KtDwg& m_drawing;
};

} // namespace

int KtDwg::Open(KtDwgFileInfo* info)
{
    // The document opens the file and keeps its lock.
    if (!info || !info->file)
        return 0;
    DocDrawing doc(*this);
    // On failure the stored file info and the undo history stay as they were; whatever was read up
    // to then is not taken back here.
    if (CAD_DocReadFile(doc, *info) != KT_STATUS_OK)
        return 0;
    // A child stops here, so its m_fileInfo keeps kNoFilter and its history is left alone.
    if (m_flags & kDwgChild)
        return 1;
    // A drawing that holds less than its file is never saved over it unasked.
    if (m_readIncomplete)
        info->flags |= kDocReadOnly;
    // Copied only after the read-only flag was added, so the caller's info and the one IsReadOnly
    // consults agree.
    m_fileInfo = *info;
    // A background picture of an older file becomes a picture entity once
    // that entity exists; until then it is left out, with a warning.
    if (info->version <= 400 && m_var->OverlayVisible)
        CAD_MsgDispatchText(kMsgWarning, KtCoreText(kKt2IdsBackgroundPictureLeftOut).c_str());
    // Entries recorded while the file was read are dropped, otherwise undo could step back into
    // the loading itself.
    UndoClear();
    return 1;
}

int KtDwg::Save(KtDwgFileInfo* info)
{
    // Without an open file nothing is written, which is no success.
    if (!info || !info->file)
        return 0;
    // The snap flags live in the program while it runs, so they are fetched into the variables
    // before the writer stores those.
    m_var->SnapMode = KtDwgGetHost().CurrentSnapFlags();
    DocDrawing doc(*this);
    if (CAD_DocWriteFile(doc, *info) != KT_STATUS_OK)
        return 0;
    // The file is written, but the drawing does not move to it: a child has no file of its own, an
    // empty path names none, and a drawing opened as a copy stays one. Its modified state remains
    // unchanged.
    if ((m_flags & kDwgChild) || info->path.empty() || (m_fileInfo.flags & kFileCopy))
        return 1;
    // With this setting on, a save through any other filter counts as an export. The drawing stays
    // tied to its earlier file and its modified state is not touched.
    if (KtIni::GetBool(kRequireNativeSave) && info->filter != KtDwgGetHost().NativeFilter())
        return 1;
    // The drawing now belongs to the file just written, so the mark that Open may have set no
    // longer applies.
    info->flags &= ~kDocReadOnly;
    m_fileInfo = *info;
    if (!(info->flags & kFileNoRecent))
        KtDwgGetHost().AddToRecentFiles(info->path, info->filter);
    // A native save clears the modified state. A foreign one sets it, so the drawing still counts
    // as unsaved afterwards.
    KtDwgGetHost().SetModified(*this, (info->flags & kFileForeign) != 0);
    return 1;
}

int KtDwg::Merge(int ask)
{
    (void)ask;
    // The merge dialog, its placement command and the filters come with the
    // document folder's later parts: nothing is merged yet.
    return 0;
}

int KtDwg::PostProcess(int)
{
    // Returns the view command for the caller to carry out; 0 means there is none, as for a child
    // or a drawing without a file.
    if ((m_flags & kDwgChild) || m_fileInfo.filter == kNoFilter)
        return 0;
    KtTables* tables = KtTables::Active();
    KtFilterObject* source =
        KtFilterFind(tables ? tables->GetTablePtr(kTblIdFilterType, nullptr) : nullptr, m_fileInfo.sourceFilter);
    // A file of a sheet-aware kind keeps the view it was saved with.
    int command = kViewCmdUpdate;
    // A filter that cannot be found is treated like one without sheets, so the drawing is fitted
    // and the fit command returned.
    if (!source || !source->IsSheetAware()) {
        AutoFit();
        command = kViewCmdFit;
    }
    UpdatePrinterValues();
    return command;
}

int KtDwg::IsReadOnly()
{
    return (m_fileInfo.flags & kDocReadOnly) ? 1 : 0;
}

uint32_t KtDwg::SetBlitThreshold(uint32_t threshold)
{
    // The old value is returned so that a caller can put it back after a temporary change.
    const uint32_t previous = m_blitThreshold;
    m_blitThreshold = threshold;
    // Only a threshold of 0 touches the views. The setting is read once before the loop, so all
    // views are treated alike.
    if (threshold == 0) {
        const bool full = KtIni::GetBool(kAutoRedraw);
        ForEachView([full](KtDwgView& view) { view.ReacquireContext(full); });
    }
    return previous;
}

// ---- Tables --------------------------------------------------------------------------

KtTbl* KtDwg::GetTablePtr(int id)
{
    KtTables* tables = KtTables::Active();
    // Passing this selects the drawing's own copy of a per-drawing table. Without active tables
    // the answer is null, which callers have to expect.
    return tables ? tables->GetTablePtr(id, this) : nullptr;
}

KtTblSort* KtDwg::GetSortPtr(int id)
{
    KtTables* tables = KtTables::Active();
    return tables ? tables->GetSortPtr(id, this) : nullptr;
}

// The checked cast turns a missing table and a table of another class into the same null.
KtTbl_ENTLIST* KtDwg::GetEntListPtr() { return dynamic_cast<KtTbl_ENTLIST*>(GetTablePtr(kTblIdEntityList)); }
KtTblSort* KtDwg::GetFieldPtr() { return GetSortPtr(kTblIdField); }
KtTbl* KtDwg::GetHatchPtr() { return GetTablePtr(kTblIdHatchStyle); }
KtTblSort* KtDwg::GetLayerPtr() { return GetSortPtr(kTblIdLayer); }
KtTbl_LIGHT* KtDwg::GetLightPtr() { return dynamic_cast<KtTbl_LIGHT*>(GetTablePtr(kTblIdLightSources)); }
KtTbl* KtDwg::GetMaterialPtr() { return GetTablePtr(kTblIdMaterial); }
KtTbl* KtDwg::GetColorPtr() { return GetTablePtr(kTblIdColor); }
KtTbl* KtDwg::GetPalettePtr() { return GetTablePtr(kTblIdColorPalette); }
KtTbl* KtDwg::GetPenPtr() { return GetTablePtr(kTblIdPen); }
KtTbl* KtDwg::GetScalePtr() { return GetTablePtr(kTblIdDrawingScale); }
KtTbl* KtDwg::GetScenePtr() { return GetTablePtr(kTblIdScene); }
KtTbl* KtDwg::GetSymbolPtr() { return GetTablePtr(kTblIdSymbolDefinitions); }
KtTbl* KtDwg::GetUCSPtr() { return GetTablePtr(kTblIdUserCoordinateSystem); }
KtTbl* KtDwg::GetVarPtr() { return GetTablePtr(kTblIdDrawingVariables); }

KtDbList* KtDwg::GetListMain()
{
    // Row 0 of the entity list table is the main list, and row 1 is the static one.
    KtTbl_ENTLIST* lists = GetEntListPtr();
    return lists ? lists->GetList(0) : nullptr;
}

KtDbList* KtDwg::GetListStatic()
{
    KtTbl_ENTLIST* lists = GetEntListPtr();
    return lists ? lists->GetList(1) : nullptr;
}

// ---- Marquee -------------------------------------------------------------------------

namespace {

bool FinitePoint(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// A point list the marquee can hold: at most 64 finite points (fewer than
// three leave the box in force).
bool MarqueePointsFit(const std::vector<AcGePoint3d>& points)
{
    if (points.size() > static_cast<size_t>(kDwgMarqueePoints))
        return false;
    // An empty list passes, since all_of is true for no elements; the marquee is then described by
    // its box alone.
    return std::all_of(points.begin(), points.end(), FinitePoint);
}

} // namespace

bool KtDwg::SetMarquee(const std::vector<AcGePoint3d>& world, const std::vector<AcGePoint3d>& normalised,
    const KtGeBox2d& worldBox, const KtGeBox3d& normalisedBox, KtView* view)
{
    // The boxes are tested even when enough points are given. Comparisons with NaN are false, so a
    // bad value would otherwise go unnoticed into later selections.
    const bool boxesFinite = std::isfinite(worldBox.Min().x) && std::isfinite(worldBox.Min().y)
        && std::isfinite(worldBox.Max().x) && std::isfinite(worldBox.Max().y)
        && FinitePoint(normalisedBox.Min()) && FinitePoint(normalisedBox.Max());
    // Everything is tested before the first assignment, so a refused marquee leaves the previous
    // one whole.
    if (!boxesFinite || !MarqueePointsFit(world) || !MarqueePointsFit(normalised))
        return false;
    m_marquee.has = true;
    m_marquee.world = world;
    m_marquee.normalised = normalised;
    m_marquee.worldBox = worldBox;
    m_marquee.normalisedBox = normalisedBox;
    // A plain pointer that the drawing does not own; GetMarqueeNC hands it back as it is.
    m_marquee.view = view;
    return true;
}

int KtDwg::GetMarqueeWC(KtGeBox2d& box)
{
    if (!m_marquee.has)
        return 0;
    // From three points on the polygon decides and the stored box is ignored. The points (0,0),
    // (4,0) and (4,3) give a box from (0,0) to (4,3). When no marquee is set, the caller's box is
    // left untouched.
    if (m_marquee.world.size() > 2) {
        KtGeExtent extent;
        for (const AcGePoint3d& p : m_marquee.world)
            extent += p;
        box = KtGeBox2d(extent);
    } else {
        box = m_marquee.worldBox;
    }
    return 1;
}

int KtDwg::GetMarqueeNC(KtGeBox3d& box, KtView** view)
{
    if (!m_marquee.has)
        return 0;
    // The same rule as for world coordinates, but the box keeps its z range.
    if (m_marquee.normalised.size() > 2) {
        KtGeExtent extent;
        for (const AcGePoint3d& p : m_marquee.normalised)
            extent += p;
        box = KtGeBox3d(extent.Min(), extent.Max());
    } else {
        box = m_marquee.normalisedBox;
    }
    // The view is optional; callers interested in the box alone pass null.
    if (view)
        *view = m_marquee.view;
    return 1;
}

// ---- Layers and fields ---------------------------------------------------------------

int32_t KtDwg::SetLayerCurrent(const char* name)
{
    // A handle comes back only if the layer table exists and has the right class, which is why the
    // cast further down is used without a test of its own.
    const int32_t handle = LayerHandle(name);
    if (handle == Hv::kidNotInTable)
        return handle;
    // The property bar shows the current layer once the bars land.
    dynamic_cast<KtTbl_LAYER*>(GetLayerPtr())->SetState(handle, KtLayer::kCurrent);
    return handle;
}

int32_t KtDwg::LayerHandle(const char* name)
{
    auto* layers = dynamic_cast<KtTbl_LAYER*>(GetLayerPtr());
    int handle = Hv::kidNotInTable;
    // An absent table, a null name and an unknown name all give kidNotInTable, never a half-filled
    // handle.
    return layers && name && layers->Search(kStrCmpCase, name, &handle) ? handle : Hv::kidNotInTable;
}

int32_t KtDwg::FieldHandle(const char* name)
{
    KtTblSort* fields = GetFieldPtr();
    int handle = Hv::kidNotInTable;
    return fields && name && fields->Search(kStrCmpCase, name, &handle) ? handle : Hv::kidNotInTable;
}

bool KtDwg::AssignField(KtDbEntity* entity, int key, const char* text)
{
    if (!entity)
        return false;
    const KtDbFields& fields = entity->Fields();
    // One item more than the entity has, so a new field fits without growing the vector. Growing
    // it would move the items and leave exchange.values pointing at freed memory.
    std::vector<KtDbFieldExchangeItem> items(fields.Count() + 1);
    KtDbFieldsExchange exchange;
    exchange.values = items.data();
    exchange.count = fields.Count();
    // Fields are changed by a round trip: all are copied out, one is changed or added, and
    // SetFields gets the full set back.
    entity->GetFields(exchange);
    KtDbFieldExchangeItem* found = nullptr;
    for (uint32_t i = 0; i < exchange.count; ++i)
        if (items[i].id == key)
            found = &items[i];
    if (!found) {
        const uint32_t count = exchange.count + 1;
        const int32_t maxFields = KtIni::GetIndex(kMaxFields);
        // Both sides are widened to 64 bits, so a negative limit is not turned into a huge
        // unsigned one. With a limit of 5, an entity holding 5 fields would reach 6 and is refused
        // before anything is changed; replacing an existing field is not limited.
        if (int64_t(count) > int64_t(maxFields)) {
            CAD_MsgDispatch(kMsgErrorBox, kIdsMaximumNumberOfDatabaseFieldsPerEntity, unsigned(count));
            return false;
        }
        // The spare item sits right behind the existing ones, so raising the count by one is
        // enough to include it.
        found = &items[exchange.count];
        found->id = key;
        exchange.count = count;
    }
    // The value is first cut to kMaxFieldText characters and then copied within the size of the
    // field. Null text stores an empty value; the field itself stays.
    KtTblCopyText(KtTblCutChars(text ? text : "", kMaxFieldText), found->text, sizeof found->text);
    entity->SetFields(exchange);
    return true;
}

namespace {

// Groups nest in files at most this deep (the group's own reading limit).
constexpr int kMaxGroupDepth = 256;

void deleteFieldIn(KtDbList& list, int key, int depth)
{
    for (KtDbEntity* entity : list.Entities()) {
        const KtDbFields& fields = entity->Fields();
        // An entity without fields gives an empty vector; nothing is then removed and SetFields is
        // not called.
        std::vector<KtDbFieldExchangeItem> items(fields.Count());
        KtDbFieldsExchange exchange;
        exchange.values = items.data();
        exchange.count = fields.Count();
        entity->GetFields(exchange);
        // The remaining fields move forward in their old order and the vector keeps its size; only
        // the count shrinks. Ids 3, 7, 3, 9 with key 3 become 7, 9 with a count of 2.
        auto end = std::remove_if(items.begin(), items.begin() + exchange.count,
            [key](const KtDbFieldExchangeItem& item) { return item.id == key; });
        const uint32_t kept = uint32_t(end - items.begin());
        // Entities that do not carry the field are not written back.
        if (kept != exchange.count) {
            exchange.count = kept;
            entity->SetFields(exchange);
        }
        // The starting list has depth 0 and each group adds one. The limit keeps a damaged,
        // endlessly nested group from exhausting the stack.
        if (entity->Type() == KtDbEntity::kTypeGroup && depth < kMaxGroupDepth)
            if (KtDbList* members = entity->GetEntList(0))
                deleteFieldIn(*members, key, depth + 1);
    }
}

} // namespace

int KtDwg::DeleteFieldReferences(int key, KtDbEntity* within)
{
    // Without an entity the whole main list is treated, otherwise only the members of that entity.
    // The static list is not visited.
    KtDbList* list = within ? within->GetEntList(0) : GetListMain();
    if (list)
        deleteFieldIn(*list, key, 0);
    return 1;
}

// ---- Extent and grid limits ------------------------------------------------------------

bool KtDwg::GetExtent(KtGeExtent& extent, bool visibleOnly)
{
    KtDbList* main = GetListMain();
    // The caller's extent stays untouched for an empty drawing.
    if (!main || main->IsEmpty())
        return false;
    return visibleOnly ? main->GetVisibleExtent(extent) : main->GetExtent(extent);
}

bool KtDwg::GetExtent(KtGeBox2d& box, bool visibleOnly)
{
    KtGeExtent extent;
    if (!GetExtent(extent, visibleOnly))
        return false;
    box = KtGeBox2d(extent);
    return true;
}

void KtDwg::OnExtentChange(KtDbList* list)
{
    (void)list;
    // Nothing is computed here. A change in any list sets the same flag, which keeps this cheap
    // when many entities change in a row.
    m_flags |= kDwgExtentDirty;
}

bool KtDwg::UpdateExtent()
{
    KtGeExtent extent;
    if (!GetExtent(extent, false))
        return false;
    // Reached only with a real extent, so an empty drawing keeps the extents stored last.
    m_var->DrawingExtents = KtGeBox3d(extent.Min(), extent.Max());
    return true;
}

void KtDwg::UpdateLimits()
{
    // Outside 3D mode the stored limits are left alone.
    if (!ThreeD())
        return;
    const double gx = m_var->GridLines.x;
    const double gy = m_var->GridLines.y;
    KtGeBox3d limits = m_var->GridLimits;
    // Stands in for an empty drawing: five grid lines each way. A spacing of 10 gives -50 to 50 in
    // x and y, flat at z = 0.
    KtGeBox3d box(-5 * gx, -5 * gy, 0, 5 * gx, 5 * gy, 0);
    KtGeExtent extent;
    if (GetExtent(extent, false))
        box = KtGeBox3d(SnapDown(extent.Min().x, gx), SnapDown(extent.Min().y, gy), extent.Min().z,
            SnapUp(extent.Max().x, gx), SnapUp(extent.Max().y, gy), extent.Max().z);
    // A default box means that no limits were set yet. Limits already present are only joined with
    // the new box, so they grow with the drawing and do not shrink when entities are removed.
    if (limits == KtGeBox3d()) {
        limits = box;
    } else {
        limits = KtGeBox3d(std::min(limits.Min().x, box.Min().x), std::min(limits.Min().y, box.Min().y),
            std::min(limits.Min().z, box.Min().z), std::max(limits.Max().x, box.Max().x),
            std::max(limits.Max().y, box.Max().y), std::max(limits.Max().z, box.Max().z));
    }
    // Snapped again because the earlier limits may come from another grid spacing.
    double x0 = SnapDown(limits.Min().x, gx), y0 = SnapDown(limits.Min().y, gy);
    double x1 = SnapUp(limits.Max().x, gx), y1 = SnapUp(limits.Max().y, gy);
    double z0 = limits.Min().z, z1 = limits.Max().z;
    // Gives a flat drawing some height. For x from 0 to 100, y from 0 to 40 and z at 0 the quarter
    // is 25, so z becomes -25 to 25. A z range of at least a quarter of the larger side stays as
    // it is.
    const double quarter = std::max(x1 - x0, y1 - y0) / 4;
    if (z1 - z0 < quarter) {
        if (z1 < quarter)
            z1 = quarter;
        if (z0 > -quarter)
            z0 = -quarter;
    }
    m_var->GridLimits = KtGeBox3d(x0, y0, z0, x1, y1, z1);
}

namespace {
KtDwgPrintCalls g_printCalls;
} // namespace

KtDwgPrintCalls KtDwgSetPrintCalls(const KtDwgPrintCalls& calls)
{
    // Returned so that a caller can install other calls for a while and then put these back.
    const KtDwgPrintCalls before = g_printCalls;
    g_printCalls = calls;
    return before;
}

const KtDwgPrintCalls& KtDwgPrintCallsInstalled()
{
    return g_printCalls;
}

void KtDwg::UpdatePrinterValues()
{
    // Without the printing layer the values and the sheet size stay as they are.
    if (g_printCalls.updatePrinterValues)
        g_printCalls.updatePrinterValues(*this);
}

// ---- Repeat transform --------------------------------------------------------------------

void KtDwg::SetRepeat(const KtGeMatrix3d& matrix, unsigned count)
{
    m_repeat.valid = true;
    m_repeat.matrix3d = matrix;
    m_repeat.count = count;
}

void KtDwg::SetRepeat(const KtGeMatrix2d& matrix, unsigned count)
{
    m_repeat.valid = true;
    m_repeat.matrix2d = matrix;
    // The 2D form fills both matrices, so either form of GetRepeat returns the same transform.
    m_repeat.matrix3d = KtGeMatrix3d(matrix);
    m_repeat.count = count;
}

int KtDwg::GetRepeat(KtGeMatrix3d& matrix, unsigned& count)
{
    // Without a stored transform both outputs keep the caller's values.
    if (!m_repeat.valid)
        return 0;
    matrix = m_repeat.matrix3d;
    count = m_repeat.count;
    return 1;
}

int KtDwg::GetRepeat(KtGeMatrix2d& matrix, unsigned& count)
{
    if (!m_repeat.valid)
        return 0;
    matrix = m_repeat.matrix2d;
    count = m_repeat.count;
    return 1;
}

// ---- Variables by id ------------------------------------------------------------------------

bool KtDwg::GetVariable(int id, void* buffer, unsigned size) const
{
    return Variables().GetVariable(id, buffer, size);
}

bool KtDwg::GetVariableInfo(int position, int& id, unsigned long& code, void** field, unsigned& length)
{
    return Variables().GetVariableInfo(position, id, code, field, length);
}

bool KtDwg::GetVariableInfo(const char* name, int& id, unsigned long& code, unsigned& length) const
{
    return KtVar::GetVariableInfo(name, id, code, length);
}

bool KtDwg::SetVariable(int id, const void* value)
{
    return Variables().SetVariable(id, value);
}

uint32_t KtDwg::ScaleData(double factor)
{
    Variables().ScaleData(factor);
    return KT_STATUS_OK;
}

double KtDwg::GetAngleFactor() const
{
    KtTables* tables = KtTables::Active();
    // The unit table is shared by all drawings, hence the null drawing in the lookup.
    KtTbl* units = tables ? tables->GetTablePtr(kTblIdAngularUnitType, nullptr) : nullptr;
    double factor = 0.0;
    // A unit outside the table has no factor: the drawing's angles are then
    // taken as degrees.
    if (!units || m_var->UnitAngularType < 0 || m_var->UnitAngularType >= units->GetCount() ||
        units->GetRowData(m_var->UnitAngularType, &factor, sizeof factor) != sizeof factor)
        return KtGeAngle::kPi / 180.0;
    return factor;
}

// ---- Current symbol --------------------------------------------------------------------------

void KtDwg::SetCurrentSymbolFromBar(int index, int objectId, const char* name, unsigned flags)
{
    // An empty name is ignored and the current symbol stays in force.
    if (!name || !*name)
        return;
    KtVarSetText(m_var->SymbolName, name);
    // Read back from the variable instead of from the argument, so the two hold the same text even
    // if the variable stored only part of it.
    m_symbol.name = m_var->SymbolName.text;
    m_symbol.index = index;
    m_symbol.objectId = objectId;
    m_symbol.flags = flags;
    // The host is told only once all parts of the symbol are set, because a restarted command may
    // ask for them through CurrentDrawCommand.
    KtDwgGetHost().ContentBarUpdateState();
    KtDwgGetHost().RestartActiveCommand(*this);
}

void KtDwg::RestoreCurrentSymbol(const std::string& name, int index, int objectId, unsigned flags)
{
    // The counterpart of SetCurrentSymbolFromBar for putting a symbol back: it neither updates the
    // content bar nor restarts a command, and it accepts an empty name.
    KtVarSetText(m_var->SymbolName, name.c_str());
    m_symbol.name = m_var->SymbolName.text;
    m_symbol.index = index;
    m_symbol.objectId = objectId;
    m_symbol.flags = flags;
}

void KtDwg::SetCurrentSymbolFromEntity(const std::string& name, int objectId)
{
    KtVarSetText(m_var->SymbolName, name.c_str());
    m_symbol.name = m_var->SymbolName.text;
    // -1 says that the symbol has no position in a library, so a later load has only its object id
    // and name to go by.
    m_symbol.index = -1;
    m_symbol.objectId = objectId;
    m_symbol.flags = 0;
}

bool KtDwg::SetDefaultCurrentSymbol()
{
    // No symbol table or library yet: the symbol explorer decides.
    return KtDwgGetHost().RunSymbolExplorer(*this);
}

int KtDwg::CurrentDrawCommand(uint32_t* modifier) const
{
    const bool defaultCommand = (m_symbol.flags & kSymbolDefaultCommand) != 0;
    const bool shift = KtDwgGetHost().ShiftHeld();
    // Shift swaps the two commands: with the default flag set, a held Shift gives kCmdPlaceSymbol,
    // and without the flag it gives kCmdPlaceSymbolDefault.
    const int command = defaultCommand != shift ? kCmdPlaceSymbolDefault : kCmdPlaceSymbol;
    // The bits are added to what the caller passes and nothing is cleared, so the value has to be
    // initialised beforehand.
    if (modifier) {
        if (m_symbol.flags & kSymbolMode1)
            *modifier |= kModifierMode1;
        if (m_symbol.flags & kSymbolMode2)
            *modifier |= kModifierMode2;
    }
    return command;
}

std::string KtDwg::CurrentLibraryFile() const
{
    std::string library = KtDwgGetHost().ContentBarLibrary();
    // An empty answer from the content bar means no library is chosen there, and the one from the
    // settings is used.
    return library.empty() ? KtIni::GetString(kDefaultSymbolLibrary) : library;
}

// ---- Spot marks ------------------------------------------------------------------------------

void KtDwg::RedrawSpots(bool redraw, bool before)
{
    if (!redraw)
        return;
    // Every change of m_spots stands between two calls of this. The marks come off the views while
    // the list still matches what was drawn, and go back on once it has changed.
    if (before)
        Unrubberband(kRubberbandSpots);
    else
        Rubberband(kRubberbandSpots);
}

void KtDwg::SpotMark(const AcGePoint3d& point, bool redraw)
{
    RedrawSpots(redraw, true);
    // At most kDwgSpotMarks marks are kept. When the list is full, the oldest makes room for the
    // new one.
    if (m_spots.size() == size_t(kDwgSpotMarks))
        m_spots.erase(m_spots.begin());
    m_spots.push_back(point);
    RedrawSpots(redraw, false);
}

void KtDwg::SpotDeleteFirst(bool redraw)
{
    if (m_spots.empty())
        return;
    RedrawSpots(redraw, true);
    m_spots.erase(m_spots.begin());
    RedrawSpots(redraw, false);
}

void KtDwg::SpotDeleteLast(bool redraw)
{
    // With nothing to remove the views are not disturbed at all.
    if (m_spots.empty())
        return;
    RedrawSpots(redraw, true);
    m_spots.pop_back();
    RedrawSpots(redraw, false);
}

void KtDwg::SpotClearAll(bool redraw)
{
    if (m_spots.empty())
        return;
    RedrawSpots(redraw, true);
    m_spots.clear();
    RedrawSpots(redraw, false);
}

// ---- Add context -------------------------------------------------------------------------------

void KtDwg::SaveAddContext()
{
    // Stores a copy and leaves the context in force, so saves can be nested. Each restore takes
    // back the latest one.
    m_addStack.push_back(m_add);
}

void KtDwg::RestoreAddContext()
{
    // A restore without a matching save keeps the present context.
    if (m_addStack.empty())
        return;
    m_add = m_addStack.back();
    m_addStack.pop_back();
}

// ---- User coordinate system and working planes -----------------------------------------------------

namespace {

// The UCS a grid of these variables lies in; false when its origin or angle
// is no number, which gives no frame.
bool GridUCS(const KtVar& var, KtGeMatrix3d& grid)
{
    // The product used for types 0 and 1 turns first and moves afterwards. With origin (10, 0) and
    // an angle of a quarter turn, the grid point (1, 0) goes to (0, 1) and then to (10, 1).
    const KtGeMatrix3d origin(AcGeMatrix3d::translation(AcGeVector3d(var.GridOrigin.x, var.GridOrigin.y, 0)));
    switch (var.GridType) {
    case 0:
    case 1:
        grid = KtGeMatrix3d(origin * AcGeMatrix3d::rotation(var.GridAngle, AcGeVector3d::kZAxis));
        break;
    // These types take only the grid's origin; its angle has no influence on the frame.
    case 2:
    case 3:
    case 4:
        grid = origin;
        break;
    default:
        // Any other type lies in the world frame.
        grid = KtGeMatrix3d();
        break;
    }
    // Testing the finished matrix covers origin and angle at once, since a NaN or infinity in
    // either one that is used ends up in some element.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(grid(r, c)))
                return false;
    return true;
}

} // namespace

void KtDwg::SetUCStoGrid()
{
    // A grid without a frame leaves the UCS as it is rather than carrying
    // every point it maps into NaN.
    KtGeMatrix3d grid;
    if (ThreeD() || !GridUCS(*m_var, grid))
        return;
    // The variables of a file being read put the UCS on their grid without
    // a step in the history, which starts empty in an opened drawing.
    if (ReadingFile()) {
        m_ucs = grid;
        return;
    }
    SetUCS(grid);
}

KtGeMatrix3d KtDwg::UCSOfGrid() const
{
    KtGeMatrix3d grid;
    // Answers what SetUCStoGrid would set, without changing anything; where that would leave the
    // UCS alone, the present UCS is the answer.
    return !ThreeD() && GridUCS(*m_var, grid) ? grid : m_ucs;
}

AcGeVector3d KtDwg::UCSNormal() const
{
    // The first three columns of the matrix are the x, y and z axes of the UCS, and the fourth is
    // its origin.
    return AcGeVector3d(m_ucs(0, 2), m_ucs(1, 2), m_ucs(2, 2));
}

void KtDwg::ForEachView(const std::function<void(KtDwgView&)>& visit)
{
    KtDwgGetHost().ForEachView(*this, visit);
}

void KtDwg::SetWorkingPlanes(const AcGePoint3d& point)
{
    // 0, 1 and 2 choose the x, y or z axis of the UCS as the plane's normal. With any other value
    // the 2D views keep their planes.
    const int orientation = KtDwgGetHost().WorkingPlaneOrientation();
    const AcGeVector3d axis = orientation >= 0 && orientation <= 2
        ? AcGeVector3d(m_ucs(0, orientation), m_ucs(1, orientation), m_ucs(2, orientation))
        : AcGeVector3d();
    ForEachView([&](KtDwgView& view) {
        // A 3D view takes its own line of sight as the normal, so its plane always faces the
        // viewer, whatever the orientation is.
        if (view.Is3D())
            view.SetPlaneUC(point, view.LineOfSight());
        else if (orientation >= 0 && orientation <= 2)
            view.SetPlaneUC(point, axis);
    });
}

void KtDwg::SetWorkingPlanes(const AcGePoint3d& origin, const AcGeVector3d& normal)
{
    ForEachView([&](KtDwgView& view) { view.SetPlaneUC(origin, view.Is3D() ? view.LineOfSight() : normal); });
}

void KtDwg::ResetWorkingPlanes()
{
    // Column 3 holds the origin, so the planes pass through the UCS origin again.
    const AcGePoint3d origin(m_ucs(0, 3), m_ucs(1, 3), m_ucs(2, 3));
    const AcGeVector3d normal = UCSNormal();
    ForEachView([&](KtDwgView& view) { view.SetPlaneUC(origin, view.Is3D() ? view.LineOfSight() : normal); });
}

// ---- Views -----------------------------------------------------------------------------------------

void KtDwg::Rubberband(unsigned kind)
{
    ForEachView([kind](KtDwgView& view) { view.Rubberband(kind); });
}

void KtDwg::Unrubberband(unsigned kind)
{
    ForEachView([kind](KtDwgView& view) { view.Unrubberband(kind); });
}

int KtDwg::AutoRedraw()
{
    // In 3D mode the views are refreshed whatever the setting says. The result tells the caller
    // whether a redraw was requested.
    if (!ThreeD() && !KtIni::GetBool(kAutoRedraw))
        return 0;
    ForEachView([](KtDwgView& view) { view.InvalidateView(); });
    return 1;
}

void KtDwg::InvalidateViews()
{
    ForEachView([](KtDwgView& view) { view.InvalidateWindow(); });
}

// ---- Other drawing-wide operations ----------------------------------------------------------------

namespace {

// Passes over the drawing while 3D entities are found. A projection onto
// z = 0 is flat, so a second pass finds none; the bound ends the work on a
// projection that stays 3D, which is then reported.
constexpr int kFlattenPasses = 4;

// The 3D entities of list with the list that holds each, and those inside
// the groups that are not 3D as a whole.
void Collect3D(KtDbList* list, std::vector<std::pair<KtDbEntity*, KtDbList*>>& found, int depth)
{
    // A group that is 3D as a whole is recorded itself and not entered, so no entity is listed
    // together with its container.
    for (KtDbEntity* entity : list->Entities()) {
        if (entity->Is3D())
            found.emplace_back(entity, list);
        else if (entity->GetTYPE() == KtDbGroup::kType && depth < kMaxGroupDepth)
            Collect3D(static_cast<KtDbGroup*>(entity)->GetEntList(), found, depth + 1);
    }
}

} // namespace

int KtDwg::Remove3dData(bool flatten)
{
    KtDwgHost& host = KtDwgGetHost();
    // Background painting is off only while the message is shown.
    host.SetBackgroundPaint(false);
    CAD_MsgDispatch(kMsgWarning,
        flatten ? kIdsThisDrawingContains3DEntitiesTheyWill : kIdsThisDrawingContains3DEntitiesThatAre);
    host.SetBackgroundPaint(true);
    m_left3D = 0;
    KtDbList* main = GetListMain();
    if (!main)
        return 1;
    std::vector<std::pair<KtDbEntity*, KtDbList*>> solids;
    // The list is collected afresh in each pass, because the projections added by the previous one
    // may contain 3D entities too.
    for (int pass = 0; pass < kFlattenPasses; ++pass) {
        solids.clear();
        Collect3D(main, solids, 0);
        if (solids.empty())
            break;
        // Works on the collected pairs, not on the lists themselves, as entities are added and
        // deleted along the way.
        for (auto [entity, list] : solids) {
            if (flatten) {
                // The projection takes the place of the entity in its list.
                KtDbList projection(EntityHost(), KtDbList::kKindScratch);
                host.Flatten(*entity, projection);
                // Each projected entity leaves the scratch list before it enters the real one.
                // That empties the scratch list step by step and ends the loop.
                while (KtDbEntity* made = projection.Head()) {
                    projection.Remove(made);
                    list->Add(made);
                }
            }
            entity->Delete(KtDbEntity::kAddNoUndo);
        }
    }
    solids.clear();
    Collect3D(main, solids, 0);
    // Normally 0. Anything else means that the passes were used up with 3D entities remaining, and
    // the warning is shown again.
    m_left3D = int(solids.size());
    if (m_left3D)
        CAD_MsgDispatch(kMsgWarning, kIdsThisDrawingContains3DEntitiesThatAre);
    // Definitions are not flattened but deleted in both modes, along with their inserts. Rows are
    // taken from the end because DeleteSymbol removes a row, which would shift the ones still to
    // be visited.
    if (auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(GetSymbolPtr()))
        for (int row = symbols->GetCount() - 1; row >= 0; --row)
            if (KtDbSymbol* definition = symbols->SymbolAt(row); definition && definition->Is3D())
                DeleteSymbol(definition);
    return 1;
}

void KtDwg::SetCurrentByLayer()
{
    KtDwgGetHost().SetCurrentPen(-1, -1, -1);
}

void KtDwg::SetCurrentProperties(const KtProperty& properties)
{
    KtDwgGetHost().SetCurrentProperties(properties);
}

int32_t KtDwg::UserSnap() const
{
    return KtTblDrawing::UserSnap();
}

// ---- Symbols, undo, UCS, stencil ----------------------------------------------------------------

void KtDwg::SetCurrentSymbolFromControl(int index, int objectId, const char* name)
{
    (void)index;
    (void)objectId;
    // No name means that the user has to choose, which is left to the symbol explorer.
    if (!name || !*name) {
        SetDefaultCurrentSymbol();
        return;
    }
    // A symbol of the current library by that name first, with its index
    // and object id, so that placing it loads it from there; else the
    // drawing's own definition.
    const KtTblSymbolLibrary library = KtTblSetSymbolLibrary(nullptr);
    // The installed function can be read only by replacing it, so it is put back at once.
    KtTblSetSymbolLibrary(library);
    if (library) {
        const std::vector<KtTblLibrarySymbol> symbols = library(this);
        for (size_t i = 0; i < symbols.size(); ++i)
            if (CAD_StrCompare(symbols[i].name.c_str(), kStrCmpEq, name)) {
                // The first symbol with a matching name wins, and its position in the list becomes
                // the index.
                SetCurrentSymbolFromBar(int(i), symbols[i].objectId, symbols[i].name.c_str(), 0);
                return;
            }
    }
    // Index -1 marks a symbol taken from the drawing. If the name is unknown here as well, the
    // current symbol does not change.
    if (KtDbEntity* symbol = FindSymbol(name))
        SetCurrentSymbolFromBar(-1, symbol->Fields().objectID, name, 0);
}

bool KtDwg::SetCurrentSymbolFromLibrary(int library, int index)
{
    KtDwgHost& host = KtDwgGetHost();
    // Refused before anything is asked of the library; a false result always leaves the current
    // symbol as it was.
    if (!host.InLandscape() || index == -1)
        return false;
    std::string name;
    int objectId = -1;
    unsigned flags = 0;
    if (!host.LibrarySymbol(library, index, name, objectId, flags))
        return false;
    // Set without updating the content bar or restarting the command, unlike a choice made in the
    // bar.
    KtVarSetText(m_var->SymbolName, name.c_str());
    m_symbol.name = m_var->SymbolName.text;
    m_symbol.index = index;
    m_symbol.objectId = objectId;
    m_symbol.flags = flags;
    return true;
}

KtDbEntity* KtDwg::FindSymbol(int objectId, const char* name)
{
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(GetSymbolPtr());
    return symbols ? symbols->FindSymbol(objectId, name) : nullptr;
}

KtDbEntity* KtDwg::FindSymbol(const char* name)
{
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(GetSymbolPtr());
    return symbols ? symbols->FindSymbol(name) : nullptr;
}

KtDbEntity* KtDwg::FindSymbol(int objectId)
{
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(GetSymbolPtr());
    return symbols ? symbols->FindSymbol(objectId) : nullptr;
}

namespace {
KtDwgLibraryLoader g_libraryLoader = nullptr;
} // namespace

KtDwgLibraryLoader KtDwgSetLibraryLoader(KtDwgLibraryLoader loader)
{
    KtDwgLibraryLoader before = g_libraryLoader;
    g_libraryLoader = loader;
    return before;
}

KtDbEntity* KtDwg::FindOrLoadSymbol(int objectId, const char* name)
{
    // The drawing's own definition has priority, so a library is opened only for a symbol the
    // drawing lacks.
    if (KtDbEntity* symbol = FindSymbol(objectId, name))
        return symbol;
    bool opened = false;
    // The index is passed as -1 because only object id and name are known here.
    KtDbSymbol* loaded =
        g_libraryLoader ? g_libraryLoader(*this, CurrentLibraryFile(), -1, objectId, name, opened) : nullptr;
    // Separates two failures: a library that did not open ends quietly, while one that opened
    // without yielding the symbol leads to the explorer.
    if (!opened)
        return nullptr;
    if (!loaded)
        SetDefaultCurrentSymbol();
    // Null even when the explorer has just set another symbol; the caller has to ask again to get
    // that one.
    return loaded;
}

KtDbEntity* KtDwg::FindOrLoadCurrentSymbol()
{
    // A hit counts only if its name is the current one as well. A definition that matches merely
    // by object id is passed over and the library is tried.
    KtDbEntity* symbol = FindSymbol(m_symbol.objectId, m_symbol.name.c_str());
    if (auto* definition = dynamic_cast<KtDbSymbol*>(symbol);
        definition && CAD_StrCompare(definition->Name().c_str(), kStrCmpEq, m_symbol.name.c_str()))
        return symbol;
    bool opened = false;
    // Unlike FindOrLoadSymbol, this one can pass the symbol's position in the library, or -1 if it
    // has none.
    KtDbSymbol* loaded = g_libraryLoader ? g_libraryLoader(*this, CurrentLibraryFile(), m_symbol.index,
                                                           m_symbol.objectId, m_symbol.name.c_str(), opened)
                                         : nullptr;
    if (!opened)
        return nullptr;
    if (!loaded)
        SetDefaultCurrentSymbol();
    return loaded;
}

void KtDwg::DeleteSymbol(KtDbEntity* symbol)
{
    auto* definition = dynamic_cast<KtDbSymbol*>(symbol);
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(GetSymbolPtr());
    KtDwgEntityHost* walks = m_host.get();
    // Only a definition listed in this drawing's own table is deleted; anything else leaves the
    // drawing unchanged.
    if (!definition || !symbols || !walks || symbols->FindSymbolPtr(definition) < 0)
        return;
    // DeleteSymbolReferences starts from wherever walker 0 stands, so the walker has to be reset
    // before each call.
    walks->GetReset(0, 0);
    DeleteSymbolReferences(symbol);
    // Every entity list of the drawing as well, the main one again: at its
    // top the walk passes over an entity on a layer without a row, and an
    // insert left anywhere would place a definition that is gone.
    for (std::int32_t row = 0; row < walks->ListRowCount(); ++row) {
        KtDbList* list = nullptr;
        if (walks->ListRow(row, list) && list)
            walks->DeleteSymbolReferences(list, symbol);
    }
    for (int row = symbols->GetCount() - 1; row >= 0; --row) {
        KtDbSymbol* other = symbols->SymbolAt(row);
        // The definition itself is skipped, since its contents go with its row. The others may
        // contain inserts of it and have to be searched.
        if (!other || other == definition)
            continue;
        // Each of its two lists: the walker descends into list 0 or, with
        // this flag, list 1 (either falls back to the other when empty).
        for (std::uint32_t list : {0u, KtGet::kSymbolList1}) {
            walks->GetReset(list, 0);
            if (CAD_EntGetSubList(walks, 0, other) == KT_STATUS_OK)
                DeleteSymbolReferences(symbol);
        }
    }
    // The row goes last, when no insert refers to the definition any more, and walker 0 is first
    // taken out of the lists it has just visited.
    walks->GetReset(0, 0);
    walks->DeleteSymbolRow(symbol);
}

void KtDwg::DeleteSymbolReferences(KtDbEntity* symbol)
{
    KtDwgEntityHost* walks = m_host.get();
    KtGet* walker = walks ? walks->GetContext(0) : nullptr;
    if (!walker || !symbol)
        return;
    // Walker 0 goes on from where the caller placed it, into groups and
    // back, until the list it stood in ends.
    const std::int32_t depth = walker->m_depth;
    for (;;) {
        // Null marks the end of one list. Below the starting depth the walk returns to the
        // enclosing list and goes on; at the starting depth it is finished. Started at depth 1, a
        // group is walked at depth 2, its end leads back to 1, and the next end stops the loop.
        KtDbEntity* entity = walks->GetNext(0);
        if (!entity) {
            if (walker->m_depth <= depth || CAD_EntEndSubList(walks, 0) != KT_STATUS_OK)
                break;
            continue;
        }
        // Inserts are compared by definition pointer, not by name, so a symbol of the same name
        // elsewhere is not affected. Groups are entered up to the same depth limit as in the field
        // search.
        if (entity->GetTYPE() == KtDbInsert::kType && static_cast<KtDbInsert*>(entity)->GetDefinition() == symbol)
            entity->Delete(0);
        else if (entity->GetTYPE() == KtDbGroup::kType && walker->m_depth - depth < kMaxGroupDepth)
            CAD_EntGetSubList(walks, 0, entity);
    }
}

void KtUCSStack::Push(KtUCS* ucs)
{
    // Takes ownership at once, so the object is freed even if the vector throws.
    std::unique_ptr<KtUCS> entry(ucs);
    // Drops the entries after the present position, as a new step ends the way forward. With A, B,
    // C and the position on A, pushing D leaves A, D. An empty stack has position -1 and is
    // resized to 0.
    m_entries.resize(size_t(m_position + 1));
    // A full stack loses its oldest entry, so the history never exceeds kEntries.
    if (int(m_entries.size()) == kEntries)
        m_entries.erase(m_entries.begin());
    m_entries.push_back(std::move(entry));
    m_position = int(m_entries.size()) - 1;
}

KtUCS* KtUCSStack::Next()
{
    // At the newest entry, or in an empty stack, the position stays and null is returned.
    if (m_position < 0 || m_position + 1 >= int(m_entries.size()))
        return nullptr;
    return m_entries[size_t(++m_position)].get();
}

KtUCS* KtUCSStack::Previous()
{
    // Position 0 is the oldest entry, so there is nothing before it. The entry returned remains
    // owned by the stack.
    if (m_position <= 0)
        return nullptr;
    return m_entries[size_t(--m_position)].get();
}

void KtDwg::DeleteUCS()
{
    // The identity matrix is set like any other UCS, so the removal is a step of its own and
    // PreviousUCS can take it back.
    SetUCS(KtGeMatrix3d());
    KtDwgGetHost().SendViewCommand(kViewCmdUCS);
}

bool KtDwg::SetUCS(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis,
    const AcGeVector3d& zAxis)
{
    // Builds the matrix that carries the world origin and axes onto the given ones.
    return SetUCS(KtGeMatrix3d(AcGeMatrix3d::alignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis,
        AcGeVector3d::kYAxis, AcGeVector3d::kZAxis, origin, xAxis, yAxis, zAxis)));
}

bool KtDwg::SetUCS(const KtGeMatrix3d& matrix)
{
    // The first change also stores the UCS in force before it; without that entry PreviousUCS
    // could not return to the start. After the first call the stack holds two entries with the
    // position on the second.
    if (m_ucsStack.Position() < 0)
        m_ucsStack.Push(new KtUCS(m_ucs));
    m_ucs = matrix;
    UpdateUCSGrid();
    m_ucsStack.Push(new KtUCS(m_ucs));
    return true;
}

bool KtDwg::NextUCS()
{
    // Moves within the history and pushes nothing, so the entries on both sides of the position
    // survive.
    const KtUCS* ucs = m_ucsStack.Next();
    if (!ucs)
        return false;
    m_ucs = ucs->GetMatrix();
    UpdateUCSGrid();
    return true;
}

bool KtDwg::PreviousUCS()
{
    const KtUCS* ucs = m_ucsStack.Previous();
    if (!ucs)
        return false;
    m_ucs = ucs->GetMatrix();
    UpdateUCSGrid();
    return true;
}

int KtDwg::SetStencilToolbar(std::unique_ptr<KtStencilBar> bar, const char* name)
{
    // The drawing takes over the bar and thereby destroys the one it had. A null name is stored as
    // an empty one.
    m_stencilBar = std::move(bar);
    m_stencilName = name ? name : "";
    return 1;
}

void KtDwg::SetStencilMenu(std::unique_ptr<KtStencilMenu> menu)
{
    m_stencilMenu = std::move(menu);
}

void KtDwg::ActivateDrawing(bool active, KtDwg* other)
{
    // A drawing giving way to another leaves the bars to that one.
    if (!active && other)
        return;
    // Also reached when the drawing is deactivated with no other one to take its place.
    KtDwgGetHost().DrawingActivated(*this, active);
}

void KtDwg::AutoScale()
{
    // The variant changes the drawing first, then the drawing is marked as modified, and only then
    // are the views told, so they show the new state.
    KtDwgGetHost().AutoVariant(*this, 596);
    KtDwgGetHost().SetModified(*this, true);
    KtDwgGetHost().SendViewCommand(kViewCmdUpdate);
    KtDwgGetHost().SendViewCommand(kViewCmdUCS);
}

void KtDwg::AutoFit()
{
    // The same sequence as AutoScale with another variant. PostProcess runs it after a file
    // without sheets has been opened.
    KtDwgGetHost().AutoVariant(*this, 511);
    KtDwgGetHost().SetModified(*this, true);
    KtDwgGetHost().SendViewCommand(kViewCmdUpdate);
    KtDwgGetHost().SendViewCommand(kViewCmdUCS);
}

void KtDwg::SetCurrentProperties(KtDbEntity* entity)
{
    // A null entity leaves the current properties as they are.
    if (entity)
        SetCurrentProperties(entity->Property());
}
