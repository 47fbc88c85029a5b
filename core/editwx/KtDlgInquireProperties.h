#pragma once
// The " Info" dialogs over a filled property list: dialog 53 for an entity
// ("Inquire Again", "Close" and the entity's action button) and dialog 55
// for the selection, the drawing and the symbol counts ("Close"; the symbol
// list sorts by a click on a column's header). Both run through the dialog
// toolkit, are resizable and keep at least the size they open with.
#include <cstdint>

#include "core/dialogs/KtDlg.h"

class KtInquireList;

class KtDlg_InquirePropertiesWindow : public KtDlg {
public:
    explicit KtDlg_InquirePropertiesWindow(KtInquireList& rows);

    bool OnCommand(int id, int code) override;

protected:
    bool OnInitDialog() override;

private:
    KtInquireList& m_rows;
    PfWindow* m_list = nullptr;
};

// Registers the layouts of dialogs 53 and 55 (once; again does nothing).
void KtInquireRegisterLayouts();

// Shows rows modally over the main window; answers 1 for "Inquire Again",
// 2 for "Close" (also Escape and the window's close box).
int KtInquirePropertiesWindow(KtInquireList& rows);
