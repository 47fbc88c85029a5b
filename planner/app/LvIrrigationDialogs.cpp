/*
 * Runs the two sprinkler dialogs and the command that draws an area for the layout. Each dialog
 * loads its fields from the application's remembered values, and OK checks the fields, remembers
 * the choices, loads the head symbol and has the drawing's symbols make sprinklers from it. For a
 * layout, AddEntity hands the cleaned polygon's vertices to the dialog, the dialog places the
 * inserts, and AddEntity then deletes the polygon. That order matters, because the dialog opens
 * the undo step that the deletion joins. Create Sprinkler instead returns one symbol to its
 * launcher, which makes it current and posts the placement command.
 */
#include "planner/app/LvIrrigationDialogs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/app/KtApp.h"
#include "core/app/KtCmdRegistry.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbSymbol.h"
#include "core/geomops/CAD_CleanPoly.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvDbObject.h"
#include "core/landscape/LvDwg.h"
#include "core/landscape/LvLayers.h"
#include "core/landscape/LvSymbols.h"
#include "core/polys/KtDbPoly.h"
#include "core/util/CAD_Dlg.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGeAngle.h"
#include "planner/app/LvIrrigationLayout.h"
#include "planner/app/LvPlannerExecutor.h"
#include "planner/app/LvProjectDefaults.h"
#include "planner/commands/LvPaverCommands.h"
#include "planner/drawing/LvPlannerDwg.h"
#include "platform/PfUi.h"

namespace {

// The Irrigation layer's planner kind.
constexpr int kKindIrrigation = 10;
// The symbol placement command the created sprinkler is placed with.
constexpr int kCmdPlaceSymbol = 251;
constexpr int kCmdCodePosted = 2;
// The message of a layout that would place more heads than the program
// places at once.
constexpr const char* kTooManyHeads =
    "The layout needs more than 100,000 heads. Use a larger spray radius or a smaller area.";
constexpr const char* kNoLayout = "No heads can be laid out over this area with that spray radius.";

// The irrigation library's index among the librarian's libraries but the
// last three; -1 when it is not there.
int IrrigationLibrary(LvApp* app)
{
    // A missing application or librarian gives the same -1 as a library that is not found, so
    // callers only test for a negative index.
    if (!app || !app->Librarian())
        return -1;
    return app->FindLibrary(LvLibrarian::LibraryName(LvDlg_SprinklerBase::kIrrigationLibrary),
        LvLibrarian::eWithoutPhantoms);
}

// Writes one project default to the object catalogue. Without an application or a catalogue
// nothing is written, and the value lives on only in the application's own field.
void Store(LvApp* app, int number, const std::string& text)
{
    if (LvDbObject* catalogue = app ? app->ObjectDatabase() : nullptr)
        StoreDefault(*catalogue, number, text);
}

std::string FormatLength(double value)
{
    // The zeroed buffer makes the result an empty string when the formatter writes nothing; OnOK
    // of the layout dialog tests for that before storing.
    char text[33] = {};
    CAD_FmtNumber(kTypeLength, 0, value, text, sizeof text);
    return text;
}

} // namespace

// ---- The head list ----------------------------------------------------------------

std::vector<std::string> LvDlg_SprinklerBase::HeadNames(LvDwg* drawing, const std::string& remembered, int& index)
{
    // Set before the early returns, so an empty list comes with -1 and not with a stale index.
    index = -1;
    std::vector<std::string> names;
    LvApp* app = drawing ? drawing->App() : nullptr;
    const int library = IrrigationLibrary(app);
    if (library < 0)
        return names;
    HvIntArray ids;
    if (app->Librarian()->ObjectIDs(library, ids) <= 0)
        return names;
    LvDbObject* catalogue = app->ObjectDatabase();
    for (int i = 0; i < ids.GetSize(); ++i) {
        const int id = ids[i];
        // Without a catalogue no id can be classified, so all of them are skipped and the list
        // stays empty.
        if (id < 0 || !catalogue || catalogue->Classification(id) != kHeadClass)
            continue;
        const std::string name = app->CommonName(id);
        if (name.empty())
            continue;
        // The index counts kept names, not library objects, and is taken before the name is
        // appended. If five objects are read, the second is not a head and the fourth is the
        // remembered one, the index is 2. The first match wins when two heads share a name.
        if (index < 0 && !remembered.empty() && name == remembered)
            index = int(names.size());
        names.push_back(name);
    }
    return names;
}

