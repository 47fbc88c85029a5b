/*
 * Turns the stored text of a database field into what is shown for it and, for numeric fields,
 * into a number. CAD_DBFieldText calls CAD_DBFormatFieldValue, which looks up the field's type and
 * hands the text to CAD_DBEvalTextFormula, to CAD_DBEvalFormula, or shows it as it stands. Numeric
 * formulas go through a resolver that calls CAD_DBEntityMeasure for each measure name, with the
 * same tokenizer, so that a measure can read its own argument. The two evaluators append to
 * whatever the output buffer already holds, so it must contain a terminated string, possibly
 * empty, before they run. The numeric evaluator also swaps the process's active drawing while it
 * works and puts the former one back on return.
 */
#include "core/fields/CAD_DBFormula.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/document/KtDwg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtField.h"
#include "core/fields/CAD_DBFields.h"
#include "core/geomops/CAD_PolyMeasure.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPen.h"
#include "core/tables/KtTblSort.h"
#include "core/tables/KtTblText.h"
#include "core/util/CAD_Expr.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Par.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtDwgUnits.h"
#include "core/util/KtGrammar.h"
#include "geometry/primitives/KtGeArea.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoly.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The tokenizer's options for formulas: quotes and other characters are
// single tokens, signs never start a number.
constexpr std::uint32_t kFormulaGrammar = kGramNoStrings | kGramSignTokens | kGramCharTokens;
constexpr double kTwoPi = 6.283185307179586476925286766559;

// The drawing that number formatting and parsing read, for one evaluation.
class ActiveDrawing {
public:
    // Remembers the drawing that was active and switches only when another one is given. A null
    // drawing or the one already active leaves things as they are.
    explicit ActiveDrawing(KtDwg* drawing) : m_before(KtTblDrawing::Active())
    {
        if (drawing && drawing != m_before)
            KtTblDrawing::SetActive(drawing);
        else
            m_before = nullptr, m_keep = true;
    }
    // A separate flag decides whether to restore, because a null m_before can also mean that no
    // drawing was active before, and that state has to come back too.
    ~ActiveDrawing()
    {
        if (!m_keep)
            KtTblDrawing::SetActive(m_before);
    }
    // A copy would restore the earlier drawing a second time, perhaps after another one had been
    // made active.
    ActiveDrawing(const ActiveDrawing&) = delete;
    ActiveDrawing& operator=(const ActiveDrawing&) = delete;

private:
    KtTblDrawing* m_before;
    bool m_keep = false;
};

void append(std::string& out, const std::string& text) { out += text; }

// Copies text into out within outSize, cut at a character.
void emit(const std::string& text, char* out, std::size_t outSize)
{
    // Callers that want only the number pass no buffer, so this is a normal case and not an error.
    if (!out || outSize == 0)
        return;
    KtTblCopyText(text, out, outSize);
}

// The word comes from the string resources, so code should go by the evaluators' return value and
// not compare the shown text.
std::string undefinedText()
{
    char word[64] = "";
    CAD_MsgLoadString(nullptr, kIdsUndefined9381, word, sizeof word);
    return std::string("(") + word + ")";
}

// Folds a missing drawing and a missing table into one null result, so callers test a single
// pointer.
KtTbl* table(KtDwg* drawing, int id) { return drawing ? drawing->GetTablePtr(id) : nullptr; }

// A field's definition and name; false for a key the dictionary lacks.
bool fieldOf(KtDwg* drawing, std::int32_t key, KtField& field, std::string& name)
{
    // Built-in keys are answered first and need no drawing; the drawing's own field table is asked
    // only for the others.
    if (const KtField* builtIn = KtTbl_FIELD::BuiltIn(key)) {
        field = *builtIn;
        name = KtTbl_FIELD::BuiltInName(key);
        return true;
    }
    KtTblSort* fields = drawing ? drawing->GetFieldPtr() : nullptr;
    // The stored data must have exactly the size of KtField; anything else counts as an unknown
    // key, so a partly filled field is never used.
    if (!fields || fields->GetHandleData(key, &field, sizeof field) != sizeof field)
        return false;
    char buffer[kTblTextBuffer] = "";
    fields->GetHandleName(key, buffer, sizeof buffer);
    name = buffer;
    return true;
}

