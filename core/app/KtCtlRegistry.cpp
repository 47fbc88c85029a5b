/*
 * Joins the generated control table to the creators that folders register: an id finds its row,
 * the row gives a class name, and the name finds the creator. Rows with the same class name
 * therefore share one creator, and registering through one id replaces or removes it for the
 * others. The table also gives each control's family, which is turned here into a base class name
 * and a control type.
 */
#include "core/app/KtCtlRegistry.h"

#include <algorithm>
#include <map>
#include <string>

#include "core/app/KtControlTable.h"
#include "core/entities/KtCtl.h"

namespace {

// Function-local, so that a folder's static registrar may run before any
// other static object of this file exists.
std::map<std::string, KtCtlCreator>& classes()
{
    static std::map<std::string, KtCtlCreator> map;
    return map;
}

} // namespace

void KtRegisterControlClass(const char* className, KtCtlCreator create)
{
    // The map's key is a std::string, which must not be built from a null pointer.
    if (!className)
        return;
    if (create)
        classes()[className] = create;
    else
        classes().erase(className);
}

KtCtlCreator KtFindControlClass(const char* className)
{
    if (!className)
        return nullptr;
    auto it = classes().find(className);
    return it == classes().end() ? nullptr : it->second;
}

// The answer tells only whether the table has a row for id: it is true even when a null creator
// removes the class.
bool KtRegisterControlClass(int id, KtCtlCreator create)
{
    const KtControlRow* row = KtFindControlRow(id);
    if (!row)
        return false;
    KtRegisterControlClass(row->className, create);
    return true;
}

KtCtlCreator KtFindControlClass(int id)
{
    const KtControlRow* row = KtFindControlRow(id);
    return row ? KtFindControlClass(row->className) : nullptr;
}

// ---- The table -----------------------------------------------------------------------------

const KtControlRow* KtFindControlRow(int id)
{
    const KtControlRow* first = kKtControlRows;
    const KtControlRow* last = kKtControlRows + kKtControlRowCount;
    // The count is tested first because reading the first and last ids needs at least one row.
    if (kKtControlRowCount == 0 || id < first->id || id > (last - 1)->id)
        return nullptr;
    // The binary search relies on ascending ids. It gives the first row not below id, so the
    // equality test rejects gaps: with rows 10 and 20, id 15 lands on 20 and answers null.
    const KtControlRow* at = std::lower_bound(first, last, id, [](const KtControlRow& r, int v) { return r.id < v; });
    return at != last && at->id == id ? at : nullptr;
}

const char* KtCtlFamilyName(KtCtlFamily family)
{
    switch (family) {
    case KtCtlFamily::Plain: return "KtCtl";
    case KtCtlFamily::Data: return "KtCtlData";
    case KtCtlFamily::Table: return "KtCtlTable";
    case KtCtlFamily::CheckBox: return "KtCtlCheckBox";
    case KtCtlFamily::Command: return "KtCtlCommand";
    case KtCtlFamily::Color: return "KtCtlColor";
    case KtCtlFamily::Menu: return "KtCtlMenu";
    case KtCtlFamily::Message: return "KtCtlMessage";
    case KtCtlFamily::Animation: return "KtCtlAnimation";
    case KtCtlFamily::DrawMethod: return "KtCtl_DrawMethod";
    case KtCtlFamily::IpeFormat: return "KtCtl_IpeFormat";
    case KtCtlFamily::Undo: return "KtCtl_Undo";
    }
    return "";
}

// Several families share a type, so the type cannot be turned back into a family: DrawMethod and
// Undo answer as Table does, IpeFormat as Command.
int KtCtlFamilyType(KtCtlFamily family)
{
    switch (family) {
    case KtCtlFamily::Plain: return kCtlTypeNone;
    case KtCtlFamily::Data: return kCtlTypeData;
    case KtCtlFamily::Table:
    case KtCtlFamily::DrawMethod:
    case KtCtlFamily::Undo: return kCtlTypeTable;
    case KtCtlFamily::CheckBox: return kCtlTypeCheckBox;
    case KtCtlFamily::Command:
    case KtCtlFamily::IpeFormat: return kCtlTypeCommand;
    case KtCtlFamily::Color: return kCtlTypeColor;
    case KtCtlFamily::Menu: return kCtlTypeMenu;
    case KtCtlFamily::Message: return kCtlTypeMessage;
    case KtCtlFamily::Animation: return kCtlTypeAnimation;
    }
    return kCtlTypeNone;
}