// Keeps m_heads and the list control in the same order, because ChosenHead turns the control's
// index straight back into a name from m_heads. The names are gathered even when the dialog has no
// list control.
void LvDlg_SprinklerBase::FillHeads(bool selectFirst)
{
    LvApp* app = m_drawing ? m_drawing->App() : nullptr;
    int index = -1;
    m_heads = HeadNames(m_drawing, app ? app->m_IrrigationLayoutHead : std::string(), index);
    // The layout dialog falls back to the first head; Create Sprinkler passes false and opens
    // without a choice when the remembered head is gone.
    if (index < 0 && selectFirst && !m_heads.empty())
        index = 0;
    PfWindow* list = Item(kHeadList);
    if (!list)
        return;
    PfUi& ui = PfGetUi();
    ui.ClearList(list);
    for (const std::string& name : m_heads)
        ui.AddListEntry(list, name);
    ui.SetListIndex(list, index);
}

std::string LvDlg_SprinklerBase::ChosenHead() const
{
    PfWindow* list = Item(kHeadList);
    const int index = list ? PfGetUi().GetListIndex(list) : -1;
    // The range test covers a missing control, no selection and an empty list, which all come out
    // as an empty name.
    return index >= 0 && index < int(m_heads.size()) ? m_heads[size_t(index)] : std::string();
}

KtDbSymbol* LvDlg_SprinklerBase::HeadSymbol(const std::string& name) const
{
    LvApp* app = m_drawing ? m_drawing->App() : nullptr;
    const int library = IrrigationLibrary(app);
    // A null drawing also ends here, since it leads to a null application and so to library -1.
    // Below this line m_drawing can be used without a test.
    if (library < 0 || name.empty())
        return nullptr;
    // The cast turns a symbol that was not found, or an object of another type, into the same null
    // result.
    return dynamic_cast<KtDbSymbol*>(m_drawing->FindOrLoadSymbol(library, -1, name.c_str()));
}

// ---- Create Sprinkler ------------------------------------------------------------

LvDlg_CreateSprinkler::LvDlg_CreateSprinkler(LvDwg* drawing, KtDbSymbol** result, PfWindow* parent)
    : LvDlg_SprinklerBase(kId, drawing, parent), m_result(result)
{
    // Cleared at once, so the caller reads null after a Cancel or a failed creation without having
    // to initialise its pointer.
    if (m_result)
        *m_result = nullptr;
}

bool LvDlg_CreateSprinkler::OnInitDialog()
{
    KtDlg::OnInitDialog();
    LvApp* app = m_drawing ? m_drawing->App() : nullptr;
    // The starting radius is the one remembered for layouts; both dialogs share this field of the
    // application.
    m_radius = app ? app->m_IrrigationLayoutRadius : 0.0;
    m_angle = KtGeAngle::kTwoPi;
    CAD_DlgFmtNumber(GetWindow(), kRadius, kTypeLength, 0, m_radius);
    CAD_DlgFmtNumber(GetWindow(), kSprayAngle, kTypeAngle, 0, m_angle);
    // A full turn is written as the angle it ends on, which reads back as
    // nothing: the text as written stays the full turn.
    m_angleText = GetText(kSprayAngle);
    FillHeads(false);
    return true;
}

