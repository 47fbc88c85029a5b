#pragma once
// What entities and texts ask of the field subsystem, which sits above
// them: the drawing's variables of shown field values, the automatic fields
// of an entity, the shown form of one value, and the expansion of the codes
// in a text. The program installs the answers at start-up; until then the
// entities' own defaults stand (no automatic fields, a value's own text,
// codes left as written).
#include <cstddef>
#include <string>
#include <vector>

class KtDbDrawing;
class KtDbEntity;
struct KtDbaVariables;
struct KtDbFieldExchangeItem;

class KtFieldAnswers {
public:
    virtual ~KtFieldAnswers() = default;
    virtual KtDbaVariables DbaVariables(KtDbDrawing* drawing) = 0;
    // Appends the drawing's automatic fields of entity to items.
    virtual void CompleteEntityFields(KtDbDrawing* drawing, KtDbEntity* entity,
                                      std::vector<KtDbFieldExchangeItem>& items) = 0;
    virtual std::string FormatFieldValue(KtDbDrawing* drawing, const KtDbFieldExchangeItem& item,
                                         KtDbEntity* entity) = 0;
    // The value a comparison sees: the shown text without the field name,
    // and the number; false when a formula failed (the text then reads
    // "(Undefined)" and the number is 0).
    virtual bool EvaluateField(KtDbDrawing* drawing, const KtDbFieldExchangeItem& item, KtDbEntity* entity,
                               std::string& text, double& number) = 0;
    // The bytes (with terminator) the expanded text needs, and the text.
    virtual std::size_t FormulaSize(KtDbDrawing* drawing, KtDbEntity* context, const std::string& formula) = 0;
    virtual std::string FormulaValue(KtDbDrawing* drawing, KtDbEntity* context, const std::string& formula) = 0;
    // The check of a whole text as code text: 1 when every code expands.
    virtual int FormulaCheck(KtDbDrawing* drawing, const std::string& text) = 0;
};

// Installs the answers (null: none) and returns the ones installed before.
KtFieldAnswers* KtSetFieldAnswers(KtFieldAnswers* answers);
KtFieldAnswers* KtGetFieldAnswers();
