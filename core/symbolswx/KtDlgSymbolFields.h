#pragma once
// Dialog 94 "Symbol Fields": the list-view grid of a symbol record's name,
// type, description, hyperlink and the drawing's fields, with an "Update"
// column when several symbols are edited together.
#include <string>

class KtDwg;
class wxWindow;
struct KtSymRecord;

// Runs the dialog modally on record (target holds the field table); true
// after OK, with record and its change flags updated. title, when given,
// goes before the dialog's own title.
bool KtSymFieldsRun(wxWindow* owner, KtDwg* target, KtSymRecord& record, bool single, const std::string& title = {});