void LvDlg_CreateSprinkler::OnOK()
{
    PfWindow* window = GetWindow();
    // Parsed into locals, so that a refused field leaves the members as they were. Returning
    // without End keeps the dialog open for a correction.
    double radius = m_radius;
    if (!CAD_DlgParNumber(window, kRadius, kTypeLength, &radius) || CAD_DlgIsZero(window, kRadius, radius, nullptr))
        return;
    double angle = m_angle;
    // While the text is still the one written at opening, parsing is skipped and m_angle keeps its
    // full turn. Parsing that text would give zero, and the zero check would refuse it.
    const bool untouched = !m_angleText.empty() && GetText(kSprayAngle) == m_angleText;
    if (!untouched
        && (!CAD_DlgParNumber(window, kSprayAngle, kTypeAngle, &angle)
            || CAD_DlgIsZero(window, kSprayAngle, angle, nullptr)))
        return;
    m_radius = radius;
    m_angle = angle;
    LvApp* app = m_drawing ? m_drawing->App() : nullptr;
    const std::string head = ChosenHead();
    if (app) {
        // Remembered before the symbol is loaded, so the choice is kept even when the creation
        // below fails. With nothing selected, an empty name is remembered.
        app->m_IrrigationLayoutHead = head;
        Store(app, kLvDefaultIrrigationHead, head);
    }
    KtDbSymbol* symbol = HeadSymbol(head);
    KtDbSymbol* sprinkler = symbol && m_drawing->Symbols()
        ? m_drawing->Symbols()->CreateSprinkler(*symbol, m_radius, KtGeAngle(m_angle))
        : nullptr;
    // A missing head or a failed creation closes the dialog as a Cancel, and the caller's pointer
    // stays null.
    if (!sprinkler) {
        End(kDlgIdCancel);
        return;
    }
    if (m_result)
        *m_result = sprinkler;
    End(kDlgIdOk);
}

// ---- Layout Irrigation -----------------------------------------------------------

LvDlg_LayoutIrrigation::LvDlg_LayoutIrrigation(LvDwg* drawing, bool clockwise, std::vector<KtGePoint2d> boundary,
    PfWindow* parent)
    : LvDlg_SprinklerBase(kId, drawing, parent), m_clockwise(clockwise), m_boundary(std::move(boundary))
{
}

bool LvDlg_LayoutIrrigation::OnInitDialog()
{
    KtDlg::OnInitDialog();
    m_layoutEnabled = true;
    LvApp* app = m_drawing ? m_drawing->App() : nullptr;
    m_radius = app ? app->m_IrrigationLayoutRadius : 0.0;
    CAD_DlgFmtNumber(GetWindow(), kRadius, kTypeLength, 0, m_radius);
    const int overlap = app ? app->m_IrrigationLayoutOverlap : 0;
    CAD_DlgUpDown(GetWindow(), kOverlap, LvIrrigationLayout::kMinOverlap, LvIrrigationLayout::kMaxOverlap, overlap);
    FillHeads(true);
    return true;
}

void LvDlg_LayoutIrrigation::OnOK()
{
    PfWindow* window = GetWindow();
    LvApp* app = m_drawing ? m_drawing->App() : nullptr;
    // An empty or non-numeric overlap is the remembered one; a number
    // outside 0 to 50 is refused, as at 100 % the spacing would be nothing.
    int overlap = app ? app->m_IrrigationLayoutOverlap : 0;
    {
        const std::string text = GetText(kOverlap);
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        // The text counts as a number as soon as it starts with one, so "25 %" gives 25. The clamp
        // comes before the narrowing to int: with a 64-bit long, 4294967306 would otherwise become
        // 10 and pass the range check, while 1000000 is still refused.
        if (end != text.c_str())
            overlap = value < -1000000 ? -1000000 : value > 1000000 ? 1000000 : int(value);
    }
    if (CAD_DlgIsOutOfRange(window, kOverlap, overlap, LvIrrigationLayout::kMinOverlap,
            LvIrrigationLayout::kMaxOverlap, nullptr))
        return;
    // The flag is false until OnInitDialog has run; in that state OK closes the dialog without
    // placing heads or changing defaults.
    if (!m_layoutEnabled) {
        End(kDlgIdOk);
        return;
    }
    double radius = m_radius;
    if (!CAD_DlgParNumber(window, kRadius, kTypeLength, &radius) || CAD_DlgIsZero(window, kRadius, radius, nullptr))
        return;
    // Has to be set before LayoutHeads, which takes the radius from the member and not as a
    // parameter.
    m_radius = radius;
    const std::string head = ChosenHead();
    if (app) {
        // The choices are remembered before the layout is tried, so they also survive a layout
        // that is refused.
        app->m_IrrigationLayoutRadius = radius;
        app->m_IrrigationLayoutOverlap = overlap;
        app->m_IrrigationLayoutHead = head;
        // When the length cannot be formatted, the stored default stays as it is instead of being
        // overwritten with nothing.
        if (const std::string text = FormatLength(radius); !text.empty())
            Store(app, kLvDefaultIrrigationRadius, text);
        Store(app, kLvDefaultIrrigationOverlap, std::to_string(overlap));
        Store(app, kLvDefaultIrrigationHead, head);
    }
    KtDbSymbol* symbol = HeadSymbol(head);
    if (!symbol) {
        End(kDlgIdCancel);
        return;
    }
    // A refused layout leaves the dialog open, so the user can change the radius or overlap and
    // press OK again.
    if (!LayoutHeads(*symbol, overlap))
        return;
    End(kDlgIdOk);
}