// The value text of the entity's field name (automatic fields included,
// the name matched exactly); false when the name is no field. found tells
// whether the entity holds it.
bool fieldTextOf(KtDwg* drawing, KtDbEntity* entity, const std::string& name, std::string& text, bool& found)
{
    found = false;
    KtTblSort* fields = drawing ? drawing->GetFieldPtr() : nullptr;
    int handle = 0;
    if (!fields || !fields->Search(kStrCmpCase | kGramKeyExact, name.c_str(), &handle))
        return false;
    // A known name without an entity still succeeds with found false, which the callers turn into
    // 0 or an empty text instead of the undefined mark.
    if (!entity)
        return true;
    KtFieldBuffer record;
    record.Read(*entity);
    // 0x3F is the sum of the six automatic bits, 0x01 to 0x20, so a formula can reach every
    // automatic field whatever the drawing's DBAutoFields selects. The answer is not needed: after
    // a failure the entries already in the record can still be searched.
    CAD_DBGetEntityFields(0x3Fu, *entity, record);
    if (const KtDbFieldExchangeItem* item = record.Find(handle)) {
        // The length is bounded by the array, since a text that fills it may have no terminator.
        text.assign(item->text, strnlen(item->text, sizeof item->text));
        found = true;
    }
    return true;
}

// "(" name ")" from the tokenizer; false when any part is missing.
bool readParenthesisedName(KtGrammar& tokenizer, std::string& name)
{
    // End of line is tested before each token is looked at. The name must be a single token: one
    // that the tokenizer splits in two fails at the closing parenthesis. On success the tokenizer
    // stands after ")", ready for the rest of the formula.
    if (tokenizer.IsEOL() || tokenizer.Token() != "(")
        return false;
    tokenizer.GetNextToken();
    if (tokenizer.IsEOL() || tokenizer.Token() == ")")
        return false;
    name = tokenizer.Token();
    tokenizer.GetNextToken();
    if (tokenizer.IsEOL() || tokenizer.Token() != ")")
        return false;
    tokenizer.GetNextToken();
    return true;
}

// The rows of the entity's effective pen: colour, width, style.
bool penRows(KtDwg* drawing, const KtDbEntity& entity, int& colour, int& width, int& style)
{
    auto* pens = dynamic_cast<KtTbl_PEN*>(table(drawing, kTblIdPen));
    if (!pens)
        return false;
    // The setting decides whether the layer takes part: when it is on, only the entity's pen is
    // looked up; otherwise pen and layer are resolved together.
    if (KtIni::GetBool(kSelectByLayer))
        return pens->GetActuals(entity.Pen(), &colour, &width, &style) != 0;
    return pens->GetRows(entity.Pen(), entity.Layer(), nullptr, &colour, &width, &style) != 0;
}

bool extentOf(KtDbEntity& entity, KtGeExtent& extent) { return entity.GetExtent(extent); }

bool polyOf(const KtDbEntity& entity, double* area, double* perimeter)
{
    KtGePoly poly;
    // On failure neither output is written. Either pointer may be null, as each caller wants just
    // one of the two values.
    if (CAD_EntGetPoly(nullptr, &entity, &poly) != KT_STATUS_OK)
        return false;
    KtGeArea a;
    double p = 0.0;
    CAD_CalcPoly(poly, &a, &p, nullptr);
    // The absolute value makes the area independent of the direction in which the outline runs.
    if (area)
        *area = std::fabs(double(a));
    if (perimeter)
        *perimeter = p;
    return true;
}

double includedAngle(double start, double end)
{
    // Brings the sweep from start to end into 0 to a full turn, in radians. From 350 to 10 degrees
    // the difference is -340, and one added turn gives 20. Equal angles give 0, while a difference
    // of exactly one turn stays a full turn because the second test is strict.
    double delta = end - start;
    while (delta < 0)
        delta += kTwoPi;
    while (delta > kTwoPi)
        delta -= kTwoPi;
    return delta;
}

