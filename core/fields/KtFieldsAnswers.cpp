/*
 * Hands the field subsystem's questions on to the CAD_DB and CAD_Text functions and turns their
 * results into the KtFieldAnswers form. Each method that takes a drawing first asks
 * KtDwgDimServices::DrawingOf for its KtDwg and has its own answer when there is none: default
 * variables, items left as they were, the raw text, size 0 or -1. The class keeps no state of its
 * own, so one shared object serves all callers.
 */
#include "core/fields/KtFieldsAnswers.h"

#include <algorithm>
#include <cstring>

#include "core/document/KtDwg.h"
#include "core/document/KtDwgDimServices.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbFields.h"
#include "core/fields/CAD_DBFields.h"
#include "core/fields/CAD_DBFormula.h"
#include "core/fields/CAD_TextCodes.h"

KtDbaVariables KtFieldsAnswers::DbaVariables(KtDbDrawing* drawing)
{
    KtDbaVariables vars;
    KtDwg* dwg = KtDwgDimServices::DrawingOf(drawing);
    if (!dwg)
        return vars;
    const KtVar& v = dwg->Variables();
    vars.DBAutoFields = v.DBAutoFields != 0;
    vars.DBVisibleHeight = v.DBVisibleHeight;
    vars.TextAspect = v.TextAspect;
    vars.DBVisibleFont = v.DBVisibleFont;
    vars.DBVisibleColor = v.DBVisibleColor;
    return vars;
}

// The record is read from the entity, then its items are replaced by the caller's, so values not
// yet stored count as the entity's own while the automatic ones are gathered. Items past the
// record's capacity are dropped.
void KtFieldsAnswers::CompleteEntityFields(KtDbDrawing* drawing, KtDbEntity* entity,
                                           std::vector<KtDbFieldExchangeItem>& items)
{
    KtDwg* dwg = KtDwgDimServices::DrawingOf(drawing);
    if (!dwg || !entity)
        return;
    KtFieldBuffer record;
    record.Read(*entity);
    // The caller's items stand for the record as read.
    const std::uint32_t own = std::min<std::uint32_t>(std::uint32_t(items.size()), record.Capacity());
    for (std::uint32_t i = 0; i < own; ++i)
        record.Item(i) = items[i];
    record.record.count = own;
    CAD_DBGetEntityFields(dwg, *entity, record);
    items.assign(&record.Item(0), &record.Item(0) + record.Count());
}

std::string KtFieldsAnswers::FormatFieldValue(KtDbDrawing* drawing, const KtDbFieldExchangeItem& item,
                                              KtDbEntity* entity)
{
    KtDwg* dwg = KtDwgDimServices::DrawingOf(drawing);
    // The length is bounded by the array, as a text that fills it may have no NUL.
    const std::string text(item.text, strnlen(item.text, sizeof item.text));
    if (!dwg)
        return text;
    return CAD_DBFieldText(dwg, item.id, text, entity, 0);
}

bool KtFieldsAnswers::EvaluateField(KtDbDrawing* drawing, const KtDbFieldExchangeItem& item, KtDbEntity* entity,
                                    std::string& text, double& number)
{
    KtDwg* dwg = KtDwgDimServices::DrawingOf(drawing);
    text.assign(item.text, strnlen(item.text, sizeof item.text));
    number = item.number;
    if (!dwg)
        return true;
    // A reference into the drawing's variables: the value is worked out with DBVisibleFields at 0,
    // then the setting is put back. A return added between the two would leave it at 0.
    auto& visible = dwg->Variables().DBVisibleFields;
    const auto keep = visible;
    visible = 0;
    // Starts as success, so the result is false only when the call sets it to 0.
    int answer = 1;
    text = CAD_DBFieldText(dwg, item.id, text, entity, 0, &number, &answer);
    visible = keep;
    return answer != 0;
}

std::size_t KtFieldsAnswers::FormulaSize(KtDbDrawing* drawing, KtDbEntity* context, const std::string& formula)
{
    KtDwg* dwg = KtDwgDimServices::DrawingOf(drawing);
    // Expands without a buffer, for the length alone.
    return dwg ? std::size_t(CAD_TextExpandCodes(dwg, context, formula.c_str(), nullptr, 0, false)) : 0;
}

std::string KtFieldsAnswers::FormulaValue(KtDbDrawing* drawing, KtDbEntity* context, const std::string& formula)
{
    KtDwg* dwg = KtDwgDimServices::DrawingOf(drawing);
    return dwg ? CAD_TextExpand(dwg, context, formula) : formula;
}

int KtFieldsAnswers::FormulaCheck(KtDbDrawing* drawing, const std::string& text)
{
    KtDwg* dwg = KtDwgDimServices::DrawingOf(drawing);
    return dwg ? CAD_TextCheckCodes(dwg, text) : -1;
}

KtFieldsAnswers& KtTheFieldsAnswers()
{
    // Built at the first call and the same object from then on.
    static KtFieldsAnswers answers;
    return answers;
}
