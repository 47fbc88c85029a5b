/*
 * Checks the selection of a landscape drawing, makes symbols from it, and finds or builds
 * sprinkler symbols with their coverage outline. The methods work on the borrowed m_drawing,
 * mostly through Selected and the drawing's symbol lookups, and answer false, null or -1 when the
 * drawing is missing. CreateSprinkler takes its name from SprinklerName, which also checks the
 * radius and arc, and asks FindSprinkler before it builds anything. CreateObject works through an
 * installed LvSymbolObjectMaker held in a file-wide pointer, so it makes nothing until one is set.
 */
#include "core/landscape/LvSymbols.h"

#include <climits>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "core/commands/KtGrips.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtSet.h"
#include "core/landscape/CAD_EntCopyTransformed.h"
#include "core/landscape/LvDwg.h"
#include "core/landscape/LvObjects.h"
#include "core/util/CAD_Fmt.h"
#include "geometry/primitives/KtGeExtent.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/settings/CAD_Mnu.h"
#include "core/symbols/KtSlb.h"
#include "core/tables/KtTblPen.h"
#include "core/tables/KtTblSymbol.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGeTol.h"
#include "geometry/records/KtGeInsert.h"
#include "core/util/CAD_Msg.h"
#include "platform/PfServiceSlots.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The messages of the symbol functions that are shown.
constexpr uint32_t kSymbolErrorMask = 0x9820;
// Redraw every view.
constexpr int kCmdRedrawViews = 328;

// How the message that the selection is a symbol already is shown.
constexpr unsigned kSymbolMessageFlags = 0x9820;

// Answers a copy of the list, so entities added to the drawing meanwhile do not disturb a loop
// over it. A missing drawing, selection or set gives an empty list.
std::vector<KtDbEntity*> Selected(const LvDwg* drawing)
{
    KtDwgSelection* selection = drawing ? drawing->Selection() : nullptr;
    KtSet* set = selection ? selection->GetSet(0) : nullptr;
    return set ? set->Entities() : std::vector<KtDbEntity*>();
}

bool SameName(const std::string& a, const char* b)
{
    return PfTextCodec::CompareNoCase(a, b) == 0;
}

} // namespace

bool LvSymbols::IsSelectionValid(bool /*unused*/)
{
    const std::vector<KtDbEntity*> selected = Selected(m_drawing);
    // Only a lone insert is refused. Two inserts, or an insert with a line, pass here and are told
    // apart by IsNested.
    if (selected.size() == 1 && selected.front()->Type() == KtDbInsert::kType) {
        CAD_MsgDispatch(kSymbolMessageFlags, int(kIdsCurrentSelectionIsAlreadyASymbol));
        return false;
    }
    return true;
}

bool LvSymbols::IsNested() const
{
    for (KtDbEntity* entity : Selected(m_drawing))
        if (entity->Type() == KtDbInsert::kType)
            return true;
    return false;
}

bool LvSymbols::IsNested(const KtDbSymbol* symbol)
{
    return symbol && symbol->IsNested(false);
}

bool LvSymbols::IsRecursive(const char* name) const
{
    if (!name)
        return false;
    // A worklist, not recursion: a nesting 100,000 deep needs no stack, and
    // each definition is opened once, so a cycle of symbols ends.
    std::vector<const KtDbSymbol*> pending;
    std::set<const KtDbSymbol*> visited;
    // True when the entity is an insert of the searched name. Otherwise its definition is queued
    // for a look inside, once, as visited remembers it.
    auto visitInsert = [&](const KtDbEntity* entity) {
        if (entity->Type() != KtDbInsert::kType)
            return false;
        const auto* insert = static_cast<const KtDbInsert*>(entity);
        const KtDbSymbol* symbol = insert->GetDefinition();
        // An insert without a definition can still match by the name it carries, but there is
        // nothing to look into.
        if (SameName(symbol ? symbol->Name() : insert->Name(), name))
            return true;
        if (symbol && visited.insert(symbol).second)
            pending.push_back(symbol);
        return false;
    };
    for (KtDbEntity* entity : Selected(m_drawing))
        if (visitInsert(entity))
            return true;
    while (!pending.empty()) {
        const KtDbSymbol* symbol = pending.back();
        pending.pop_back();
        // A definition keeps its 2D and 3D entities in separate lists, and an insert in either
        // would close the circle.
        for (eSymList kind : {kSymList2D, kSymList3D}) {
            const KtDbList* list = symbol->GetEntList(kind);
            if (!list)
                continue;
            for (const KtDbEntity* member : *list)
                if (visitInsert(member))
                    return true;
        }
    }
    return false;
}