// The length of an elliptical arc, by Simpson's rule over its parameter.
double ellipseArcLength(const KtDbEllipse& ellipse)
{
    const double a = ellipse.majorRadius(), b = ellipse.minorRadius();
    const double t0 = double(ellipse.startAngle());
    double delta = double(ellipse.includedAngle());
    // Here a zero sweep means the whole ellipse, unlike in includedAngle, where equal angles give
    // 0.
    if (delta <= 0)
        delta += kTwoPi;
    // Simpson's rule needs an even number of steps. For a circle of radius 1 the speed is 1
    // throughout, the weights add up to 1 + 1 + 256 * 4 + 255 * 2 = 1536, and 1536 * h / 3 is 512
    // * h, the full 2 pi.
    constexpr int kSteps = 512;
    const double h = delta / kSteps;
    // The speed of the point (a cos t, b sin t). The angles are therefore used as the ellipse's
    // parameter, not as directions seen from its centre.
    auto speed = [&](double t) { return std::hypot(a * std::sin(t), b * std::cos(t)); };
    double sum = speed(t0) + speed(t0 + delta);
    for (int i = 1; i < kSteps; ++i)
        sum += (i % 2 ? 4.0 : 2.0) * speed(t0 + i * h);
    return sum * h / 3.0;
}

// Rows that count 0 with option 0x2 when there is no entity.
bool zeroWithoutEntity(int row)
{
    // Rows not listed, such as length, radius and area, stay undefined without an entity even when
    // the option is set.
    switch (row) {
    case kMeasureLevel: case kMeasureSx: case kMeasureSy: case kMeasureColor: case kMeasureWidth:
    case kMeasureX: case kMeasureY: case kMeasureHeight: case kMeasureAngle: case kMeasureRz: return true;
    default: return false;
    }
}

double unitFactor(KtUnitTable which, std::int32_t row)
{
    const KtUnitRow* unit = KtUnitTableRow(which, row);
    // An unknown unit row gives 1, so dividing by the factor leaves the value unchanged and never
    // divides by a missing entry.
    return unit ? unit->factor : 1.0;
}

