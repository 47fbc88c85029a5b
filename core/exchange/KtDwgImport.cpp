#include "core/exchange/KtDwgImport.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <strings.h>
#include <typeinfo>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtAppLandscape.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtProperty.h"
#include "core/exchange/KtAcadNames.h"
#include "core/exchange/KtDbHostApplicationServices.h"
#include "core/exchange/KtDwgImportDispatch.h"
#include "core/exchange/KtDwgImportErrors.h"
#include "core/exchange/KtDwgImportRules.h"
#include "core/exchange/KtDwgImportState.h"
#include "core/settings/KtIni.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtAcadColor.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblSort.h"
#include "core/tables/KtTblStyle.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtGrammar.h"
#include "core/util/KtNumberSettings.h"
#include "core/views/KtProcess.h"
#include "platform/PfFile.h"
#include "resources/kt2/Kt2StringIds.h"

namespace {

constexpr int kDefaultLinearFlag = 108;
constexpr int kDefaultLinearFactor = 109;
constexpr unsigned kStatusLine = 0x500;
constexpr unsigned kStatusClear = 0x100;
constexpr unsigned kLeftOutBox = kMsgWarning | CADMSG_BOX;
constexpr size_t kLayerDescriptionChars = 64;
// The application's progress window: the file is read by 25 percent, the
// walk of model (or paper) space brings it to 100.
constexpr double kProgressRead = 25.0;
constexpr double kProgressDone = 100.0;

std::string Upper(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// A colour index of the file as a drawing colour: 0 by block (-2), 256 by
// layer (-1), negative by layer, above 256 0, else its palette row's colour.
int ColorFromIndex(int index)
{
    return CAD_AcadIndexToColor(nullptr, index);
}

KtTbl_LAYER* Layers(KtDwg& dwg)
{
    return dynamic_cast<KtTbl_LAYER*>(dwg.GetLayerPtr());
}

KtTbl_STYLE* Styles(KtDwg& dwg)
{
    return dynamic_cast<KtTbl_STYLE*>(dwg.GetTablePtr(kTblIdStyle));
}

// A file's line type name as a line style of the drawing: the special names,
// else its translation when the drawing has a line style of that name, else 0.
int LineStyleOf(KtDwg& dwg, const std::string& name)
{
    int style = 0;
    if (KtImportSpecialLinetype(name, style))
        return style;
    KtTbl_STYLE* styles = Styles(dwg);
    int row = 0;
    if (styles && styles->ParseUserStyle(DwgImportState().linetypes.Find(name), row))
        return row;
    return 0;
}

} // namespace

// ---- State -------------------------------------------------------------------

KtDwgImportState& DwgImportState()
{
    static KtDwgImportState state;
    return state;
}

AcGePoint3d DwgImportFlatten(const AcGePoint3d& p)
{
    const KtDwgImportState& s = DwgImportState();
    return AcGePoint3d((p.x - s.base.x) * s.scale, (p.y - s.base.y) * s.scale, (0.0 - s.base.z) * s.scale);
}

double DwgImportScale()
{
    return DwgImportState().scale;
}

void DwgSetImportScale(double scale)
{
    DwgImportState().scale = scale;
}

const KtDwgImportCounts& DwgImportLastCounts()
{
    return DwgImportState().counts;
}

std::string DwgImportLayerName(const std::string& fileName)
{
    return DwgImportState().layers.Find(fileName);
}

std::string DwgImportLinetypeName(const std::string& fileName)
{
    return DwgImportState().linetypes.Find(fileName);
}

void KtDwgImportNameMap::Clear()
{
    m_names.RemoveAll();
    m_byKey.clear();
}

std::string KtDwgImportNameMap::Key(const std::string& name)
{
    return Upper(name);
}

std::string KtDwgImportNameMap::Map(const std::string& name)
{
    const std::string key = Key(name);
    if (auto it = m_byKey.find(key); it != m_byKey.end())
        return it->second;
    std::string value = m_names.Map(name, m_limit);
    m_byKey.emplace(key, value);
    return value;
}

std::string KtDwgImportNameMap::Find(const std::string& name) const
{
    auto it = m_byKey.find(Key(name));
    return it == m_byKey.end() ? name : it->second;
}

// ---- Header ------------------------------------------------------------------

int DwgImportHeader(AcDbDatabase& db, KtDwg& dwg)
{
    KtVar& v = dwg.Variables();
    v.UnitAnglesCompass = KtImportAnglesCompass(db.angbase());
    v.UnitAnglesCW = db.angdir() ? 1 : 0;
    v.DBVisibleFields = db.attmode();
    v.UnitAngularType = KtImportAngularType(db.aunits());
    v.UnitAngularDecPrec = db.auprec();
    v.DimTextLocation = KtImportDimTextLocation(db.dimtad());
    if (db.dimtih() || db.dimtoh())
        v.DimTextDirection = 1;
    if (std::isfinite(db.dimtm()))
        v.ToleranceMinus = db.dimtm();
    if (std::isfinite(db.dimtp()))
        v.TolerancePlus = db.dimtp();
    const KtImportUnitTypes types = KtImportUnitTypesOf(KtNumberSetting(kMeasurementSystem), db.lunits());
    v.UnitLinearType = types.linear;
    v.UnitAreaType = types.area;
    v.UnitVolumeType = types.volume;
    // The unit factor: the stored one, no question (the Linear Scale Factor
    // dialog is not built).
    const int flag = KtIni::GetIndex(kDefaultLinearFlag);
    const double stored = KtIni::GetNumber(kDefaultLinearFactor);
    const double factor = KtImportUnitFactorOf(db.lunits(), flag, stored, nullptr);
    DwgSetImportScale(1.0 / factor);
    const double scale = DwgImportScale();
    double length = 0.0;
    if (KtImportPositiveLength(db.chamfera(), scale, length))
        v.ChamferDistance1 = length;
    if (KtImportPositiveLength(db.chamferb(), scale, length))
        v.ChamferDistance2 = length;
    if (KtImportPositiveLength(db.filletrad(), scale, length))
        v.FilletRadius = length;
    if (std::isfinite(db.ltscale()))
        v.GlobalLineScaleFactor = db.ltscale();
    v.UnitLinearDecPrec = KtImportLinearDecPrec(db.luprec());
    v.SnapLockMode = KtImportSnapLockMode(db.orthomode() ? 1 : 0);
    if (std::isfinite(db.textsize()))
        v.TextHeight = db.textsize() * scale;
    const AcGePoint3d origin = db.ucsorg();
    if (std::isfinite(origin.x) && std::isfinite(origin.y)) {
        v.SheetOrigin.x = origin.x * scale;
        v.SheetOrigin.y = origin.y * scale;
    }
    return 1;
}

// ---- Line types and layers -----------------------------------------------------

void DwgImportLinetypes(AcDbDatabase& db, KtDwg& /*dwg*/)
{
    AcDbSymbolTable* table = db.getLinetypeTable();
    if (!table)
        return;
    for (AcDbObjectId id : table->recordIds()) {
        auto* record = db.getObject<AcDbSymbolTableRecord>(id);
        if (!record || record->isErased())
            continue;
        const std::string& name = record->getName();
        if (strcasecmp(name.c_str(), "BYBLOCK") == 0 || strcasecmp(name.c_str(), "BYLAYER") == 0)
            continue;
        DwgImportState().linetypes.Map(name);
    }
}

Acad::ErrorStatus DwgImportLayers(AcDbDatabase& db, KtDwg& dwg)
{
    AcDbSymbolTable* table = db.getLayerTable();
    KtTbl_LAYER* layers = Layers(dwg);
    if (!table || !layers)
        return Acad::eNullObjectPointer;
    int added = 0;
    int candidate = -1;
    for (AcDbObjectId id : table->recordIds()) {
        auto* record = db.getObject<AcDbLayerTableRecord>(id);
        if (!record || record->isErased() || record->getName().empty())
            continue;
        const std::string name = DwgImportState().layers.Map(record->getName());
        std::string description = "DWG: " + name;
        if (description.size() > kLayerDescriptionChars)
            description.resize(kLayerDescriptionChars);
        bool mayBeCurrent = false;
        const int state = KtImportLayerState(record->isFrozen(), record->isOff(), record->isLocked(),
            record->isPlottable(), &mayBeCurrent);
        const std::string& linetype = record->linetype();
        int style = 0;
        if (!linetype.empty() && strcasecmp(linetype.c_str(), "CONTINUOUS") != 0)
            style = std::max(0, LineStyleOf(dwg, linetype));
        int handle = 0;
        if (layers->Search(0x100, name.c_str(), &handle))
            continue;
        const int colour = ColorFromIndex(std::abs(record->colorIndex()));
        const int made = layers->AddLAY(name.c_str(), description.c_str(), KtLayer::eLayerState(state), colour, 0,
            style, 0);
        if (made == Hv::kidNotInTable)
            continue;
        if (mayBeCurrent && candidate < 0)
            candidate = made;
        ++added;
    }
    if (candidate >= 0)
        layers->SetState(candidate, KtLayer::kCurrent);
    return Acad::eOk;
}

int DwgTextStyleFont(KtDwg& dwg, AcDbDatabase& db, AcDbObjectId style, int* flags)
{
    if (flags)
        *flags = 0;
    auto* record = db.getObject<AcDbTextStyleTableRecord>(style);
    if (!record || record->isErased()) {
        KtTbl* fonts = dwg.GetTablePtr(kTblIdFont);
        if (!fonts)
            return 0;
        int row = Hv::kidNotInTable;
        if (fonts->ParseRow(0, nullptr, "Txt", &row) && row != Hv::kidNotInTable)
            return row;
        return fonts->GetDefault();
    }
    std::string name;
    bool bold = false;
    bool italic = false;
    record->font(name, bold, italic);
    if (name.empty())
        name = record->bigFontFileName().empty() ? record->fileName() : record->bigFontFileName();
    const int row = CAD_AcadFontToIndex(&dwg, CAD_AcadStyleBaseName(name));
    if (flags)
        *flags = CAD_AcadFontFlags(name) | (bold ? 1 : 0) | (italic ? 2 : 0);
    return row;
}

// ---- Entities ------------------------------------------------------------------

void DwgEntityProperty(KtDwg& dwg, const AcDbEntity& entity, KtProperty& property, bool fill)
{
    if (std::strcmp(entity.isA()->name(), "AcDbBlock") == 0)
        return;
    KtTbl_LAYER* layers = Layers(dwg);
    int layer = 0;
    if (!layers || !layers->Search(0, DwgImportState().layers.Find(entity.layer()).c_str(), &layer)) {
        property.SetToDefault(&dwg);
        return;
    }
    int colour = ColorFromIndex(entity.colorIndex());
    if (KtAppLandscape::InPlanner())
        colour = -1;
    const int style = LineStyleOf(dwg, entity.linetype());
    property.SetToDefault(&dwg);
    property.SetLayer(layer);
    property.SetPen(&dwg, colour, 0, style);
    if (std::isfinite(entity.linetypeScale()))
        property.SetStyleScale(entity.linetypeScale());
    const KtApp* app = KtGetApp();
    if (fill || (app && app->Is3D())) {
        auto* colours = dynamic_cast<KtTbl_COLOR*>(dwg.GetTablePtr(kTblIdColor));
        // The colour given the pen (by layer in the planner), resolved on
        // the entity's layer.
        const PfColorRef rgb = colours ? colours->GetRGB(colour, &dwg, layer) : PfColorRef(0);
        const int solid = KtTbl_COLOR::FindClosestRow(&dwg, rgb);
        property.SetPattern(&dwg, 1, solid, property.Hatch(), property.HatchScale(), property.Gradient());
    }
}

int DwgImportEntity(const AcDbEntity& entity, AcDbDatabase& db, KtDwg& dwg)
{
    KtProperty property(&dwg);
    DwgEntityProperty(dwg, entity, property, false);
    KtDwgImportState& state = DwgImportState();
    if (state.skipBlock)
        return 1;
    const KtDwgImportRoute* route = DwgImportRouteOf(entity.isA()->name());
    if (!route) {
        ++state.counts.notImported;
        return 0;
    }
    switch (route->handling) {
    case KtDwgImportHandling::Reader: {
        const int made = route->reader(entity, property, db, dwg);
        ++(made ? state.counts.imported : state.counts.notImported);
        return made;
    }
    case KtDwgImportHandling::NotBuilt:
        ++state.counts.notBuilt;
        return 0;
    case KtDwgImportHandling::Dropped:
    case KtDwgImportHandling::Accepted:
        return 1;
    }
    return 0;
}

int DwgImportBlockRecord(AcDbBlockTableRecord& record, bool definition, AcDbDatabase& db, KtDwg& dwg)
{
    if (definition)
        return 0; // block definitions become symbols in a later step
    std::vector<const AcDbEntity*> entities;
    for (AcDbObjectId id : record.entityIds()) {
        auto* entity = db.getObject<AcDbEntity>(id);
        if (entity && !entity->isErased())
            entities.push_back(entity);
    }
    const int count = int(entities.size());
    KtProcess* process = KtProcess::Current();
    if (process)
        process->SetProgress(kProgressRead);
    const double step = count > 0 ? (kProgressDone - kProgressRead) / count : 0.0;
    for (int i = 0; i < count; ++i) {
        DwgImportEntity(*entities[size_t(i)], db, dwg);
        if (process)
            process->SetProgress(kProgressRead + step * (i + 1));
    }
    return count;
}

int DwgImportBlocks(AcDbDatabase& db, KtDwg& dwg)
{
    // The walk of model space, or of paper space when model space holds
    // nothing; block definitions and groups are not imported yet.
    AcDbBlockTableRecord* model = db.modelSpace();
    int counted = model ? DwgImportBlockRecord(*model, false, db, dwg) : 0;
    if (counted == 0) {
        AcDbBlockTableRecord* paper = db.paperSpace();
        if (!paper) {
            if (AcDbSymbolTable* blocks = db.getBlockTable())
                for (AcDbObjectId id : blocks->recordIds()) {
                    auto* record = db.getObject<AcDbBlockTableRecord>(id);
                    if (record && !record->isErased() &&
                        strncasecmp(record->getName().c_str(), ACDB_PAPER_SPACE, 12) == 0) {
                        paper = record;
                        break;
                    }
                }
        }
        if (paper)
            counted = DwgImportBlockRecord(*paper, false, db, dwg);
    }
    return counted;
}

int DwgImportDatabase(AcDbDatabase& db, KtDwg& dwg)
{
    DwgImportHeader(db, dwg);
    DwgImportLinetypes(db, dwg);
    DwgImportLayers(db, dwg);
    DwgImportBlocks(db, dwg);
    return 1;
}

// ---- The import --------------------------------------------------------------

namespace {

// The current properties of the file after the walk.
void ImportCurrentProperties(AcDbDatabase& db, KtDwg& dwg)
{
    if (KtTbl_LAYER* layers = Layers(dwg)) {
        int layer = 0;
        if (layers->Search(0, DwgImportState().layers.Find(db.clayer()).c_str(), &layer))
            layers->SetState(layer, KtLayer::kCurrent);
    }
    KtVar& v = dwg.Variables();
    v.PenColor = ColorFromIndex(db.cecolor());
    v.PenStyle = LineStyleOf(dwg, db.celtype());
    if (std::isfinite(db.celtscale()))
        v.LineScaleFactor = db.celtscale();
}

// Empties the receiving drawing: the file's palette, no layers, no fields,
// the default variables.
void ResetDrawing(KtDwg& dwg)
{
    if (auto* palette = dynamic_cast<KtTbl_PALETTE*>(dwg.GetPalettePtr()))
        palette->LoadACADPalette();
    if (KtTblSort* layers = dwg.GetLayerPtr())
        layers->ZeroContents();
    if (KtTblSort* fields = dwg.GetFieldPtr())
        fields->ResetContents();
    dwg.InitVariables(nullptr);
}

// An import that left entities out says so once in a box, and its count
// holds the status line until the user's next command, over the prompt of
// the base command the opened drawing starts.
void ReportLeftOut(const KtDwgImportCounts& counts)
{
    if (counts.notBuilt == 0 && counts.notImported == 0) {
        CAD_MsgReleaseStatus();
        CAD_MsgDispatchText(kStatusClear, "");
        return;
    }
    char status[1024] = {};
    CAD_MsgFormat(status, sizeof status, Kt2_Module(), kKt2IdsImportLeftOutStatus, counts.imported, counts.notBuilt,
        counts.notImported);
    CAD_MsgHoldStatus(status);
    char box[1024] = {};
    CAD_MsgFormat(box, sizeof box, Kt2_Module(), kKt2IdsImportLeftOutBox, counts.notBuilt + counts.notImported,
        counts.notBuilt, counts.notImported, counts.imported);
    CAD_MsgDispatchText(kLeftOutBox, box);
}

// A new, empty drawing of the target's class: the program's drawing host
// makes the drawings of its documents, so its class brings what the program's
// drawings add at creation (their tables' and variables' defaults). A host
// that makes another class than the target's gives way to the core's own.
std::unique_ptr<KtDwg> NewDrawingLike(KtDwg& target)
{
    std::unique_ptr<KtDwg> made = KtDwgGetHost().GetDrawingObject(nullptr, 0);
    if (made) {
        const KtDwg& madeRef = *made;
        if (typeid(madeRef) == typeid(target))
            return made;
    }
    return std::make_unique<KtDwg>();
}

// The scratch drawing's contents into the target: through the native file's
// bytes, so that the target takes exactly what the import made.
bool HandOver(KtDwg& scratch, KtDwg& target)
{
    PfMemFile bytes;
    {
        KtSaveContext save(scratch.EntityHost(), &bytes, 0);
        scratch.Save_CAD3D(save);
        save.Flush();
    }
    // The target's own contents go first, as the reset would have emptied
    // them: a read merges its tables into what the drawing holds, and the
    // target keeps only what the file brought (no default layers of its
    // class beside the file's, no entities of an earlier import).
    ResetDrawing(target);
    if (KtDbList* list = target.GetListMain())
        list->Clear();
    KtMemFile file(bytes.GetData());
    KtLoad load(target.EntityHost(), &file, 0);
    return target.Load_CAD3D(load);
}

} // namespace

bool CAD_DwgImportDrawing(KtDwg* drawing, const std::string& path, int kind, bool /*shareDenyNone*/)
{
    if (!drawing || kind != kDwgImportKindDxf)
        return false; // DWG has no reader here; other kinds read nothing
    DwgSetImportScale(1.0);
    KtDwgImportState& state = DwgImportState();
    state.base = AcGePoint3d();
    state.skipBlock = false;
    state.counts = KtDwgImportCounts();
    KtDbHostApplicationServices& host = KtDbHostApplicationServices::Instance();
    host.SetCurrentFile(path);
    auto db = std::make_unique<AcDbDatabase>(false);
    KtProcess* process = KtProcess::Current();
    if (process)
        process->SetProgress(kProgressRead);
    const std::string reading = KtCoreText(kKt2IdsImportingDxf);
    if (process)
        process->SetMessage(reading.c_str());
    CAD_MsgDispatchText(kStatusLine, reading.c_str());
    Acad::ErrorStatus status = Acad::eOk;
    try {
        status = db->dxfIn(path, host.ErrorLogPath());
    } catch (const std::exception&) {
        status = Acad::eDxfReadError;
    }
    if (status != Acad::eOk) {
        DwgShowImportErrors();
        host.RemoveErrorLog();
        CAD_MsgDispatchText(kStatusClear, "");
        return false;
    }
    host.RemoveErrorLog();
    CAD_MsgDispatchText(kStatusLine, (reading + "...").c_str());
    state.linetypes.Clear();
    state.layers.Clear();
    state.blocks.Clear();
    // The import builds a new drawing of the target's class; the target
    // takes it only when it is complete.
    const std::unique_ptr<KtDwg> scratch = NewDrawingLike(*drawing);
    if (!scratch->Create())
        return false;
    ResetDrawing(*scratch);
    const std::string processing = KtCoreText(kKt2IdsProcessingAcad);
    if (process)
        process->SetMessage(processing.c_str());
    CAD_MsgDispatchText(kStatusLine, processing.c_str());
    DwgImportDatabase(*db, *scratch);
    ImportCurrentProperties(*db, *scratch);
    if (!HandOver(*scratch, *drawing))
        return false;
    ReportLeftOut(state.counts);
    return true;
}