bool LvSymbols::IsExisting(int objectId, const char* name) const
{
    return m_drawing && m_drawing->FindSymbol(objectId, name) != nullptr;
}

bool LvSymbols::IsExisting(int library, int objectId, const char* name) const
{
    // Without a drawing the file name stays empty, which the next test answers with false.
    const HvFile file = m_drawing ? m_drawing->LibraryFile(library) : HvFile();
    KtSlb slb;
    if (file.Text().empty() || !slb.Open(file, false))
        return false;
    const bool found = slb.FindSymbol(objectId, name) >= 0;
    slb.Close();
    return found;
}

bool LvSymbols::AddToLibrary(KtDbSymbol* symbol, int library, unsigned /*unused*/, bool replace)
{
    const HvFile file = m_drawing ? m_drawing->LibraryFile(library) : HvFile();
    KtSlb slb;
    bool written = false;
    // The tests run from left to right, so the library is opened only for a symbol and a file
    // name. A file name also means there is a drawing, which the block uses without asking again.
    if (symbol && !file.Text().empty() && slb.Open(file, false)) {
        // Without the caller's agreement to replace, a library symbol of that
        // object or name is not overwritten unseen: the library asks.
        const KtStatus status = slb.AddSymbol(m_drawing, symbol, !replace);
        written = status == KT_STATUS_OK;
        if (written) {
            // The recent files and the application hear of the library only after a successful
            // write.
            CAD_MnuAddRecentFile(file.Text().c_str());
            if (m_drawing->App())
                m_drawing->App()->SymbolLibraryChanged(file.Text().c_str());
        }
        slb.Close();
    }
    if (m_drawing)
        KtGripsUpdate(m_drawing);
    return written;
}

KtDbSymbol* LvSymbols::CreateSymbol(const char* name, const char* type, const char* description, bool replace)
{
    if (!name || !m_drawing)
        return nullptr;
    // Looked up before the new definition is begun, while the name can only mean the old one.
    // Without replace it stays null and the exchange below is skipped.
    auto* old = replace ? dynamic_cast<KtDbSymbol*>(m_drawing->FindSymbol(name)) : nullptr;
    // Taken before anything is added, so the new definition is filled from the selection as the
    // user made it.
    const std::vector<KtDbEntity*> selected = Selected(m_drawing);
    KtDwgAddDrawing adding(*m_drawing);
    KtGeSymbol record;
    record.m_name = name;
    record.m_type = type ? type : "";
    record.m_description = description ? description : "";
    KtDbSymbol* made = nullptr;
    KtStatus status = CAD_EntBeginSymbol(&adding, &record, nullptr, &made, replace ? 1 : 0, kSymList2D);
    if (CAD_MsgIsErr(kSymbolErrorMask, status) || !made)
        return nullptr;
    bool copied = true;
    for (KtDbEntity* entity : selected)
        if (CAD_EntCopyTransformed(&adding, entity, KtGeMatrix3d(), nullptr) != KT_STATUS_OK) {
            copied = false;
            break;
        }
    // Runs after a failed copy too, since it closes what CAD_EntBeginSymbol opened; without it
    // later entities would go on into the definition.
    CAD_EntEndSymbol(&adding);
    if (!copied)
        return nullptr;
    // The two may be one definition, and then there is nothing to exchange.
    if (old && old != made) {
        status = CAD_EntReplaceSymbol(&adding, name, made, old);
        // Posted before the status is judged, so the views are redrawn even when the exchange
        // reports an error.
        if (m_drawing->App())
            m_drawing->App()->PostCommand(kCmdRedrawViews, 2, -1);
        if (CAD_MsgIsErr(kSymbolErrorMask, status))
            return nullptr;
    }
    return made;
}