// Computes all positions first and opens the undo step only after the last return of false, so a
// refusal leaves the drawing untouched and no step open. The step is opened here, not by the
// caller.
bool LvDlg_LayoutIrrigation::LayoutHeads(KtDbSymbol& head, int overlap)
{
    m_placed = 0;
    LvIrrigationLayout layout(m_radius, overlap);
    const LvIrrigationLayout::Result result = layout.LayoutHeads(m_boundary, m_clockwise);
    if (result != LvIrrigationLayout::Result::Ok) {
        ShowError(kRadius, result == LvIrrigationLayout::Result::TooManyHeads ? kTooManyHeads : kNoLayout);
        return false;
    }
    LvSymbols* symbols = m_drawing->Symbols();
    if (!symbols)
        return false;
    const int layer = m_drawing->Layers() ? m_drawing->Layers()->Handle(kKindIrrigation) : 0;
    // Edge heads share one half-circle symbol and interior heads one full-circle symbol, each made
    // when first needed. Corner arcs differ, so each corner asks for its own. A rectangle with 4
    // corner, 10 edge and 6 interior heads thus takes 6 creations for 20 inserts.
    KtDbSymbol* half = nullptr;
    KtDbSymbol* full = nullptr;
    // The heads go into one undo step with the removal of the drawn area
    // that the command makes next.
    m_drawing->UndoOpen(kLvCmdLayoutIrrigation);
    for (const LvIrrigationHead& h : layout.Heads()) {
        KtDbSymbol* symbol = nullptr;
        switch (h.kind) {
        case LvIrrigationHead::Kind::Corner: symbol = symbols->CreateSprinkler(head, m_radius, KtGeAngle(h.arc)); break;
        case LvIrrigationHead::Kind::Edge:
            if (!half)
                half = symbols->CreateSprinkler(head, m_radius, KtGeAngle(KtGeAngle::kPi));
            symbol = half;
            break;
        case LvIrrigationHead::Kind::Interior:
            if (!full)
                full = symbols->CreateSprinkler(head, m_radius, KtGeAngle(KtGeAngle::kTwoPi));
            symbol = full;
            break;
        }
        // A head whose symbol could not be made is left out and the rest go on, so m_placed can be
        // lower than the number of heads laid out.
        if (!symbol)
            continue;
        // Held by the unique_ptr until it is added, so an insert that refuses its definition is
        // freed on the continue.
        auto insert = std::make_unique<KtDbInsert>();
        if (!insert->SetDefinition(symbol))
            continue;
        // A full circle looks the same at any rotation, so the layout's rotation matters only for
        // corner and edge heads.
        if (h.kind != LvIrrigationHead::Kind::Interior)
            insert->setRotation(KtGeAngle(h.rotation));
        insert->SetLayer(layer);
        insert->setPosition(KtGePoint3d(h.position.x, h.position.y, 0.0));
        // The drawing's list owns the insert from here.
        insert.release()->AddToDwg(m_drawing->EntityHost(), nullptr, 0);
        ++m_placed;
    }
    return true;
}

// ---- The layout command ------------------------------------------------------------

int LvCmd_LayoutIrrigation::Init(unsigned wParam, long lParam)
{
    // The command's drawing, else the active view's.
    LvPlannerDwg* drawing = LvPaverDrawing(GetDwg());
    // The zeroed widths last for this command only: RestoreSegmentWidths is called below when the
    // base refuses to start, and otherwise in End.
    if (drawing) {
        drawing->SetSegmentWidths(0);
        drawing->SetSegmentBulge(0);
    }
    if (!KtCmd_PolygonIrregular::Init(wParam, lParam)) {
        if (drawing)
            drawing->RestoreSegmentWidths();
        return 0;
    }
    // The area is drawn unfilled.
    if (drawing)
        drawing->SetPatternMethod(0);
    return 1;
}

