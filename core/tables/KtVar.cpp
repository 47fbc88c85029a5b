#include "core/tables/KtVar.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/hv/HvString.h"
#include "core/app/CAD_Get.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblFontSource.h"
#include "core/tables/KtTblFonts.h"
#include "core/tables/KtTblStyle.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblText.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtCmdFlags.h"
#include "core/util/KtGrammar.h"
#include "core/util/KtNumberSettings.h"
#include "platform/PfArchive.h"
#include "resources/lexifile/LexifileStringIds.h"

static_assert(sizeof(KtGeAngle) == 8 && sizeof(KtGePoint2d) == 16 && sizeof(KtGeBox3d) == 48 &&
                  sizeof(CPoint) == 8,
    "the variables stream copies values by their width");

namespace {

const KtVarEntry kCatalog[kVarCount] = {
#include "core/tables/KtVarCatalog.inc"
};

// The hatch rows from this one up are the user's, stored by name.
constexpr int32_t kFirstUserHatch = 16;
constexpr size_t kHatchNameChars = 31;

// A number read from a file beyond this magnitude is not a setting anyone
// made; like a NaN it is refused and the variable keeps its value.
constexpr double kLargestValue = 1e100;

// The sheet of a drawing when no printer tells its paper: 17 x 11 inches.
constexpr double kSheetWidth = 17.0;
constexpr double kSheetHeight = 11.0;
constexpr int32_t kSheetLandscape = 2;
constexpr int32_t kSheetPrintView = -2;
constexpr int32_t kPrintSizingFit = 1;

// Width of the value of each storage kind in the record, 0 for a text and
// a kind without a value.
unsigned WidthOf(int kind)
{
    switch (kind) {
    case kVarKindInt:
    case kVarKindUInt: return 4;
    case kVarKindDouble:
    case kVarKindPair: return 8;
    case kVarKindPoint:
    case kVarKindRect: return 16;
    case kVarKindBox: return 48;
    default: return 0;
    }
}

bool Acceptable(double v)
{
    return std::isfinite(v) && std::fabs(v) <= kLargestValue;
}

bool ThreeD()
{
    KtAppCommands* app = KtGetAppCommands();
    return app && app->Is3D();
}

bool InPlanner()
{
    KtAppCommands* app = KtGetAppCommands();
    return app && (app->AppFlags2() & kAppFlags2Planner) != 0;
}

bool UsUnits()
{
    return KtNumberSetting(kMeasurementSystem) != 0;
}

KtTbl* TableOf(int id, KtTblDrawing* drawing)
{
    KtTables* tables = KtTables::Active();
    return tables ? tables->GetTablePtr(id, drawing) : nullptr;
}

// The font table's row whose name is the family the font configuration
// gives for the setting DefaultFont, when it gives that family itself.
bool DefaultFontRow(KtTbl& fonts, int& row)
{
    const std::string face = KtIni::GetString(kDefaultFont);
    if (face.empty())
        return false;
    const std::string matched = KtFontMatchFamily(face.c_str(), KtFontSystemCodePage());
    if (matched.empty() || KtTblCompare(matched.c_str(), face.c_str(), false) != 0)
        return false;
    int first = 0;
    unsigned count = 0;
    fonts.GetRange(&first, &count);
    for (int r = first; r < first + int(count); ++r) {
        if (KtTblCompare(fonts.GetRowName(r).c_str(), matched.c_str(), false) == 0) {
            row = r;
            return true;
        }
    }
    return false;
}

// Whether what follows a stored id and type code ends the stream or begins
// the next variable: the terminator, the skip escape, or an id of the
// catalogue with its own type code.
bool VariableFollows(KtLoad& load)
{
    const int32_t id = load.ReadInt();
    if (id == 0 || uint32_t(id) == kVarSkipEscape)
        return true;
    const KtVarEntry* entry = KtVar::Entry(id);
    if (!entry)
        return false;
    const uint32_t code = load.ReadUInt();
    return code == entry->code || (code == kVarKindBox && entry->code == 0x20006);
}

// The first files of this build wrote the references to the line style and
// hatch rows as the row's name alone; the row reference record of these two
// tables is the row number, then the name. No version tells them apart, so
// what follows does: the bytes are the old form only when read as the
// number and the name no variable follows, and read as the name alone one
// does. Read as a number, a name's length byte and first three characters
// are no row a table can have (a printable third character puts it above
// 2^24), while a text from the fourth character on can end right where the
// next variable begins ("Solid" does in a new drawing's stream): such a
// number is not the number form. The position stays.
bool NameOnlyReference(KtLoad& load)
{
    constexpr int32_t kRowsBelow = 1 << 24;
    const uint64_t at = load.GetPosition();
    bool numbered = false;
    bool named = false;
    try {
        const int32_t row = load.ReadInt();
        load.ReadString();
        numbered = row >= -1 && row < kRowsBelow && VariableFollows(load);
    } catch (const PfArchiveError&) {
        numbered = false;
    }
    load.Seek(static_cast<int64_t>(at), PfSeekFrom::Begin);
    if (!numbered) {
        try {
            load.ReadString();
            named = VariableFollows(load);
        } catch (const PfArchiveError&) {
            named = false;
        }
        load.Seek(static_cast<int64_t>(at), PfSeekFrom::Begin);
    }
    return named;
}

// The value of one variable of the stream, read by the kind of its type
// code into scratch space and stored only when the entry takes it.
class ValueReader {
public:
    ValueReader(KtLoad& load, KtTblDrawing* drawing) : m_load(load), m_drawing(drawing) {}