// The measure of an entity; false when its kind offers none.
bool measure(KtDwg* drawing, KtDbEntity& entity, std::uint32_t kind, int row, double& value)
{
    // Each cast is tried only when the type number matches, so the cases below can test the
    // pointers and leave the rest to their final else. The value may have been written even when
    // the result is false; the caller must then ignore it.
    const int type = entity.Type();
    const bool poly = type >= 4 && type <= 7;
    const auto* line = type == KtDbLine::kType ? dynamic_cast<const KtDbLine*>(&entity) : nullptr;
    const auto* arc = type == KtDbArc::kType ? dynamic_cast<const KtDbArc*>(&entity) : nullptr;
    const auto* circle = type == KtDbCircle::kType ? dynamic_cast<const KtDbCircle*>(&entity) : nullptr;
    const auto* ellipse = type == KtDbEllipse::kType ? dynamic_cast<const KtDbEllipse*>(&entity) : nullptr;
    const auto* marker = type == KtDbMarker::kType ? dynamic_cast<const KtDbMarker*>(&entity) : nullptr;
    const auto* insert = type == KtDbInsert::kType ? dynamic_cast<const KtDbInsert*>(&entity) : nullptr;
    KtGeExtent extent;
    switch (row) {
    case kMeasureLevel: {
        KtTblSort* layers = drawing ? drawing->GetLayerPtr() : nullptr;
        if (!layers)
            return false;
        // The level is the layer's position in the table, not its handle. A negative position
        // means the layer was not found and makes the measure fail.
        value = layers->FindHandle(entity.Layer());
        return value >= 0;
    }
    case kMeasureSx:
    case kMeasureSy:
        // The same names mean different things here: a marker gives its size, an insert its scale
        // factor.
        if (marker)
            value = row == kMeasureSx ? marker->size().width : marker->size().height;
        else if (insert)
            value = row == kMeasureSx ? insert->scaleFactors().sx : insert->scaleFactors().sy;
        else
            return false;
        return true;
    case kMeasureColor: {
        int colour = 0, width = 0, style = 0;
        if (!penRows(drawing, entity, colour, width, style))
            return false;
        value = colour;
        return true;
    }
    case kMeasureWidth:
        // What the width is depends on the kind of field that asks. A number field gets the row of
        // the effective pen's width. A length field gets the geometric width: an extent from x = 2
        // to x = 7 gives 5. Angle and area fields get nothing.
        if (kind == kTypeNumber) {
            int colour = 0, width = 0, style = 0;
            if (!penRows(drawing, entity, colour, width, style))
                return false;
            value = width;
            return true;
        }
        if (kind != kTypeLength)
            return false;
        if (marker) {
            value = marker->size().width;
            return true;
        }
        if (!extentOf(entity, extent))
            return false;
        value = extent.Max().x - extent.Min().x;
        return true;
    case kMeasureLength:
        // A line is measured in space, with its z difference. An arc is radius times sweep, so
        // radius 2 over a quarter turn gives about 3.14.
        if (line) {
            const KtGePoint3d s = line->startPoint(), e = line->endPoint();
            value = std::hypot(e.x - s.x, e.y - s.y, e.z - s.z);
        }
        else if (arc)
            value = arc->radius() * includedAngle(double(arc->startAngle()), double(arc->endAngle()));
        else if (circle)
            value = kTwoPi * circle->radius();
        else if (ellipse)
            value = ellipseArcLength(*ellipse);
        else if (poly)
            return polyOf(entity, nullptr, &value);
        else
            return false;
        return true;
    case kMeasureX:
    case kMeasureY: {
        KtGePoint3d at;
        // Only kinds with one reference point answer. A line has two, which are reached through
        // the start and end rows below.
        if (arc)
            at = arc->center();
        else if (circle)
            at = circle->center();
        else if (ellipse)
            at = ellipse->center();
        else if (marker)
            at = marker->position();
        else if (insert)
            at = insert->position();
        else
            return false;
        value = row == kMeasureX ? at.x : at.y;
        return true;
    }
    case kMeasureRadius:
        if (arc)
            value = arc->radius();
        else if (circle)
            value = circle->radius();
        else
            return false;
        return true;
    case kMeasureXRadius:
    case kMeasureYRadius:
        if (!ellipse)
            return false;
        // The x radius is the major one whatever way the ellipse is turned.
        value = row == kMeasureXRadius ? ellipse->majorRadius() : ellipse->minorRadius();
        return true;
    case kMeasureXStart: case kMeasureYStart: case kMeasureXEnd: case kMeasureYEnd: {
        if (!line)
            return false;
        const KtGePoint3d p = row == kMeasureXStart || row == kMeasureYStart ? line->startPoint() : line->endPoint();
        value = row == kMeasureXStart || row == kMeasureXEnd ? p.x : p.y;
        return true;
    }
    case kMeasureHeight:
        // A marker gives its own size, so its rotation has no effect; other entities use the
        // height of their extent. Unlike the width, this does not depend on the kind of field.
        if (marker) {
            value = marker->size().height;
            return true;
        }
        if (!extentOf(entity, extent))
            return false;
        value = extent.Max().y - extent.Min().y;
        return true;
    case kMeasureAngle:
    case kMeasureRz:
        if (line) {
            const KtGePoint3d s = line->startPoint(), e = line->endPoint();
            // The direction in the xy plane, in radians from -pi to pi; z is ignored. A line from
            // (0, 0) to (-1, -1) gives about -2.356, not 3.927.
            value = std::atan2(e.y - s.y, e.x - s.x);
        } else if (marker) {
            value = double(marker->rotation());
        } else if (insert) {
            value = double(insert->rotation());
        } else {
            return false;
        }
        return true;
    case kMeasureAlpha:
    case kMeasureDelta:
        if (arc) {
            // An arc's sweep is worked out from its two angles, as in the length case, while an
            // ellipse supplies its own.
            value = row == kMeasureAlpha ? double(arc->startAngle())
                                         : includedAngle(double(arc->startAngle()), double(arc->endAngle()));
        } else if (ellipse) {
            value = row == kMeasureAlpha ? double(ellipse->startAngle()) : double(ellipse->includedAngle());
        } else {
            return false;
        }
        return true;
    case kMeasureArea:
        // Circles and ellipses offer no area here; only types 4 to 7 do, by way of their outline.
        return poly && polyOf(entity, &value, nullptr);
    default:
        // sz, z, zstart, zend, the extent corners, rx, ry and skew are
        // names without a value.
        return false;
    }
}

