#pragma once
// The PDF booklet dialog's window: the list view of files with its two
// columns, the add, remove and move buttons, and OK, which asks for the
// booklet's name and merges under a progress window that can be cancelled.
#include "util/shared/CDlgPDFCreator.h"

class CHvPdfBookletViews : public IPdfBookletViews {
public:
    int RunPdfBooklet(CDlgPDFCreator& dialog) override;
};