    void Read(int kind, uint32_t code, const KtVarEntry* entry, void* field)
    {
        switch (kind) {
        case kVarKindInt: ReadInt(code, entry, field); break;
        case kVarKindUInt: {
            const uint32_t v = m_load.ReadUInt();
            Store(field, &v, 4);
            break;
        }
        case kVarKindDouble: ReadDoubles(1, field); break;
        case kVarKindText: {
            // Bounded by the bytes left, whatever the field's size.
            const std::string text = m_load.ReadString();
            if (field)
                KtVarSetText(static_cast<char*>(field), 4 * (entry->length - 1) + 1, entry->length - 1,
                    text.c_str());
            break;
        }
        case kVarKindPoint: ReadDoubles(2, field); break;
        case kVarKindBox: ReadDoubles(6, field); break;
        case kVarKindRect: ReadInts(4, field); break;
        case kVarKindPair: ReadInts(2, field); break;
        default: break; // no value
        }
    }

private:
    static void Store(void* field, const void* value, size_t size)
    {
        if (field)
            std::memcpy(field, value, size);
    }

    void ReadInt(uint32_t code, const KtVarEntry* entry, void* field)
    {
        const bool oldRevision = m_load.Version() == HvArchive::kVersion401 && m_load.TableRevision() < 3;
        if (!oldRevision && (code & 0xC0000) && entry && entry->IsLinked()) {
            int32_t row = field ? *static_cast<int32_t*>(field) : 0;
            if (KtTbl* table = TableOf(entry->linked, m_drawing)) {
                int r = row;
                if (dynamic_cast<KtTblPatterns*>(table) && NameOnlyReference(m_load))
                    table->KtTbl::LoadIndex(m_load, r);
                else
                    table->LoadIndex(m_load, r);
                row = r;
            } else {
                m_load.ReadString(); // the row's name; no table to find it in
            }
            Store(field, &row, 4);
            return;
        }
        const int32_t v = m_load.ReadInt();
        Store(field, &v, 4);
    }

    void ReadDoubles(size_t n, void* field)
    {
        double v[6];
        bool ok = true;
        for (size_t i = 0; i < n; ++i) {
            v[i] = m_load.ReadDouble();
            ok = ok && Acceptable(v[i]);
        }
        if (ok)
            Store(field, v, n * sizeof(double));
    }