void LvCmd_LayoutIrrigation::Start()
{
    KtCmd_PolygonIrregular::Start();
    // Set after the base's Start, so that an id assigned there cannot replace this one.
    SetCommandID(kLvCmdLayoutIrrigation);
}

void LvCmd_LayoutIrrigation::End(unsigned wParam, long lParam)
{
    LvPlannerDwg* drawing = LvPaverDrawing(GetDwg());
    if (drawing)
        drawing->RestoreSegmentWidths();
    InitSave(0);
    // Calls the End of KtCmd_RubberbandPoly directly, which bypasses one that
    // KtCmd_PolygonIrregular may have.
    KtCmd_RubberbandPoly::End(wParam, lParam);
}

// Lets the base add the drawn polygon, then uses it as input for the dialog. The result is null on
// all paths, even after a successful layout, because by then the polygon has been deleted.
KtDbEntity* LvCmd_LayoutIrrigation::AddEntity(KtEvent* event, unsigned flags)
{
    auto* drawing = dynamic_cast<LvDwg*>(GetDwg());
    KtDbEntity* entity = KtCmd_PolygonIrregular::AddEntity(event, flags);
    auto* poly = dynamic_cast<KtDbPoly*>(entity);
    if (!drawing || !poly || !poly->IsClosed())
        return nullptr;
    // Nothing of an area that cleans away is left to lay out.
    if (!CAD_CleanPoly(drawing, poly, 1, 0))
        return nullptr;
    // Read after the cleaning, like the vertices below, so that the direction and the points
    // describe the same polygon.
    const bool clockwise = poly->isClockwise();
    KtGePoly geometry;
    if (!poly->GetPOLY(geometry))
        return nullptr;
    std::vector<KtGePoint2d> boundary;
    boundary.reserve(geometry.m_count);
    // Only x and y are taken over, so a curved edge is laid out along its chord.
    for (uint32_t i = 0; i < geometry.m_count; ++i)
        boundary.emplace_back(geometry.m_points[i].x, geometry.m_points[i].y);
    LvDlg_LayoutIrrigation dialog(drawing, clockwise, std::move(boundary));
    if (dialog.DoModal() != kDlgIdOk)
        return nullptr;
    // Done before the deletion, so the selection does not keep hold of the polygon that is about
    // to go.
    drawing->ClearSelection();
    // Recorded into the heads' undo step.
    poly->Delete(0);
    if (KtApp* app = KtGetApp())
        app->PostCommand(328, kCmdCodePosted, kPostToMainFrame);
    return nullptr;
}

// ---- Registration ------------------------------------------------------------------

namespace {

// Opens Create Sprinkler and passes its symbol on to placement. Returns 0 without a drawing, on
// Cancel or when no symbol was made, and in those cases the current symbol and layer stay as they
// were.
long RunCreateSprinkler(LvDwg* drawing, int, long)
{
    if (!drawing)
        return 0;
    KtDbSymbol* symbol = nullptr;
    LvDlg_CreateSprinkler dialog(drawing, &symbol);
    if (dialog.DoModal() != kDlgIdOk || !symbol)
        return 0;
    // The symbol and the layer are made current before the placement command is posted, so that it
    // finds both in place.
    drawing->SetCurrentSymbolFromEntity(symbol->Name(), symbol->ObjectID());
    drawing->SetLayerCurrent(kKindIrrigation, true);
    if (KtApp* app = KtGetApp())
        app->PostCommand(kCmdPlaceSymbol, kCmdCodePosted, kPostToMainFrame);
    return 1;
}

} // namespace

// The layout is registered as a class with a factory, Create Sprinkler as a plain function. The
// strings are lookup keys, so renaming a class in the code does not change the name it is found
// by.
void LvInstallIrrigationCommands()
{
    KtRegisterCommandClass("LvCmd_LayoutIrrigation", [] { return static_cast<KtCmd*>(new LvCmd_LayoutIrrigation); });
    LvRegisterPlannerTarget("LvDlg_CreateSprinkler", &RunCreateSprinkler);
}
