/*
 * Runs the property bar's controls from a table of kinds: a drop-down's constructor finds its row
 * there, and the shared methods take from it the table to list, the drawing value to show, the
 * apply function and the sample to paint. Values come in from the active drawing's variables
 * through UpdateOnChange and go out to the selection through ApplyRow. The drawing is looked up
 * again at each call and can be null, so a control follows a change of view without being told.
 * The painter's switches work from a smaller table in the same way.
 */
#include "core/bars/KtCtl_Prop.h"

#include <cstdlib>
#include <cstring>

#include "core/app/KtApp.h"
#include "core/app/KtAppCurrent.h"
#include "core/app/KtAppLandscape.h"
#include "core/app/KtCtlRegistry.h"
#include "core/bars/CAD_PropBarApply.h"
#include "core/bars/CAD_PropBarCurrent.h"
#include "core/bars/KtBar_Property.h"
#include "core/bars/KtBars.h"
#include "core/bars/KtPropertyPainter.h"
#include "core/commands/CAD_Cmd.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/entities/KtTextEditHost.h"
#include "core/entities/KtDbText.h"
#include "core/text/KtTextFragment.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/render/KtBitmap.h"
#include "core/render/KtHatchPattern.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawItem.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblSort.h"
#include "core/tables/KtTblStyle.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "platform/PfDrawTarget.h"

namespace {

// The tables of the controls.
constexpr int kTblTables = 0;
constexpr int kTblLayer = 2;
constexpr int kTblColour = 7;
constexpr int kTblStyle = 9;
constexpr int kTblHatch = 10;
constexpr int kTblWidth = 21;
constexpr int kTblPalette = 30;
constexpr int kTblPattern = 36;
constexpr int kTblTexture = 82;
constexpr int kTblGradientType = 123;

// Both markers are negative, so they stay apart from real rows, which count from 0. A pen value
// can hold either a row or one of these.
constexpr int kByLayer = -1;
constexpr int kBySymbol = -2;
// The face mode of a table's drawing of a row's sample.
constexpr unsigned kFaceSample = 2;
// (The hatch tip's kIdsScaleRotation, 10586, and the typing step's name
// kIdsTyping, 10176, are the string table's.)
// The number formats of the hatch tip's scale and angle.
constexpr std::uint32_t kFmtTipScale = 0x10007;
constexpr std::uint32_t kFmtTipAngle = 0x40007;
// The command ids of the switches' check boxes (their icons).
constexpr int kCmdPropLayerIcon = 437, kCmdPropColorIcon = 438, kCmdPropWidthIcon = 439;
constexpr std::uint32_t kButtonStyle = 0x2000;
constexpr std::uint32_t kNoneStyle = 0x2400;
constexpr int kCtlHatchScale = 2859;

// The text of message id ("" when it has none).
std::string Message(unsigned id)
{
    // Holds 511 characters and the terminator. A status other than OK gives an empty text, so what
    // a failed load left in the buffer is not used.
    char buffer[512] = "";
    if (CAD_MsgLoadString(nullptr, id, buffer, sizeof buffer) != KT_STATUS_OK)
        return {};
    return buffer;
}

// Goes through the active view, so the result changes when the user moves to another drawing.
// Don't keep it between calls.
KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

KtVar* Vars()
{
    KtDwg* drawing = ActiveDrawing();
    return drawing ? &drawing->Variables() : nullptr;
}

// The first entity of selection set 0 of the active drawing (null: none).
KtDbEntity* FirstSelected(KtDwg* drawing)
{
    KtSets* sets = drawing ? KtDwgGetSets(drawing) : nullptr;
    return sets ? sets->GetOneEntity(0) : nullptr;
}

// The actual colour, width and style of entity's pen in drawing.
bool PenActuals(KtDwg* drawing, KtDbEntity* entity, int& colour, int& width, int& style)
{
    // The results land in locals first, so the caller's three values stay as they were when the
    // drawing, the entity or the lookup fails.
    KtDbDrawing* host = drawing ? drawing->EntityHost() : nullptr;
    std::int32_t c = 0, w = 0, s = 0;
    if (!host || !entity || !host->GetActuals(entity->Pen(), &c, &w, &s))
        return false;
    colour = c, width = w, style = s;
    return true;
}

KtTbl* ActiveTable(int id)
{
    KtCtlTableRows* rows = KtCtlGetTableRows();
    return rows ? rows->ActiveTable(id) : nullptr;
}

// The active command's context menu gets command, made first when the
// command has none.
void AppendToCommandMenu(int command)
{
    KtCmd* active = KtGetCmdHost().ActiveCommand();
    if (!active)
        return;
    // The menu has to exist before a command can be appended to it.
    if (!active->IsContextMenu())
        active->CreateContextMenu();
    active->AppendContextMenu(command, 0);
}

// The look of a control's marker.
KtPropMarkerLook MarkerLook(KtCtl& control)
{
    // The order of the tests is the precedence: disabled wins over pressed, and pressed over hot.
    // A control that isn't flat gets the plain look whatever its state.
    if (!control.IsFlat())
        return KtPropMarkerLook::Plain;
    if (control.IsState(kCtlStateDisabled))
        return KtPropMarkerLook::Disabled;
    if (control.IsState(kCtlStatePressed))
        return KtPropMarkerLook::Pressed;
    if (control.IsState(kCtlStateHot))
        return KtPropMarkerLook::Hot;
    return KtPropMarkerLook::Plain;
}

CRect ClientOf(const KtCtl& control)
{
    // A control made without a body window still gets a place to paint in, its base rectangle.
    return control.Body() ? control.Body()->ClientRect() : control.BaseRect();
}

void PaintMarkerOf(KtCtlTable& control, PfDrawTarget& dc)
{
    // Takes the row from the control itself, not from the drawing's variables, so SetRow must have
    // run for the marker to be current.
    KtPropBarPaintMarker(dc, ClientOf(control), control.GetRow(), KtAppLandscape::InGlyphor(), MarkerLook(control));
}

// The table's sample of row in rect, drawn with an item record that carries
// the control's window when withItem.
int DrawSample(KtCtl& control, int tableId, int row, PfDrawTarget& dc, const CRect& rect, bool withItem)
{
    // Gives 0 without drawing when the table is missing or the rectangle is empty; otherwise the
    // result is the table's own.
    KtTbl* table = ActiveTable(tableId);
    if (!table || rect.Width() <= 0 || rect.Height() <= 0)
        return 0;
    tagRECT cell{rect.left, rect.top, rect.right, rect.bottom};
    KtTblDrawItem item;
    item.target = &dc;
    item.rect = cell;
    item.data = row;
    item.window = control.GetWindow();
    return table->DrawComboIcon(dc, row, cell, withItem ? &item : nullptr, kFaceSample);
}

// The planner's tooltips are preceded by the drawing's property group.
std::string PlannerTip(const std::string& tip)
{
    // Without a drawing, or outside the planner, the tip comes back unchanged.
    KtDwg* drawing = ActiveDrawing();
    if (!drawing || !KtAppLandscape::InPlanner())
        return tip;
    return drawing->GetPropertyGroupName() + " " + tip;
}

// The layer table's row of the drawing's current layer (0 when it has none).
int CurrentLayerRow(KtDwg* drawing)
{
    KtTblSort* layers = drawing ? drawing->GetLayerPtr() : nullptr;
    // A missing layer table and a handle the table doesn't hold both come out negative here, and
    // both end as row 0.
    const int row = layers ? layers->FindHandle(drawing->CurrentLayer()) : -1;
    return row < 0 ? 0 : row;
}

// The in-place text editor's selected text takes colour row in a step of
// its own; typing after it starts a new step; the colour becomes current.
void ColourEditedText(int row)
{
    KtTextEditHost& editor = KtGetTextEditHost();
    KtDbText* text = editor.EditorText(false);
    // Text whose owner is another kind of host is left unformatted, but the colour still becomes
    // the application's pen colour below.
    auto* owner = text ? dynamic_cast<KtDwgEntityHost*>(text->GetDwg()) : nullptr;
    if (text && owner) {
        KtTextFragment colour;
        colour.SetColor(row);
        editor.HideCaret();
        // The first step must be open before the format changes, and the typing step must follow
        // it. Otherwise undoing the typing would take the colour with it, or the colour would join
        // the typing before it.
        owner->Drawing().UndoOpen(kCmdPropPenColor);
        // The mask limits the change to the colour; the fragment's other fields are unset and must
        // not reach the text.
        text->SetSelectionFormat(colour, KtTextFragment::kFormatColor);
        owner->Drawing().UndoOpen(Message(kIdsTyping).c_str());
        editor.ShowCaret(1);
    }
    if (KtApp* app = KtGetApp())
        app->SetPenColor(row);
}

} // namespace