    void ReadInts(size_t n, void* field)
    {
        int32_t v[4];
        for (size_t i = 0; i < n; ++i)
            v[i] = m_load.ReadInt();
        Store(field, v, n * sizeof(int32_t));
    }

    KtLoad& m_load;
    KtTblDrawing* m_drawing;
};

} // namespace

void KtVarSetText(char* buffer, unsigned bytes, unsigned chars, const char* value)
{
    KtTblCopyText(KtTblCutChars(value ? value : "", chars), buffer, bytes);
}

const KtVarEntry* KtVar::Catalog()
{
    return kCatalog;
}

const KtVarEntry* KtVar::Entry(int id)
{
    return id >= 1 && id <= kVarCount ? &kCatalog[id - 1] : nullptr;
}

const KtVarEntry* KtVar::EntryByName(const char* name)
{
    if (!name)
        return nullptr;
    for (const KtVarEntry& e : kCatalog)
        if (KtTblCompare(e.name, name, false) == 0)
            return &e;
    return nullptr;
}

void* KtVar::FieldAddress(int id)
{
    const KtVarEntry* e = Entry(id);
    return e && e->field ? e->field(*this) : nullptr;
}

const void* KtVar::FieldAddress(int id) const
{
    return const_cast<KtVar*>(this)->FieldAddress(id);
}

void KtVar::Zero(int level)
{
    for (const KtVarEntry& e : kCatalog) {
        if (!e.field || e.since > level)
            continue;
        void* f = e.field(*this);
        if (e.Kind() == kVarKindText)
            std::memset(f, 0, 4 * (e.length - 1) + 1);
        else if (const unsigned width = WidthOf(e.Kind()))
            std::memset(f, 0, width);
    }
}

void KtVarApplyTableDefaults(KtVar& v, bool us, bool threeD, bool planner)
{
#include "core/tables/KtVarDefaults.inc"
}

namespace {
KtVarSheetDefaultsCall g_sheetDefaults = nullptr;
} // namespace

KtVarSheetDefaultsCall KtVarSetSheetDefaultsCall(KtVarSheetDefaultsCall call)
{
    const KtVarSheetDefaultsCall before = g_sheetDefaults;
    g_sheetDefaults = call;
    return before;
}

void KtVar::SetToDefaults(KtTblDrawing& drawing, unsigned flags, const char* paperName)
{
    const bool threeD = ThreeD();
    Zero(kVarZeroAll);
    drawing.SetCurrentLayer(Hv::kidNotInTable);
    KtVarApplyTableDefaults(*this, UsUnits(), threeD, InPlanner());
    DrawingScale = 1.0;

    // The text font: the font table's default, or the row of the family the
    // setting DefaultFont names when the font configuration has that family.
    if (KtTbl_FONT* fonts = dynamic_cast<KtTbl_FONT*>(TableOf(kTblIdFont, &drawing))) {
        TextFont = fonts->GetDefaultFont();
        int row = 0;
        if (DefaultFontRow(*fonts, row))
            TextFont = row;
    }
    DimTextFont = TextFont;
    DBVisibleFont = TextFont;

    SnapMode = drawing.UserSnap();
    ZoomFactor = KtIni::GetNumber(kZoomFactor);
    CloudBulge = KtIni::GetNumber(kCloudBulge);
    DrawingScaleType = KtIni::GetIndex(kScaleType);
    DrawingCodePage = kVarFileCodePage;
    // The radial and diameter formats are texts a translated library changes.
    char format[256] = "";
    CAD_MsgLoadString(nullptr, kIdsR8613, format, sizeof format);
    KtVarSetText(DimFormatRadial, format);
    CAD_MsgLoadString(nullptr, kIdsText8612, format, sizeof format);
    KtVarSetText(DimFormatDiameter, format);

    // The default pen is never the colour-table row nearest to the sheet.
    const int32_t k = threeD ? 15 : 0;
    PenColor = KtTbl_COLOR::FindClosestRow(&drawing, CAD_GetSheetColor()) == k ? 7 : k;

    // No printer record: the page fields stay cleared.
    PageSize = 0;
    PageSource = 0;
    PageLength = 0;
    PageWidth = 0;

    // The printer's sheet is that of the drawing's own variables.
    if (!(flags & kVarKeepSheet) && g_sheetDefaults && &drawing.Variables() == this) {
        g_sheetDefaults(drawing, paperName);
    } else if (!(flags & kVarKeepSheet)) {
        PrintView = kSheetPrintView;
        PrintSizingMethod = kPrintSizingFit;
        DrawingScale = 1.0;
        SheetPages = CPoint(1, 1);
        SheetMargin = KtGeBox3d();
        SheetOrigin = KtGePoint2d(0, 0);
        SheetSize = KtGePoint2d(kSheetWidth, kSheetHeight);
        SheetSizingMethod = 0;
        DrawingSheet = KtGeBox3d(0, 0, 0, kSheetWidth, kSheetHeight, 0);
        SheetOrient = kSheetLandscape;
        PageOrient = kSheetLandscape;
    }
    DrawingExtents = DrawingSheet;
}

