/*
 * Turns a selection into the "/900" lines of an estimator file. KtEstimatorLines goes through the
 * entities in order, reads their estimate fields, measures each by its type and converts the
 * result to the drawing's unit before line() joins the columns. Inserts are counted per symbol
 * instead of measured. KtWriteEstimatorFile encodes the finished text and writes it through an
 * atomic file, building a message if that fails.
 */
#include "core/fields/KtEstimatorExport.h"

#include <cmath>
#include <cstring>
#include <set>

#include "base/lexifile/Lexifile.h"
#include "core/document/KtDwg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbSymbol.h"
#include "core/fields/CAD_DBFields.h"
#include "core/fields/CAD_DBFormula.h"
#include "core/geomops/CAD_PolyMeasure.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblSort.h"
#include "core/tables/KtTblText.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtGrammar.h"
#include "geometry/primitives/KtGeArea.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;

// Commas and control characters as blanks.
std::string clean(const std::string& text)
{
    // The length stays the same, since each such byte becomes one blank: "Door, left" turns into
    // "Door  left". Bytes from 0x80 up are kept, so UTF-8 characters survive.
    std::string out = text;
    for (char& c : out)
        if (c == ',' || (static_cast<unsigned char>(c) < 0x20) || c == 0x7F)
            c = ' ';
    return out;
}

// The stored text of the field named name on entity (automatic fields
// included), cut to chars characters; empty when either lacks it.
std::string fieldText(KtDwg& drawing, KtDbEntity& entity, const char* name, std::size_t chars)
{
    KtTblSort* fields = drawing.GetFieldPtr();
    int handle = 0;
    if (!fields || !fields->Search(kStrCmpCase | kGramKeyExact, name, &handle))
        return {};
    KtFieldBuffer record;
    record.Read(entity);
    // Adds the automatic fields to the stored ones before the lookup by handle.
    CAD_DBGetEntityFields(&drawing, entity, record);
    const KtDbFieldExchangeItem* item = record.Find(handle);
    return item ? KtTblCutChars(item->text, chars) : std::string();
}

std::string scalar(double value)
{
    char buffer[64] = "";
    CAD_FmtNumber(kTypeNumber, kFmtFixed, value, buffer, 32);
    return buffer;
}

double inUnits(KtDwg& drawing, int fieldType, double value)
{
    // The conversion works in place, here on the by-value copy, so the caller's measure stays in
    // internal units.
    CAD_DBToDisplayUnits(&drawing, fieldType, &value);
    return value;
}

double included(double start, double end)
{
    // Brings the sweep into the range above 0 up to a full turn. From 350 to 10 degrees the
    // difference is -340, and one added turn gives 20. Equal angles give a full circle, not an
    // empty arc.
    double delta = end - start;
    while (delta <= 0)
        delta += kTwoPi;
    while (delta > kTwoPi)
        delta -= kTwoPi;
    return delta;
}

bool isSquareFeet(const std::string& unit) { return PfTextCodec::CompareNoCase(unit, "SF") == 0; }

std::string line(const std::string& quantity, const std::string& unit, const std::string& id,
                 const std::string& description, const std::string& type)
{
    // Empty values keep their commas, so the columns stay in place: 12.5 LF with id A1 gives
    // "/900, 12.5, LF, A1, , ".
    return "/900, " + clean(quantity) + ", " + clean(unit) + ", " + clean(id) + ", " + clean(description) + ", " +
           clean(type) + "\r\n";
}

} // namespace

