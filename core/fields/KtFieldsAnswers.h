#pragma once
// The field subsystem's answers to what entities and texts ask of it: the
// drawing's variables of shown values, the automatic fields, the shown form
// of a value and the expansion of a text's codes. Installed at start-up
// with the drawing core's services.
#include "core/entities/KtFieldAnswers.h"

class KtFieldsAnswers : public KtFieldAnswers {
public:
    KtDbaVariables DbaVariables(KtDbDrawing* drawing) override;
    void CompleteEntityFields(KtDbDrawing* drawing, KtDbEntity* entity,
                              std::vector<KtDbFieldExchangeItem>& items) override;
    std::string FormatFieldValue(KtDbDrawing* drawing, const KtDbFieldExchangeItem& item,
                                 KtDbEntity* entity) override;
    bool EvaluateField(KtDbDrawing* drawing, const KtDbFieldExchangeItem& item, KtDbEntity* entity,
                       std::string& text, double& number) override;
    std::size_t FormulaSize(KtDbDrawing* drawing, KtDbEntity* context, const std::string& formula) override;
    std::string FormulaValue(KtDbDrawing* drawing, KtDbEntity* context, const std::string& formula) override;
    int FormulaCheck(KtDbDrawing* drawing, const std::string& text) override;
};

// The one the programs install.
KtFieldsAnswers& KtTheFieldsAnswers();