// ---- The variables stream ------------------------------------------------------

void KtVar::Save_CAD3D(KtSaveContext& save, KtTblDrawing* drawing) const
{
    KtVar& self = const_cast<KtVar&>(*this);
    for (const KtVarEntry& e : kCatalog) {
        if (!e.field)
            continue;
        const void* f = e.field(self);
        save.WriteInt(e.id);
        save.WriteUInt(e.code);
        switch (e.Kind()) {
        case kVarKindInt: {
            const int32_t v = *static_cast<const int32_t*>(f);
            if ((e.code & 0xC0000) && e.IsLinked()) {
                // A table a later layer fills (the hatch styles) keeps no
                // rows yet, so its default row has no name to write; asking
                // for it would report a missing row on every save.
                // The pattern tables write the row number besides the name,
                // and write it without a row too.
                KtTbl* table = TableOf(e.linked, drawing);
                if (table && (table->GetCount() > 0 || dynamic_cast<KtTblPatterns*>(table)))
                    table->SaveIndex(save, v);
                else
                    save.WriteString(std::string());
            } else {
                save.WriteInt(v);
            }
            break;
        }
        case kVarKindUInt: save.WriteUInt(*static_cast<const uint32_t*>(f)); break;
        case kVarKindText: save.WriteString(static_cast<const char*>(f)); break;
        case kVarKindDouble:
        case kVarKindPoint:
        case kVarKindBox:
            for (unsigned i = 0; i < WidthOf(e.Kind()) / 8; ++i)
                save.WriteDouble(static_cast<const double*>(f)[i]);
            break;
        case kVarKindRect:
        case kVarKindPair:
            for (unsigned i = 0; i < WidthOf(e.Kind()) / 4; ++i)
                save.WriteInt(static_cast<const int32_t*>(f)[i]);
            break;
        default: break;
        }
    }
    save.WriteInt(0);
    if (HatchStyle >= kFirstUserHatch) {
        KtTbl* hatches = TableOf(kTblIdHatchStyle, drawing);
        const std::string name = hatches ? hatches->GetRowName(HatchStyle) : std::string();
        save.WriteString(KtTblCutChars(name.c_str(), kHatchNameChars));
    }
}