std::string KtEstimatorLines(KtDwg& drawing, const std::vector<KtDbEntity*>& entities)
{
    std::string out;
    // Symbols that already have their line.
    std::set<const KtDbEntity*> written;
    for (KtDbEntity* entity : entities) {
        if (!entity)
            continue;
        const std::string id = fieldText(drawing, *entity, "EstimateID", 31);
        const std::string unit = fieldText(drawing, *entity, "EstimateUnit", 2);
        const int type = entity->Type();
        // Only "SF", in either case, asks for an area; any other or missing unit gives a length in
        // "LF".
        const bool area = isSquareFeet(unit);
        if (type == KtDbLine::kType) {
            const auto* l = dynamic_cast<const KtDbLine*>(entity);
            if (!l)
                continue;
            const KtGePoint3d s = l->startPoint(), e = l->endPoint();
            out += line(scalar(inUnits(drawing, KtTbl_FIELD::kLength, std::hypot(e.x - s.x, e.y - s.y, e.z - s.z))),
                        "LF", id, "", "");
        } else if (type == KtDbArc::kType || type == KtDbCircle::kType) {
            // A circle keeps this full turn, so the formulas below serve both types.
            double r = 0, delta = kTwoPi;
            if (const auto* arc = dynamic_cast<const KtDbArc*>(entity)) {
                r = arc->radius();
                delta = included(double(arc->startAngle()), double(arc->endAngle()));
            } else if (const auto* circle = dynamic_cast<const KtDbCircle*>(entity)) {
                r = circle->radius();
            } else {
                continue;
            }
            // Sector area r * r * delta / 2: radius 2 over a quarter turn gives 4 * 1.5708 / 2 =
            // 3.1416, and a full turn gives pi * r * r.
            if (area)
                out += line(scalar(inUnits(drawing, KtTbl_FIELD::kArea, r * r * delta / 2)), unit, id, "", "");
            else
                out += line(scalar(inUnits(drawing, KtTbl_FIELD::kLength, r * delta)), "LF", id, "", "");
        } else if (type >= 4 && type <= 7) {
            KtGePoly poly;
            // An entity without a usable outline gets no line and does not stop the export.
            if (CAD_EntGetPoly(nullptr, entity, &poly) != KT_STATUS_OK)
                continue;
            KtGeArea measured;
            double perimeter = 0;
            CAD_CalcPoly(poly, &measured, &perimeter, nullptr);
            // Type 4 is given by its length even when the unit is "SF". For the others fabs drops
            // the sign of the area, so the quantity is never negative.
            if (type != 4 && area)
                out += line(scalar(inUnits(drawing, KtTbl_FIELD::kArea, std::fabs(double(measured)))), unit, id, "",
                            "");
            else
                out += line(scalar(inUnits(drawing, KtTbl_FIELD::kLength, perimeter)), "LF", id, "", "");
        } else if (type == KtDbInsert::kType) {
            KtDbEntity* placed = nullptr;
            if (CAD_EntGetInsertSymbol(entity, &placed) != KT_STATUS_OK || !placed)
                continue;
            const auto* symbol = dynamic_cast<const KtDbSymbol*>(placed);
            // The first insert of a symbol writes the line and lends it its EstimateID; later ones
            // stop here. Inserts of A, B and A give one line for A with 2 and one for B with 1.
            if (!symbol || !written.insert(symbol).second)
                continue;
            // Counts over the whole selection, including inserts that come later, because the line
            // is written at the first one.
            long count = 0;
            for (KtDbEntity* other : entities) {
                KtDbEntity* def = nullptr;
                if (!other || other->Type() != KtDbInsert::kType || CAD_EntGetInsertSymbol(other, &def) != KT_STATUS_OK)
                    continue;
                const auto* same = dynamic_cast<const KtDbSymbol*>(def);
                count += same && same->Name() == symbol->Name() ? 1 : 0;
            }
            // The unit is "EA" whatever the EstimateUnit field says.
            out += line(std::to_string(count), "EA", id, KtTblCutChars(symbol->SymbolDescription().c_str(), 63),
                        KtTblCutChars(symbol->SymbolType().c_str(), 11));
        }
    }
    return out;
}

bool KtWriteEstimatorFile(KtDwg& drawing, const std::vector<KtDbEntity*>& entities, const std::string& path,
                          std::string& error)
{
    // The lines are built in UTF-8 and encoded once as a whole, so the limits above count
    // characters and not encoded bytes.
    const std::string text = PfTextCodec::Utf8ToWindows1252(KtEstimatorLines(drawing, entities));
    PfAtomicFile file(path);
    // Each step runs only if the one before it succeeded, so nothing is committed after a failed
    // write.
    if (file.IsOpen() && file.Write(text) && file.Commit())
        return true;
    // The name of the estimator's filter class.
    constexpr int kEstimatorClass = 10;
    KtTbl* classes = drawing.GetTablePtr(kTblIdFilterClass);
    const std::string kind = classes ? classes->GetRowName(kEstimatorClass) : std::string();
    char message[1024] = "";
    CAD_MsgFormat(message, sizeof message, nullptr, kIdsCantCreateFile, kind.c_str(), path.c_str());
    // The file object is still alive here, as its error text is needed for the reason.
    error = std::string(message) + " " + file.ErrorText();
    return false;
}