namespace {

// Borrowed, not owned: whoever installs a maker keeps it alive until another or null takes its
// place.
LvSymbolObjectMaker* g_objectMaker = nullptr;

// What a new symbol's catalogue object asks of the catalogue editor.
const PfServiceSlotEntry kObjectMakerSlot("catalogue object of a new symbol",
    [] { return PfServiceImplementation(g_objectMaker); });

} // namespace

// The earlier maker is returned so that a caller can put it back later.
LvSymbolObjectMaker* LvSetSymbolObjectMaker(LvSymbolObjectMaker* maker)
{
    LvSymbolObjectMaker* before = g_objectMaker;
    g_objectMaker = maker;
    return before;
}

int LvSymbols::CreateObject(KtDbSymbol* symbol, int subcategoryId)
{
    if (!symbol || !g_objectMaker)
        return -1;
    // The symbol's width and length, as the catalogue keeps its symbol size.
    char width[32] = {};
    // Both texts start empty and stay so when the symbol has no extent or an empty one.
    char length[32] = {};
    KtGeExtent extent;
    if (symbol->GetExtent(extent, kSymListCurrent) && !extent.IsEmpty()) {
        // Width is the extent along x and length the extent along y: corners (0, 0) and (24, 36)
        // give 24 and 36.
        CAD_FmtNumber(kTypeLength, 0, extent.Max().x - extent.Min().x, width, sizeof width);
        CAD_FmtNumber(kTypeLength, 0, extent.Max().y - extent.Min().y, length, sizeof length);
    }
    int objectId = symbol->ObjectID();
    // A symbol that has an object keeps it, and only the editor is shown.
    if (objectId == -1) {
        objectId = g_objectMaker->CreateNewObjectFromSymbol(symbol->Name().c_str(), subcategoryId, width, length);
        if (objectId == -1)
            return -1;
    }
    g_objectMaker->EditObject(objectId);
    // The object index is marked as changed after the editor call, for a new object and an old one
    // alike.
    if (LvApp* landscape = m_drawing ? m_drawing->App() : nullptr)
        if (LvObjects* objects = landscape->Objects())
            objects->SetDirty();
    return objectId;
}

namespace {

// The outline's pen: colour by layer, no width, dashed style 5.
constexpr int kSprinklerPenColour = -1;
// Must not be 0: FindSprinkler passes over entities of pen style 0 and would no longer recognise
// the outlines made here.
constexpr int kSprinklerPenStyle = 5;

// Compared with a tolerance, as an angle worked out from degrees may miss two pi by a rounding
// error.
bool IsFullTurn(double angle)
{
    return std::fabs(angle - KtGeAngle::kTwoPi) <= KtGeTol().equalAngle();
}

// The arc's sweep from its start to its end, in (0, 2pi].
double Included(const KtDbArc& arc)
{
    // From 270 to 90 degrees the difference is -180, and a turn added gives 180. Equal start and
    // end give 0 and so a full turn.
    double sweep = std::fmod(double(arc.endAngle()) - double(arc.startAngle()), KtGeAngle::kTwoPi);
    if (sweep <= 0)
        sweep += KtGeAngle::kTwoPi;
    return sweep;
}

} // namespace