void KtVar::Load_CAD3D(KtLoad& load, KtTblDrawing* drawing)
{
    ValueReader reader(load, drawing);
    for (int32_t id = load.ReadInt(); id != 0; id = load.ReadInt()) {
        if (uint32_t(id) == kVarSkipEscape) {
            const uint16_t count = load.ReadUShort();
            load.CheckCount(count, 1, "skipped variable bytes");
            load.Seek(count, PfSeekFrom::Current);
            continue;
        }
        uint32_t code = load.ReadUInt();
        if (code == kVarKindBox) // boxes of older programs
            code = 0x20006;
        const KtVarEntry* entry = Entry(id);
        void* field = entry && entry->field && entry->code == code ? entry->field(*this) : nullptr;
        reader.Read(int(code & 0xFF), code, entry, field);
        // Limited as soon as read, so that a stream broken off later leaves
        // no fill out of range.
        if (field && (id == kVarFillColor || id == kVarFillGradient)) {
            int32_t& fill = *static_cast<int32_t*>(field);
            fill = std::clamp(fill, 0, 255);
        }
        if (id == kVarDBVisibleFont && field) {
            KtTbl_FONT* fonts = dynamic_cast<KtTbl_FONT*>(TableOf(kTblIdFont, drawing));
            if (fonts) {
                int first = 0;
                unsigned count = 0;
                fonts->GetRange(&first, &count);
                const bool inside = DBVisibleFont >= first && int64_t(DBVisibleFont) < int64_t(first) + count;
                if (!inside || KtTblCompare(fonts->GetRowName(DBVisibleFont).c_str(), "marlett", false) == 0)
                    DBVisibleFont = fonts->GetDefaultFont();
            }
        }
    }
    SnapMode = drawing ? drawing->UserSnap() : SnapMode;
    if (std::fabs(WallWidth) <= 1e-6)
        WallWidth = UsUnits() ? 0.25 : 0.19685039370078738;
    FillColor = std::clamp(FillColor, 0, 255);
    FillGradient = std::clamp(FillGradient, 0, 255);
    if (HatchStyle > 15) {
        char name[4 * kHatchNameChars + 1];
        load.ReadString(name, sizeof name);
        const std::string cut = KtTblCutChars(name, kHatchNameChars);
        int32_t row = 1;
        if (!drawing || !drawing->ParseUserHatch(cut, row))
            row = 1;
        HatchStyle = row;
    }
    if (drawing)
        drawing->SetUCStoGrid();
}

// ---- Access by id ----------------------------------------------------------------

bool KtVar::GetVariable(int id, void* buffer, unsigned size) const
{
    const KtVarEntry* e = Entry(id);
    const void* f = FieldAddress(id);
    if (!f || !buffer)
        return false;
    if (e->Kind() == kVarKindText) {
        KtTblCopyText(KtTblCutChars(static_cast<const char*>(f), e->length - 1), static_cast<char*>(buffer), size);
        return true;
    }
    const unsigned width = WidthOf(e->Kind());
    if (!width)
        return false;
    std::memcpy(buffer, f, width);
    return true;
}

bool KtVar::SetVariable(int id, const void* value)
{
    const KtVarEntry* e = Entry(id);
    void* f = FieldAddress(id);
    if (!f)
        return false;
    if (e->Kind() == kVarKindText) {
        KtVarSetText(static_cast<char*>(f), 4 * (e->length - 1) + 1, e->length - 1, static_cast<const char*>(value));
        return true;
    }
    const unsigned width = WidthOf(e->Kind());
    if (!width || !value)
        return false;
    std::memcpy(f, value, width);
    return true;
}

bool KtVar::GetVariableInfo(int position, int& id, unsigned long& code, void** field, unsigned& length)
{
    if (position < 0 || position >= kVarCount)
        return false;
    const KtVarEntry& e = kCatalog[position];
    code = e.code;
    id = e.id;
    if (!e.field)
        return false;
    if (field)
        *field = e.field(*this);
    length = e.length;
    return true;
}

bool KtVar::GetVariableInfo(const char* name, int& id, unsigned long& code, unsigned& length)
{
    const KtVarEntry* e = EntryByName(name);
    if (!e) {
        id = 0;
        code = 0;
        length = 0;
        return false;
    }
    id = e->id;
    code = e->code;
    length = e->length;
    return e->HasStorage();
}

void KtVar::ScaleData(double factor)
{
    for (const KtVarEntry& e : kCatalog) {
        if (!e.field || e.length != 1)
            continue;
        double* f = static_cast<double*>(e.field(*this));
        if (e.Kind() == kVarKindDouble) {
            f[0] *= factor;
        } else if (e.Kind() == kVarKindPoint) {
            f[0] *= factor;
            f[1] *= factor;
        }
    }
}