// The measures of table 57 for the formula grammar.
class MeasureResolver : public KtFieldResolver {
public:
    MeasureResolver(KtDwg* drawing, KtDbEntity* entity, std::uint32_t kind, unsigned options)
        : m_drawing(drawing), m_entity(entity), m_kind(kind), m_options(options)
    {
    }
    bool FieldValue(KtGrammar& tokenizer, double& value) override
    {
        KtTbl* measures = table(m_drawing, kTblIdDBNumericOperators);
        int row = -1;
        // ParseRow takes the measure name from the formula's own tokenizer. The same tokenizer is
        // passed on because the database measure still has to read its "(name)" from it.
        if (!measures || !measures->ParseRow(kParseReport, &tokenizer, nullptr, &row))
            return false;
        return CAD_DBEntityMeasure(m_drawing, m_entity, &tokenizer, m_kind, row, &value, m_options) != 0;
    }

private:
    // The pointers are borrowed for one evaluation; the resolver neither owns nor frees them.
    KtDwg* m_drawing;
    KtDbEntity* m_entity;
    std::uint32_t m_kind;
    unsigned m_options;
};

// A value text as a number of the kind. A text without a digit is no
// number of any kind and is passed over without the parser's message.
bool parseNumber(std::uint32_t kind, const std::string& text, double& value)
{
    if (text.find_first_of("0123456789") == std::string::npos)
        return false;
    return CAD_ParNumber(kind, 0, 0, text.c_str(), &value) && std::isfinite(value);
}

bool formatNumber(KtDwg* drawing, std::uint32_t kind, double value, std::string& out)
{
    // The number is formatted by the settings of the active drawing, so this relies on the
    // ActiveDrawing that CAD_DBEvalFormula holds around the call.
    char buffer[256] = "";
    (void)drawing;
    if (!CAD_FmtNumber(kind, kFmtFixed, value, buffer, sizeof buffer))
        return false;
    out = buffer;
    return true;
}

} // namespace

std::uint32_t CAD_DBFieldKind(int fieldType)
{
    switch (fieldType) {
    case KtTbl_FIELD::kNumber: return kTypeNumber;
    case KtTbl_FIELD::kLength: return kTypeLength;
    case KtTbl_FIELD::kAngle: return kTypeAngle;
    case KtTbl_FIELD::kArea: return kTypeArea;
    // 0 stands for a type that is not numeric, and CAD_DBFormatFieldValue tests for it to choose
    // the plain text path. A kind added here must not be 0.
    default: return 0;
    }
}

int CAD_DBToDisplayUnits(KtDwg* drawing, int fieldType, double* value)
{
    // A missing value or drawing is accepted and changes nothing; the answer is 1 in every case.
    if (!value || !drawing)
        return 1;
    const KtVar& var = drawing->Variables();
    switch (fieldType) {
    // The stored value is divided by the unit's factor: with a factor of 25.4, a length of 50.8
    // becomes 2. Plain numbers pass through unchanged.
    case KtTbl_FIELD::kLength: *value /= unitFactor(KtUnitTable::Linear, var.UnitLinearType); break;
    case KtTbl_FIELD::kAngle: *value /= unitFactor(KtUnitTable::Angular, var.UnitAngularType); break;
    case KtTbl_FIELD::kArea: *value /= unitFactor(KtUnitTable::Area, var.UnitAreaType); break;
    default: break;
    }
    return 1;
}

int CAD_DBEntityMeasure(KtDwg* drawing, KtDbEntity* entity, KtGrammar* tokenizer, std::uint32_t kind, int row,
                        double* value, unsigned options)
{
    // The result is gathered in a local, so the caller's value stays untouched on failure. The
    // database and factor rows are tried before the entity is tested, because they also work
    // without one.
    double v = 0.0;
    bool found = false;
    if (row == kMeasureDb) {
        std::string name, text;
        bool held = false;
        if (!tokenizer || !readParenthesisedName(*tokenizer, name) ||
            !fieldTextOf(drawing, entity, name, text, held))
            return 0;
        // The other field's stored text goes straight to CAD_ParScalar, not back through
        // CAD_DBEvalFormula. A field that exists but is not held by the entity counts as 0, while
        // an unknown name fails above.
        v = held ? CAD_ParScalar(text) : 0.0;
        found = true;
    } else if (row == kMeasureFactorLength || row == kMeasureFactorAngle || row == kMeasureFactorArea) {
        if (!drawing)
            return 0;
        const KtVar& var = drawing->Variables();
        // These are the same factors that CAD_DBToDisplayUnits divides by, so a formula can divide
        // a measure by one to get display units itself.
        v = row == kMeasureFactorLength ? unitFactor(KtUnitTable::Linear, var.UnitLinearType)
            : row == kMeasureFactorAngle ? unitFactor(KtUnitTable::Angular, var.UnitAngularType)
                                         : unitFactor(KtUnitTable::Area, var.UnitAreaType);
        found = true;
    } else if (!entity) {
        // The value is still 0 at this point, so accepting the row is enough to return zero.
        found = zeroWithoutEntity(row) && (options & kDBEvalNoEntityZero);
    } else {
        found = measure(drawing, *entity, kind, row, v);
    }
    if (!found || !std::isfinite(v))
        return 0;
    if (value)
        *value = v;
    return 1;
}

