#pragma once
// "Object Prices" (dialog 8011): the price rows of any catalogue object,
// chosen from the list of all objects sorted by common name. Proposal's
// "Tools > Price List > All Objects..." opens it.
#include "util/pricing/CPriceGridEditor.h"

class CPriceEditorAll : public CPriceGridEditor {
public:
    enum : int { IDD = 8011 };
    explicit CPriceEditorAll(PfWindow* parent) : CPriceGridEditor(parent, eKind::AllObjects) {}

    void OnInitDialog() override;
    // Every object: common, botanical and Spanish name, listed by common name.
    void FillObjectList();
};