KtDbSymbol* LvSymbols::FindSprinkler(const KtDbSymbol& base, double radius, KtGeAngle arc) const
{
    auto* symbols = m_drawing ? dynamic_cast<KtTbl_SYMBOL*>(m_drawing->GetSymbolPtr()) : nullptr;
    // -1 means no catalogue object. Searching for it would match every symbol without one.
    if (!symbols || base.ObjectID() == -1)
        return nullptr;
    const double equal = KtGeTol().equalPoint();
    const bool fullTurn = IsFullTurn(double(arc));
    for (int row = 0; row < symbols->GetCount(); ++row) {
        KtDbSymbol* symbol = symbols->SymbolAt(row);
        if (!symbol || symbol->ObjectID() != base.ObjectID())
            continue;
        const KtDbList* list = symbol->GetEntList(kSymList2D);
        if (!list)
            continue;
        for (const KtDbEntity* entity : *list) {
            // The outline is drawn with a dashed pen, so an arc or circle in style 0 is the head's
            // own drawing and must not decide the match.
            if (entity->PenStyle() == 0)
                continue;
            if (const auto* outline = dynamic_cast<const KtDbArc*>(entity)) {
                // Radius and sweep must both fit: with the same radius, an outline of 89.5 degrees
                // answers a request for 90, one of 88 does not.
                if (std::fabs(outline->radius() - radius) <= equal &&
                    std::fabs(Included(*outline) - double(arc)) <= KtGeAngle::kPi / 180.0)
                    return symbol;
            } else if (const auto* circle = dynamic_cast<const KtDbCircle*>(entity)) {
                // A circle has no sweep to compare, so it fits only a request for a full turn.
                if (fullTurn && std::fabs(circle->radius() - radius) <= equal)
                    return symbol;
            }
        }
    }
    return nullptr;
}

KtDbSymbol* LvSymbols::CreateSprinkler(KtDbSymbol& base, double radius, KtGeAngle arc)
{
    // Made first because an empty name is also how a bad radius or arc is told.
    const std::string name = SprinklerName(base.Name().c_str(), radius, arc);
    if (name.empty() || !m_drawing)
        return nullptr;
    if (KtDbSymbol* found = FindSprinkler(base, radius, arc))
        return found;
    // copied owns the new symbol until the drawing takes it, so each early return below frees it.
    // copy is the same object under its own type.
    std::unique_ptr<KtDbEntity> copied = base.Copy();
    auto* copy = dynamic_cast<KtDbSymbol*>(copied.get());
    auto* pens = dynamic_cast<KtTbl_PEN*>(m_drawing->GetPenPtr());
    KtDbList* list = copy ? copy->GetEntList(kSymList2D) : nullptr;
    if (!list || !pens)
        return nullptr;
    KtProperty property(m_drawing);
    property.SetPen(pens->Merge(kSprinklerPenColour, 0, kSprinklerPenStyle));
    property.SetPattern(0, 0);
    const KtGePoint3d origin(0, 0, 0);
    auto add = [&](KtDbEntity* entity) {
        entity->SetProperty(property);
        list->Add(entity);
    };
    const double angle = double(arc);
    if (IsFullTurn(angle)) {
        add(new KtDbCircle(origin, radius));
    } else {
        // The arc starts on the positive x axis. Radius 180 and a quarter turn give radius lines
        // from the origin to (180, 0) and (0, 180).
        add(new KtDbArc(origin, radius, KtGeAngle(0.0), arc));
        add(new KtDbLine(origin, KtGePoint3d(radius, 0, 0)));
        add(new KtDbLine(origin, KtGePoint3d(radius * std::cos(angle), radius * std::sin(angle), 0)));
    }
    // Named before it is added, since until then the copy still has the head's name.
    copy->SetName(name.c_str());
    // A negative answer means the drawing did not take the symbol, and copied then frees it.
    if (copy->AddToDwg(m_drawing->EntityHost(), nullptr, 0) < 0)
        return nullptr;
    // The drawing's symbol table owns it now.
    copied.release();
    return copy;
}

std::string LvSymbols::SprinklerName(const char* head, double radius, KtGeAngle arc)
{
    const double angle = double(arc);
    // The limit below INT_MAX keeps the conversion to int defined, and the small allowance accepts
    // a full turn that rounding has pushed just over two pi.
    if (!std::isfinite(radius) || !std::isfinite(angle) || radius <= 0 || radius >= double(INT_MAX) ||
        angle <= 0 || angle > KtGeAngle::kTwoPi + 1e-9)
        return {};
    // Both numbers are cut, not rounded: head "Rotor", radius 180.9 and 1.58 radians (about 90.5
    // degrees) give "Rotor_180_90".
    const int inches = int(radius);
    const int degrees = int(angle * 180.0 / KtGeAngle::kPi);
    return std::string(head ? head : "") + "_" + std::to_string(inches) + "_" + std::to_string(degrees);
}