int CAD_DBEvalFormula(KtDwg* drawing, KtDbEntity* entity, unsigned options, const char* value, std::uint32_t kind,
                      char* out, std::size_t outSize, double* number)
{
    // Must stay alive until the function returns, since both the parsing and the formatting below
    // depend on the active drawing.
    ActiveDrawing active(drawing);
    const std::string text = KtTblCutChars(value ? value : "", kDBFieldTextChars);
    // What the buffer holds on entry is kept as a prefix, for example "Cost = ", and the result is
    // added after it. The length is bounded in case the terminator is missing.
    std::string shown = out && outSize ? std::string(out, strnlen(out, outSize)) : std::string();
    double result = 0.0;
    int answer = 1;
    if (!text.empty() && (text[0] == '=' || text[0] == '%')) {
        // Without an entity a formula is refused, even one that uses no measure, unless the caller
        // allows it by option.
        bool ok = entity || (options & kDBEvalWithoutEntity);
        if (ok) {
            KtGrammar tokenizer(text.c_str() + (text[0] == '=' ? 1 : 0), kFormulaGrammar);
            MeasureResolver measures(drawing, entity, kind, options);
            ok = CAD_ParEvaluateFormula(&tokenizer, nullptr, &measures, &result) && std::isfinite(result);
        }
        std::string formatted;
        if (ok && formatNumber(drawing, kind, result, formatted)) {
            append(shown, formatted);
        } else {
            // A failed formula shows the undefined mark and answers 0. The result is reset because
            // the evaluation may have left a value in it, or the formatting may have failed after
            // a good one.
            append(shown, undefinedText());
            result = 0.0;
            answer = 0;
        }
    } else {
        double parsed = 0.0;
        // A text that is no number of the kind shows nothing and counts 0.
        if (!text.empty() && parseNumber(kind, text, parsed)) {
            result = parsed;
            // The text is shown as the user wrote it, not formatted again, so "12.50" keeps its
            // last zero. A text that fails to parse still answers 1, with the number 0.
            append(shown, text);
        }
    }
    emit(shown, out, outSize);
    if (number)
        *number = result;
    return answer;
}

