#pragma once
// The control-id table of the drawing core: for each control id the family
// base its class derives from and the class the factory makes. The rows are
// generated from resources/kt2/controls.txt, in ascending id order; the
// named ids are in core/app/KtControlIds.h.
enum class KtCtlFamily {
    Plain,      // KtCtl itself (the divider)
    Data,       // KtCtlData
    Table,      // KtCtlTable
    CheckBox,   // KtCtlCheckBox
    Command,    // KtCtlCommand
    Color,      // KtCtlColor
    Menu,       // KtCtlMenu
    Message,    // KtCtlMessage
    Animation,  // KtCtlAnimation
    DrawMethod, // KtCtl_DrawMethod, a table
    IpeFormat,  // KtCtl_IpeFormat, a command button
    Undo,       // KtCtl_Undo, a table
};

struct KtControlRow {
    int id;
    KtCtlFamily family;
    const char* className;
    // The control's caption and tip on a bar; empty for the divider.
    const char* text;
};

extern const KtControlRow kKtControlRows[];
extern const int kKtControlRowCount;

// The row of id; null when the table has none.
const KtControlRow* KtFindControlRow(int id);
// The family base's name ("KtCtlData", ...) and the control type its
// objects carry (KtCtl::GetControlType).
const char* KtCtlFamilyName(KtCtlFamily family);
int KtCtlFamilyType(KtCtlFamily family);