// ---- The markers ---------------------------------------------------------------------

namespace {

// The markers' pictures: 'k' black, 'w' white, 'g' grey, 'b' blue, 'y'
// yellow, '.' transparent (magenta).
struct MarkerArt {
    // The picture is one string of size × size characters, top row first and without separators:
    // 81 for a 9-pixel marker, 256 for a 16-pixel one. MakeDib indexes it by size alone, so the
    // two must agree.
    int id, size;
    const char* rows;
};
constexpr MarkerArt kMarkers[] = {
    // Three stacked layers.
    {kPropBarMarkerByLayer, 9,
        "...kkk..."
        ".kkyyykk."
        "kyyyyyyyk"
        ".kkyyykk."
        "kbbkkkbbk"
        ".kkbbbkk."
        "kwwkkkwwk"
        ".kkwwwkk."
        "...kkk..."},
    // A symbol: a small framed square with a dot.
    {kPropBarMarkerBySymbol, 9,
        "kkkkkkkkk"
        "kwwwwwwwk"
        "kwwwbwwwk"
        "kwwbbbwwk"
        "kwbbbbbwk"
        "kwwbbbwwk"
        "kwwwbwwwk"
        "kwwwwwwwk"
        "kkkkkkkkk"},
    // The stacked layers at 16 × 16.
    {kPropBarMarkerByLayerLarge, 16,
        "......kkkk......"
        "....kkyyyykk...."
        "..kkyyyyyyyykk.."
        "kkyyyyyyyyyyyykk"
        "..kkyyyyyyyykk.."
        "kk..kkyyyykk..kk"
        "kbbk..kkkk..kbbk"
        "..kkbbk..kbbkk.."
        "kk..kkbbbbkk..kk"
        "kwwk..kkkk..kwwk"
        "..kkwwk..kwwkk.."
        "....kkwwwwkk...."
        "......kkkk......"
        "................"
        "................"
        "................"},
};

// Writes the low byte first, as a DIB header needs whatever the machine's byte order. The value
// 768 in 4 bytes becomes 0, 3, 0, 0.
void PutLE(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Builds a 24-bit DIB in memory, a 40-byte header with the pixels straight after it, since this
// depth needs no colour table.
std::vector<std::uint8_t> MakeDib(const MarkerArt& art)
{
    const int size = art.size;
    // DIB rows are padded to a multiple of 4 bytes. Size 9 has 27 bytes of pixels, and (27 + 3) /
    // 4 * 4 gives 28, one byte of padding; size 16 has 48 and needs none.
    const int stride = (size * 3 + 3) / 4 * 4;
    // The zero fill matters: it supplies the padding bytes and the header fields not written
    // below, among them the compression, where 0 means uncompressed. A 9-pixel marker takes 40 +
    // 28 * 9 = 292 bytes.
    std::vector<std::uint8_t> dib(40 + static_cast<std::size_t>(stride) * size, 0);
    // The offsets are those of BITMAPINFOHEADER: header size, width, height, planes, bits per
    // pixel and, at 20, the image size. The positive height is what declares the rows bottom-up.
    PutLE(dib, 0, 40, 4);
    PutLE(dib, 4, size, 4);
    PutLE(dib, 8, size, 4);
    PutLE(dib, 12, 1, 2);
    PutLE(dib, 14, 24, 2);
    PutLE(dib, 20, static_cast<std::uint32_t>(stride * size), 4);
    for (int y = 0; y < size; ++y) {
        // Bottom-up rows.
        std::uint8_t* row = dib.data() + 40 + static_cast<std::size_t>(size - 1 - y) * stride;
        for (int x = 0; x < size; ++x) {
            // Starts as magenta, the transparent key, so '.' and any letter without a case below
            // leave the pixel unpainted.
            std::uint8_t r = 255, g = 0, b = 255;
            switch (art.rows[y * size + x]) {
            case 'k': r = g = b = 0; break;
            case 'w': r = g = b = 255; break;
            case 'g': r = g = b = 128; break;
            case 'b': r = 0, g = 0, b = 192; break;
            case 'y': r = 224, g = 192, b = 0; break;
            default: break;
            }
            // A 24-bit DIB stores blue, green, red, in that order.
            row[3 * x] = b, row[3 * x + 1] = g, row[3 * x + 2] = r;
        }
    }
    return dib;
}

} // namespace

const std::vector<std::uint8_t>* KtPropBarMarkerBitmap(int id)
{
    // Built on the first call and kept until the program ends, so the pointers handed out stay
    // valid. The entries run in step with kMarkers: a marker added there needs an entry here and a
    // higher loop bound.
    static const std::vector<std::uint8_t> dibs[] = {MakeDib(kMarkers[0]), MakeDib(kMarkers[1]), MakeDib(kMarkers[2])};
    for (int i = 0; i < 3; ++i)
        if (kMarkers[i].id == id)
            return &dibs[i];
    return nullptr;
}

CRect KtPropBarMarkerRect(const CRect& client, bool large)
{
    // The large marker is 16 pixels square and set in by 2, the small one 9 and set in by 1. With
    // the client at 0, 0 they span 2 to 18 and 1 to 10. The client's right and bottom edges aren't
    // looked at, so a small client doesn't shrink the marker.
    return large ? CRect(client.left + 2, client.top + 2, client.left + 18, client.top + 18)
                 : CRect(client.left + 1, client.top + 1, client.left + 10, client.top + 10);
}

bool KtPropBarPaintMarker(PfDrawTarget& dc, const CRect& client, int row, bool large, KtPropMarkerLook look)
{
    // The row alone decides whether anything is drawn: an ordinary row returns false before the
    // target is touched.
    int id = 0;
    if (row == kByLayer)
        id = large ? kPropBarMarkerByLayerLarge : kPropBarMarkerByLayer;
    else if (row == kBySymbol)
        id = kPropBarMarkerBySymbol;
    else
        return false;
    const std::vector<std::uint8_t>* dib = KtPropBarMarkerBitmap(id);
    // The By-Symbol picture is 9 × 9 in every program.
    const CRect place = KtPropBarMarkerRect(client, large && id == kPropBarMarkerByLayerLarge);
    const PfRect dest{place.left, place.top, place.Width(), place.Height()};
    // The key flag goes with every look; without it the magenta around the picture would be
    // painted. The look adds at most one flag more.
    std::uint32_t flags = KtBitmap::kPaintMagentaKey;
    switch (look) {
    case KtPropMarkerLook::Disabled: flags |= KtBitmap::kPaintDisabled; break;
    case KtPropMarkerLook::Pressed: flags |= KtBitmap::kPaintPushed; break;
    case KtPropMarkerLook::Hot: flags |= KtBitmap::kPaintChecked; break;
    case KtPropMarkerLook::Plain: break;
    }
    return KtBitmap::DibPaint(dc, dib, nullptr, dest, flags, nullptr, true);
}

// ---- The property bar's controls, found --------------------------------------------

namespace {

// The finder used unless another is installed; it answers null while there is no property bar.
KtCtl* BarControl(int id)
{
    KtBar_Property* bar = KtBar_Property::Global();
    return bar ? bar->RememberedControl(id) : nullptr;
}
// Never null: it starts as BarControl, and the setter puts BarControl back when given null.
// KtPropBarFindControl calls it unchecked on that ground.
KtPropBarControlFinder g_finder = &BarControl;

} // namespace

KtPropBarControlFinder KtPropBarSetControlFinder(KtPropBarControlFinder finder)
{
    // The previous finder is handed back so that a caller can put it back afterwards.
    const KtPropBarControlFinder before = g_finder;
    g_finder = finder ? finder : &BarControl;
    return before;
}

KtCtl* KtPropBarFindControl(int id)
{
    return g_finder(id);
}

// ---- The table drop-downs -----------------------------------------------------------

// What the dropper takes for a drop-down.
enum class KtPropDropper {
    None,      // nothing: the control's own dropper
    Repaint,   // the control repaints when an entity is selected
    PenColour, // the selected entity's actual pen colour
    PenWidth,  // ... its actual pen width
    PenStyle,  // ... its actual pen style
};

// What a drop-down paints in its sample's place.
enum class KtPropSample {
    None,     // the table's own painting
    WithItem, // the table's sample of the current row, with the window's item record
    Plain,    // the table's sample of the current row
};

// The header only declares this type, so its layout can change here without touching the header's
// users. Controls hold a reference to a row of kKinds, which lives as long as the program.
struct KtCtl_PropTable::Kind {
    // The default id of the control, used as the key for KindOf. A control made under another id
    // keeps its kind: KtCtl_TextColor passes its own id on but uses the row of 2674.
    int id;
    // The table drop-down's style, table flags, table, first row and icon.
    std::uint32_t style, options;
    // The list starts at row 0 of its table, except for the hatch, which starts at row 1.
    int table, firstRow, icon;
    // The sample's place in the control (empty: the table's own).
    CRect sampleRect;
    // The drawing's value the control shows (null: the control's own).
    int KtVar::*current;
    // Gives a row chosen to the selection (null: the control's own).
    void (*apply)(KtDwg* drawing, int row);
    // Whether the control shows the drawing's value again before its list
    // drops down.
    bool refreshOnDrop;
    // Any value but None needs a current member, because UserPaint reads the drawing through it
    // without a test.
    KtPropSample sample;
    // Whether the sample carries the By-Layer and By-Symbol markers.
    bool marker;
    // The three pen values need a current member too, since Dropper writes through it.
    KtPropDropper dropper;
    // Whether the planner's tip names the drawing's property group first.
    bool plannerTip;
};

namespace {

using Kind = KtCtl_PropTable::Kind;
// Four rows have no apply function: layer, pen colour, gradient type and texture. Their classes
// override ApplyRow, and a new row without one must do the same or its choices are dropped. The
// layer has no current member either, because its value is a handle and not a row.
constexpr Kind kKinds[] = {
    {2676, 0x2001C00, 0x58, kTblLayer, 0, kCmdPropLayer, CRect(), nullptr, nullptr, true, KtPropSample::None, false,
        KtPropDropper::None, false},
    {2674, 0x2C00, 8, kTblColour, 0, kCmdPropPenColor, CRect(), &KtVar::PenColor, nullptr, true, KtPropSample::None,
        false, KtPropDropper::PenColour, false},
    {2679, 0x2C00, 8, kTblStyle, 0, kCmdPropPenStyle, CRect(0, 13, 33, 15), &KtVar::PenStyle,
        &CAD_PropBarApplyPenStyle, true, KtPropSample::WithItem, true, KtPropDropper::PenStyle, false},
    {2680, 0x2C00, 8, kTblWidth, 0, kCmdPropPenWidth, CRect(18, 0, 33, 15), &KtVar::PenWidth,
        &CAD_PropBarApplyPenWidth, true, KtPropSample::Plain, true, KtPropDropper::PenWidth, false},
    {2677, 0x2C00, 0x28, kTblPattern, 0, 0, CRect(), &KtVar::PatternMethod, &CAD_PropBarApplyFillMethod, true,
        KtPropSample::None, false, KtPropDropper::None, true},
    // The palette's colours drop down as they are.
    {2678, 0x2C00, 0x440, kTblPalette, 0, 0, CRect(1, 1, 16, 17), &KtVar::FillColor, &CAD_PropBarApplyFillColor,
        false, KtPropSample::WithItem, false, KtPropDropper::Repaint, true},
    {3274, 0x2C00, 0x440, kTblPalette, 0, 0, CRect(1, 1, 16, 17), &KtVar::FillGradient, &CAD_PropBarApplyGradient,
        false, KtPropSample::WithItem, false, KtPropDropper::Repaint, true},
    {2861, 0x2001C00, 0x410, kTblGradientType, 0, 0, CRect(), &KtVar::GradientType, nullptr, true,
        KtPropSample::None, false, KtPropDropper::None, false},
    {2675, 0x2C00, 8, kTblHatch, 1, 0, CRect(0, 1, 17, 17), &KtVar::HatchStyle, &CAD_PropBarApplyHatch, true,
        KtPropSample::WithItem, false, KtPropDropper::Repaint, false},
    {kCtlPropTexture, 0x2C00, 2, kTblTexture, 0, 0, CRect(-2, 0, 20, 16), &KtVar::Texture, nullptr, true,
        KtPropSample::WithItem, false, KtPropDropper::Repaint, false},
};

// The reference points into kKinds, not at a copy, so a control may keep it. An id without a row
// stops the program.
const Kind& KindOf(int id)
{
    for (const Kind& kind : kKinds)
        if (kind.id == id)
            return kind;
    // Only the drop-downs above are made over this class.
    std::abort();
}

} // namespace

// The two ids are separate on purpose: id is what this control answers to, kindId picks its
// behaviour.
KtCtl_PropTable::KtCtl_PropTable(int id, int kindId) : KtCtlTable(id), m_kind(KindOf(kindId)) {}

// The table must be created before the sample rectangle and the row are set. UpdateOnChange is
// virtual and called from here, not from the constructor, so a subclass such as the layer gets its
// own version.
bool KtCtl_PropTable::Init()
{
    if (!CreateTable(m_kind.style, m_kind.options, m_kind.table, m_kind.firstRow, m_kind.icon))
        return false;
    if (!m_kind.sampleRect.IsRectEmpty())
        SetUserRect(m_kind.sampleRect);
    UpdateOnChange();
    return true;
}

void KtCtl_PropTable::UpdateOnChange()
{
    // Without a drawing, or for a kind without a current member, the row shown stays as it is.
    if (KtVar* v = Vars(); v && m_kind.current)
        SetRow(v->*m_kind.current);
}

void KtCtl_PropTable::ApplyRow(int row)
{
    if (m_kind.apply)
        m_kind.apply(ActiveDrawing(), row);
}

void KtCtl_PropTable::DropDown()
{
    // Comes before OpenList so that the list drops down with the drawing's present value as its
    // row.
    if (m_kind.refreshOnDrop)
        UpdateOnChange();
    OpenList();
}

void KtCtl_PropTable::Dropper()
{
    // The first two kinds finish inside the switch; the pen kinds break out of it and share the
    // code below.
    switch (m_kind.dropper) {
    case KtPropDropper::None: KtCtlTable::Dropper(); return;
    case KtPropDropper::Repaint:
        if (FirstSelected(ActiveDrawing()))
            Repaint();
        return;
    case KtPropDropper::PenColour:
    case KtPropDropper::PenWidth:
    case KtPropDropper::PenStyle: break;
    }
    KtDwg* drawing = ActiveDrawing();
    int colour = 0, width = 0, style = 0;
    // Fails for a null drawing too, so the drawing can be used without a test from here on.
    if (!PenActuals(drawing, FirstSelected(drawing), colour, width, style))
        return;
    const int value = m_kind.dropper == KtPropDropper::PenColour  ? colour
                      : m_kind.dropper == KtPropDropper::PenWidth ? width
                                                                  : style;
    // Changes the current value for what is drawn next; the selected entity isn't modified. The
    // variable and the control's row are set together, because UserPaint takes the sample from the
    // one and the marker from the other.
    drawing->Variables().*m_kind.current = value;
    SetRow(value);
    Repaint();
}

// Returns 1 when the control did its own painting and 0 when there is no drawing to show.
int KtCtl_PropTable::UserPaint(PfDrawTarget& dc, const CRect& rect)
{
    if (m_kind.sample == KtPropSample::None)
        return KtCtlTable::UserPaint(dc, rect);
    KtDwg* drawing = ActiveDrawing();
    if (!drawing)
        return 0;
    // A disabled control leaves its sample out, but still gets its marker below, in the disabled
    // look when it is flat.
    if (!IsState(kCtlStateDisabled))
        DrawSample(*this, m_kind.table, drawing->Variables().*m_kind.current, dc, rect,
            m_kind.sample == KtPropSample::WithItem);
    // Painted after the sample, which would otherwise cover it.
    if (m_kind.marker)
        PaintMarkerOf(*this, dc);
    return 1;
}

std::string KtCtl_PropTable::GetControlTip()
{
    const std::string tip = KtCtlTable::GetControlTip();
    return m_kind.plannerTip ? PlannerTip(tip) : tip;
}

void KtCtl_PropTable::AppendContextMenu()
{
    AppendToCommandMenu(kCmdPropContextSheet);
}

// ---- The layer -----------------------------------------------------------------------

void KtCtl_PropLayer::UpdateOnChange()
{
    // Without a drawing the last row stays; with one, a current layer the table doesn't hold shows
    // as row 0.
    if (KtDwg* drawing = ActiveDrawing())
        SetRow(CurrentLayerRow(drawing));
}

void KtCtl_PropLayer::ApplyRow(int row)
{
    KtDwg* drawing = ActiveDrawing();
    KtTblSort* layers = drawing ? drawing->GetLayerPtr() : nullptr;
    if (!layers)
        return;
    // The list deals in rows, but a layer is known by its handle, so the row is translated before
    // it is applied.
    CAD_PropBarApplyLayer(drawing, layers->GetHandle(row));
}

void KtCtl_PropLayer::Dropper()
{
    KtDwg* drawing = ActiveDrawing();
    KtDbEntity* entity = FirstSelected(drawing);
    KtTblSort* layers = drawing ? drawing->GetLayerPtr() : nullptr;
    if (!entity || !layers)
        return;
    const int layer = entity->Layer();
    const int row = layers->FindHandle(layer);
    // Nothing has changed up to here, so an entity whose layer isn't in the table leaves the
    // control and the current layer as they were.
    if (row < 0)
        return;
    SetRow(row);
    drawing->SetCurrentLayer(layer);
    CAD_PropBarSetLayer(drawing, layer);
    Repaint();
}

void KtCtl_PropLayer::AppendContextMenu()
{
    AppendToCommandMenu(kCmdPropSheetLayers);
}

// ---- The pen colour ------------------------------------------------------------------

void KtCtl_PropColor::ApplyRow(int row)
{
    KtDwg* drawing = ActiveDrawing();
    if (!drawing)
        return;
    // During text editing the colour goes to the text selected in the editor, and the selected
    // entities are left alone. The test is made at each choice, as the active command can change
    // between two of them.
    KtCmd* active = KtGetCmdHost().ActiveCommand();
    if (active && CAD_CmdIsTextEdit(active->GetCommandID())) {
        ColourEditedText(row);
        return;
    }
    CAD_PropBarApplyPenColor(drawing, row);
}

int KtCtl_PropColor::UserPaint(PfDrawTarget& dc, const CRect& rect)
{
    KtDwg* drawing = ActiveDrawing();
    if (!drawing)
        return 0;
    if (!IsState(kCtlStateDisabled)) {
        // The swatch is always the drawing's pen colour, By-Layer resolved
        // to the current layer's.
        if (auto* colours = dynamic_cast<KtTbl_COLOR*>(drawing->GetColorPtr())) {
            const PfColorRef rgb = colours->GetRGB(drawing->Variables().PenColor, drawing, drawing->CurrentLayer());
            // The mask keeps the three colour bytes and drops the top one. The extra pixel each
            // way covers the rectangle's right and bottom edges: a 16-pixel width fills 17.
            dc.FillRect(PfRect{rect.left, rect.top, rect.Width() + 1, rect.Height() + 1}, rgb & 0xFFFFFF);
        }
    }
    // Outside the disabled test, so a greyed control without a swatch still shows By-Layer or
    // By-Symbol.
    PaintMarkerOf(*this, dc);
    return 1;
}

// ---- The fill method -----------------------------------------------------------------

void KtCtl_PropPattern::Dropper()
{
    KtDwg* drawing = ActiveDrawing();
    KtDbEntity* entity = FirstSelected(drawing);
    if (!entity)
        return;
    // Held as a copy, so the method and the index belong together whatever the calls below change.
    const KtProperty property = entity->Property();
    const int method = property.PatternMethod();
    const int value = property.PatternIndex();
    SetRow(method);
    drawing->Variables().PatternMethod = method;
    Repaint();
    if (KtApp* app = KtGetApp()) {
        // What the index means depends on the method: a colour, a hatch, a bitmap or a gradient.
        // It must go to the setter of its own method, since the same number names something else
        // in another.
        switch (method) {
        case kFillMethodSolid: app->SetPatternColor(value); break;
        case kFillMethodHatch: app->SetPatternHatch(value); break;
        case kFillMethodBitmap: app->SetPatternBitmap(value); break;
        case kFillMethodGradient: app->SetPatternGradient(value); break;
        default: break; // none, texture and user defined set no value
        }
    }
    // Comes last, when the drawing and the application already hold the new method and value.
    if (KtAppPropertyBar* bar = KtAppGetPropertyBar())
        bar->ShowPattern(method);
}

// ---- The gradient type ---------------------------------------------------------------

void KtCtl_PropGradientType::ApplyRow(int row)
{
    KtDwg* drawing = ActiveDrawing();
    if (!drawing)
        return;
    // The application's setting is made whether or not anything is selected. The selection
    // follows, and the drawing is told of the change once both are done.
    if (KtApp* app = KtGetApp())
        app->SetPatternGradientType(row);
    CAD_PropBarApplyNumber(drawing, kCmdPropGradientType, row);
    drawing->PropertyChanged();
}

void KtCtl_PropGradientType::CalculateSize()
{
    // Has to run first: the top and bottom it works out are kept, and only the horizontal place is
    // replaced below.
    KtCtl::CalculateSize();
    // The type takes the hatch scale's place on the bar: only one of the two
    // shows at a time.
    KtCtl* scale = KtPropBarFindControl(kCtlHatchScale);
    // Without the hatch scale on the bar, the size just worked out stands.
    if (!scale || scale == this)
        return;
    const CRect place = scale->GetControlRect();
    const CRect mine = GetControlRect();
    // Left and width come from the scale, top and bottom from this control. A scale at left 100
    // and 60 wide puts the type from 100 to 160 at its own height.
    SetControlRect(CRect(place.left, mine.top, place.left + place.Width(), mine.bottom), 0);
}

// ---- The hatch -----------------------------------------------------------------------

std::string KtCtl_PropHatch::GetControlTip()
{
    auto* hatches = dynamic_cast<KtTbl_HATCH*>(ActiveTable(kTblHatch));
    KtHatchPattern* pattern = hatches ? hatches->Pattern(GetRow()) : nullptr;
    // A row without a pattern, or a missing hatch table, gives the plain tip, without the
    // planner's prefix.
    if (!pattern)
        return KtCtlTable::GetControlTip();
    std::string tableName;
    KtCtlTableRows* rows = KtCtlGetTableRows();
    // The hatch table's name is itself a row of the table of tables, so it is read there under the
    // hatch table's id, 10. When that table is missing the name stays empty and the rest of the
    // tip is still built.
    if (KtTbl* tables = rows ? rows->ActiveTable(kTblTables) : nullptr)
        tableName = rows->RowName(*tables, kTblHatch);
    std::string tip = tableName + " (" + pattern->fileName() + " - " + pattern->description() + ")";
    if (KtDwg* drawing = ActiveDrawing()) {
        char scale[64] = "", angle[64] = "";
        CAD_FmtNumber(kFmtTipScale, 0, drawing->Variables().HatchScale, scale, sizeof scale, nullptr);
        CAD_FmtNumber(kFmtTipAngle, 0, static_cast<double>(drawing->Variables().HatchAngle), angle, sizeof angle,
                      nullptr);
        // The message is a format of two texts; the numbers go in as texts.
        const std::string format = Message(kIdsScaleRotation);
        std::string more;
        std::size_t at = 0;
        int filled = 0;
        // Filled in by hand, so the message is never used as a printf format. The first "%s" takes
        // the scale and the second the angle; a third, or any other percent sign, is copied as it
        // stands. With scale 2 and angle 45, "%s / %s" becomes "2 / 45", and an empty message adds
        // nothing.
        while (at < format.size()) {
            if (format.compare(at, 2, "%s") == 0 && filled < 2) {
                more += filled++ == 0 ? scale : angle;
                at += 2;
            } else {
                more += format[at++];
            }
        }
        tip += more;
    }
    // The prefix is added here because this override bypasses the base method; the hatch's kind
    // has plannerTip off.
    return PlannerTip(tip);
}

// ---- The texture ---------------------------------------------------------------------

void KtCtl_PropTexture::ApplyRow(int row)
{
    KtDwg* drawing = ActiveDrawing();
    if (!drawing)
        return;
    drawing->Variables().Texture = row;
    if (KtApp* app = KtGetApp())
        app->SetPattern(kFillMethodTexture);
    // Opened before the selection changes, so that the texture can be undone by itself.
    drawing->UndoOpen(kCmdPropTexture);
    CAD_PropBarApplyToSelection(drawing, kTblTexture, row);
    KtCmd* active = KtGetCmdHost().ActiveCommand();
    // Closes off the texture's step by opening the next one under the active command's id, so what
    // that command does afterwards isn't undone with the texture.
    drawing->UndoOpen(active ? active->GetCommandID() : static_cast<int>(0x80000000u));
    drawing->PropertyChanged();
    if (KtAppPropertyBar* bar = KtAppGetPropertyBar())
        bar->UpdateContentBar();
}

// ---- The hatch scale -----------------------------------------------------------------

bool KtCtl_PropHatchScale::Init()
{
    // Clears this one style bit and keeps the others; it is done before CreateNumber makes the
    // field.
    SetControlStyle(GetControlStyle() & ~0x20u);
    const KtVar* v = Vars();
    // Without a drawing the field is still made and starts at 1.0; UpdateOnChange puts in the
    // drawing's value later.
    return CreateNumber(0x800, 11, 0x10103, GetControlID(), v ? v->HatchEntityScale : 1.0, 0, 0, false);
}

void KtCtl_PropHatchScale::UpdateOnChange()
{
    if (const KtVar* v = Vars())
        SetNumber(v->HatchEntityScale, 0, 0, false);
}

void KtCtl_PropHatchScale::ApplyNumber(std::uint32_t /*dataClass*/, double value)
{
    KtDwg* drawing = ActiveDrawing();
    if (!drawing)
        return;
    // Same order as the gradient type: the application's setting, then the selection, then the
    // notice to the drawing. Without a drawing none of the three happens.
    if (KtApp* app = KtGetApp())
        app->SetPatternHatchScale(value);
    CAD_PropBarApplyNumber(drawing, kCmdPropHatchScale, value);
    drawing->PropertyChanged();
}

void KtCtl_PropHatchScale::CalculateSize()
{
    // The base class works out the field's size first; the extra 12 is added to that result.
    KtCtlData::CalculateSize();
    WidenField(12);
}

void KtCtl_PropHatchScale::AppendContextMenu()
{
    AppendToCommandMenu(kCmdPropContextSheet);
}

// ---- The buttons ---------------------------------------------------------------------

bool KtCtl_PropDropper::Init()
{
    // One id serves as both the command and the picture.
    return CreateCommand(kButtonStyle, kCmdDropper, kCmdDropper);
}

bool KtCtl_PropLayerOptions::Init()
{
    return CreateCommand(kButtonStyle, kCmdPropSheetLayers, kCmdPropSheetLayers);
}

bool KtCtl_PropNone::Init()
{
    // The look and its enableWindow can both be absent, so the window is disabled only where that
    // is possible. The disabled state is set in either case, and painting goes by it.
    if (const KtCtlSimpleLook* look = KtCtlSimpleGetLook(); look && look->enableWindow)
        look->enableWindow(*this, false);
    SetState(kCtlStateDisabled);
    return CreateCommand(kNoneStyle, GetControlID(), GetControlID());
}

void KtCtl_PropNone::UpdateState()
{
    // Repeats what Init did instead of calling the base method, so the state of a command can't
    // enable the control again.
    if (const KtCtlSimpleLook* look = KtCtlSimpleGetLook(); look && look->enableWindow)
        look->enableWindow(*this, false);
    SetState(kCtlStateDisabled);
    Invalidate(true);
}

bool KtCtl_ChangeSelSet::Init()
{
    // The control's own id stands for the command and the picture; the work of a press is in Apply
    // below.
    return CreateCommand(kButtonStyle, GetControlID(), GetControlID());
}

void KtCtl_ChangeSelSet::Apply()
{
    KtPropertyPainterPaintSelection(ActiveDrawing());
}

// ---- The painter's switches ----------------------------------------------------------

namespace {

// The drawing's painter switch of the control whose default id is id, and
// the command whose picture its check box shows.
struct SwitchOf {
    // Matched against the switch id given to the constructor, not the id the control was created
    // under.
    int id;
    int KtVar::*field;
    int icon;
};
// Style and pattern have icon 0, and the font uses its control id as its icon. A new switch needs
// a row here, or Init stops the program when it looks the id up.
constexpr SwitchOf kSwitches[] = {
    {kCtlChangeLayer, &KtVar::ChangeLayer, kCmdPropLayerIcon},
    {kCtlChangeColor, &KtVar::ChangeColor, kCmdPropColorIcon},
    {kCtlChangeWidth, &KtVar::ChangeWidth, kCmdPropWidthIcon},
    {kCtlChangeStyle, &KtVar::ChangeStyle, 0},
    {kCtlChangePattern, &KtVar::ChangePattern, 0},
    {kCtlChangeFont, &KtVar::ChangeFont, kCtlChangeFont},
};

const SwitchOf& Switch(int id)
{
    for (const SwitchOf& s : kSwitches)
        if (s.id == id)
            return s;
    // Only the switches above are made over this class.
    std::abort();
}

} // namespace

bool KtCtl_PainterSwitch::Init()
{
    KtVar* v = Vars();
    // The box takes its first state from the drawing's variable, so without a drawing it isn't
    // made at all.
    if (!v)
        return false;
    const SwitchOf& s = Switch(m_switch);
    return CreateCheckBox(kButtonStyle, v->*s.field, s.icon);
}

void KtCtl_PainterSwitch::ApplyState(int state)
{
    // Writes the drawing's variable and nothing else: no undo step is opened and the selection
    // stays as it is.
    if (KtVar* v = Vars())
        v->*Switch(m_switch).field = state;
}

// ---- Registration --------------------------------------------------------------------

namespace {

// Gives the registrar a plain function for each class. The id passed in replaces the constructor's
// default, while the kind or switch id stays fixed by the class.
template <class T> KtCtl* Make(int id)
{
    return new T(id);
}

// Constructing these objects registers the classes during static initialization, so no other code
// has to call for it. The strings are the lookup keys, so renaming a class doesn't rename its key.
const KtCtlClassRegistrar kRegistrations[] = {
    {"KtCtl_PropLayer", &Make<KtCtl_PropLayer>},
    {"KtCtl_PropColor", &Make<KtCtl_PropColor>},
    {"KtCtl_TextColor", &Make<KtCtl_TextColor>},
    {"KtCtl_PropStyle", &Make<KtCtl_PropStyle>},
    {"KtCtl_PropWidth", &Make<KtCtl_PropWidth>},
    {"KtCtl_PropPattern", &Make<KtCtl_PropPattern>},
    {"KtCtl_PropSolid", &Make<KtCtl_PropSolid>},
    {"KtCtl_PropGradient", &Make<KtCtl_PropGradient>},
    {"KtCtl_PropGradientType", &Make<KtCtl_PropGradientType>},
    {"KtCtl_PropHatch", &Make<KtCtl_PropHatch>},
    {"KtCtl_PropTexture", &Make<KtCtl_PropTexture>},
    {"KtCtl_PropHatchScale", &Make<KtCtl_PropHatchScale>},
    {"KtCtl_PropDropper", &Make<KtCtl_PropDropper>},
    {"KtCtl_PropLayerOptions", &Make<KtCtl_PropLayerOptions>},
    {"KtCtl_PropNone", &Make<KtCtl_PropNone>},
    {"KtCtl_ChangeSelSet", &Make<KtCtl_ChangeSelSet>},
    {"KtCtl_ChangeLayer", &Make<KtCtl_ChangeLayer>},
    {"KtCtl_ChangeColor", &Make<KtCtl_ChangeColor>},
    {"KtCtl_ChangeWidth", &Make<KtCtl_ChangeWidth>},
    {"KtCtl_ChangeStyle", &Make<KtCtl_ChangeStyle>},
    {"KtCtl_ChangePattern", &Make<KtCtl_ChangePattern>},
    {"KtCtl_ChangeFont", &Make<KtCtl_ChangeFont>},
};

} // namespace