int CAD_DBEvalTextFormula(KtDwg* drawing, const char* value, KtDbEntity* entity, char* out, std::size_t outSize,
                          unsigned options)
{
    const std::string text = KtTblCutChars(value ? value : "", kDBFieldTextChars);
    std::string shown = out && outSize ? std::string(out, strnlen(out, outSize)) : std::string();
    // Each failure keeps the prefix already in the buffer. The undefined mark is added except when
    // the operator itself could not be read.
    auto fail = [&](bool undefined) {
        if (undefined)
            append(shown, undefinedText());
        emit(shown, out, outSize);
        return 0;
    };
    if (text.empty() || text[0] != '%')
        return fail(true);
    KtGrammar tokenizer(text.c_str() + 1, kFormulaGrammar);
    KtTbl* operators = table(drawing, kTblIdDBStringOperators);
    int row = -1;
    if (!operators || !operators->ParseRow(kParseReport, &tokenizer, nullptr, &row))
        return fail(false);
    std::string result;
    switch (row) {
    case kTextLayer:
    case kTextWidth:
    case kTextStyle:
    case kTextColor: {
        if (!entity) {
            // Both options are needed for an empty result that counts as success; with only one of
            // them the text is undefined.
            if ((options & kDBEvalWithoutEntity) && (options & kDBEvalNoEntityZero))
                break;
            return fail(true);
        }
        if (row == kTextLayer) {
            KtTblSort* layers = drawing ? drawing->GetLayerPtr() : nullptr;
            char name[kTblTextBuffer] = "";
            if (!layers || !layers->GetHandleName(entity->Layer(), name, sizeof name))
                return fail(true);
            result = name;
            break;
        }
        int colour = 0, width = 0, style = 0;
        if (!penRows(drawing, *entity, colour, width, style))
            return fail(true);
        // The pen gives row numbers, so the name shown is taken from the table that belongs to the
        // operator, at that row.
        const int id = row == kTextWidth ? kTblIdWidth : row == kTextStyle ? kTblIdStyle : kTblIdColor;
        const int at = row == kTextWidth ? width : row == kTextStyle ? style : colour;
        KtTbl* rows = table(drawing, id);
        if (!rows)
            return fail(true);
        result = rows->GetRowName(at);
        break;
    }
    case kTextDb: {
        std::string name;
        bool held = false;
        // The result is the other field's stored text, so a formula in that field appears as
        // written and is not evaluated. A known field that the entity lacks gives an empty text
        // and still succeeds.
        if (!readParenthesisedName(tokenizer, name) || !fieldTextOf(drawing, entity, name, result, held))
            return fail(true);
        break;
    }
    case kTextOwner:
    case kTextGetIni:
    case kTextDde:
    case kTextUrl:
        // Accepted names that give nothing: an evaluation never reads a
        // file, asks another program or follows a link.
        break;
    default: return fail(true);
    }
    append(shown, result);
    emit(shown, out, outSize);
    return 1;
}

int CAD_DBFormatFieldValue(KtDwg* drawing, std::int32_t key, const char* value, KtDbEntity* entity, unsigned options,
                           char* out, std::size_t outSize, double* number)
{
    if (!out || outSize == 0)
        return 0;
    // The buffer is emptied first because the evaluators append to it; old contents would
    // otherwise appear before the value.
    out[0] = '\0';
    KtField field;
    std::string name;
    const bool known = fieldOf(drawing, key, field, name);
    std::string shown;
    if (known && drawing && drawing->Variables().DBVisibleFields)
        shown = name + " = ";
    // The prefix has to be in the buffer before an evaluator runs. The plain branch below adds to
    // shown and writes the whole string again, so the prefix does not appear twice.
    emit(shown, out, outSize);
    const char* text = value ? value : "";
    const int type = known ? field.type[0] : KtTbl_FIELD::kUndefined;
    double result = 0.0;
    int answer = 1;
    // Only "%" starts a formula in a string field; a string that begins with "=" is shown
    // literally. In numeric fields both signs go to CAD_DBEvalFormula.
    if (type == KtTbl_FIELD::kString && text[0] == '%') {
        answer = CAD_DBEvalTextFormula(drawing, text, entity, out, outSize, options);
    } else if (const std::uint32_t kind = CAD_DBFieldKind(type)) {
        answer = CAD_DBEvalFormula(drawing, entity, options, text, kind, out, outSize, &result);
    } else {
        shown += KtTblCutChars(text, kDBFieldTextChars);
        emit(shown, out, outSize);
    }
    // Added last so that it follows the result of whichever branch ran. It has to fit in outSize
    // as well, so a full buffer loses it.
    if (options & kDBEvalLineBreak) {
        std::string withBreak(out, strnlen(out, outSize));
        withBreak += "\r\n";
        emit(withBreak, out, outSize);
    }
    // Text fields and failed formulas report 0 here; the return value tells a failure from a true
    // zero.
    if (number)
        *number = result;
    return answer;
}

std::string CAD_DBFieldText(KtDwg* drawing, std::int32_t key, const std::string& value, KtDbEntity* entity,
                            unsigned options, double* number, int* answer)
{
    // The name prefix, the result and the line break share this buffer, and a longer text is cut.
    // Callers that need no number or answer may pass null for either.
    char out[1024] = "";
    const int done = CAD_DBFormatFieldValue(drawing, key, value.c_str(), entity, options, out, sizeof out, number);
    if (answer)
        *answer = done;
    return out;
}
