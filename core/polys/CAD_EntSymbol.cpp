// Symbol definitions and groups built entity by entity: the begin and end
// calls that steer the add context, and the calls that move inserts from
// one definition to another and remove definitions.
#include "core/polys/CAD_EntAdd.h"

#include <memory>
#include <new>
#include <vector>

#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbFields.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtWalkDrawing.h"
#include "core/util/CAD_Str.h"
#include "geometry/records/KtGeInsert.h"

namespace {

// Every list an insert of the drawing can sit in, groups aside: the lists
// of each definition (both kinds; except skip) and the drawing's own lists.
std::vector<KtDbList*> InsertHomes(KtAddDrawing& dwg, const KtDbSymbol* skip)
{
    std::vector<KtDbList*> lists;
    if (KtDbDrawing* host = dwg.EntityHost()) {
        for (KtDbEntity* entity : host->SymbolDefinitions()) {
            auto* symbol = dynamic_cast<KtDbSymbol*>(entity);
            if (!symbol || symbol == skip)
                continue;
            lists.push_back(symbol->GetEntList(kSymList2D));
            lists.push_back(symbol->GetEntList(kSymList3D));
        }
    }
    lists.push_back(dwg.GetListMain());
    if (KtDbDrawing* host = dwg.EntityHost())
        if (KtWalkDrawing* walks = host->Walks()) {
            const std::int32_t first = walks->ListFirstRow();
            for (std::int32_t row = first; row < first + walks->ListRowCount(); ++row) {
                KtDbList* list = nullptr;
                if (walks->ListRow(row, list) && list && list != dwg.GetListMain())
                    lists.push_back(list);
            }
        }
    return lists;
}

// Calls visit for every insert of the lists and of the groups inside them,
// however deep the groups nest (no recursion: a file may nest them deeply).
template <typename Visit> void ForEachInsert(const std::vector<KtDbList*>& lists, Visit&& visit)
{
    std::vector<KtDbList*> pending(lists.rbegin(), lists.rend());
    while (!pending.empty()) {
        KtDbList* list = pending.back();
        pending.pop_back();
        if (!list)
            continue;
        for (KtDbEntity* entity : list->Entities()) {
            if (auto* insert = dynamic_cast<KtDbInsert*>(entity))
                visit(*insert);
            else if (auto* group = dynamic_cast<KtDbGroup*>(entity))
                pending.push_back(group->GetEntList());
        }
    }
}

// Pops the add context, then adds to the main list whatever was popped.
void CloseToMainList(KtAddDrawing& dwg)
{
    dwg.RestoreAddContext();
    KtAddDrawing::Context main;
    main.open = 0;
    main.list = dwg.GetListMain();
    main.owner = nullptr;
    dwg.SetAddContext(main);
}

void Open(KtAddDrawing& dwg, KtDbList* list, KtDbEntity* owner)
{
    dwg.SaveAddContext();
    KtAddDrawing::Context context;
    context.open = 1;
    context.list = list;
    context.owner = owner;
    dwg.SetAddContext(context);
}

} // namespace

KtStatus CAD_EntBeginSymbol(KtAddDrawing* dwg, const KtGeSymbol* record, const KtDbFieldsExchange* fields,
    KtDbSymbol** out, int always_new, int list_kind)
{
    if (out)
        *out = nullptr;
    if (!dwg || !dwg->EntityHost())
        return kEntStatusNoMemory;
    if (dwg->GetAddContext().open)
        return kEntStatusDuplicateSymbol;
    if (!record)
        return kEntStatusNoSymbol;
    KtDbDrawing* host = dwg->EntityHost();
    auto* symbol = dynamic_cast<KtDbSymbol*>(host->FindSymbolDefinition(record->m_name));
    std::unique_ptr<KtDbSymbol> made;
    if (!symbol || always_new) {
        made.reset(new (std::nothrow) KtDbSymbol);
        if (!made)
            return kEntStatusNoMemory;
        symbol = made.get();
    } else if (!symbol->GetEntList(kSymListCurrent)->IsEmpty()) {
        return kEntStatusDuplicateSymbol;
    }
    // A new definition takes the record before it meets the drawing, so a
    // second one of the same name (always_new) is no rename.
    const KtStatus set = symbol->SetSYM(*record);
    if (set != KT_STATUS_OK)
        return set;
    if (fields)
        symbol->SetFields(*fields);
    if (!symbol->GetDwg()) {
        if (symbol->AddToDwg(host, nullptr, 0) < 0)
            return kEntStatusNoMemory; // no symbol table took it: made is freed
        made.release(); // the table owns it
    }
    const int kind = list_kind == kSymList2D || list_kind == kSymList3D ? list_kind : kSymListCurrent;
    Open(*dwg, symbol->GetEntList(kind), symbol);
    if (out)
        *out = symbol;
    return KT_STATUS_OK;
}

KtStatus CAD_EntEndSymbol(KtAddDrawing* dwg)
{
    if (dwg)
        CloseToMainList(*dwg);
    return KT_STATUS_OK;
}

KtStatus CAD_EntBeginSymbolEdit(KtAddDrawing* dwg, KtDbSymbol* symbol, int keep)
{
    if (!dwg || !symbol)
        return kEntStatusNoSymbol;
    KtDbList* list = symbol->GetEntList(kSymListCurrent);
    Open(*dwg, list, symbol);
    if (!keep)
        list->Clear();
    return KT_STATUS_OK;
}

KtStatus CAD_EntEndSymbolEdit(KtAddDrawing* dwg)
{
    if (!dwg)
        return KT_STATUS_OK;
    if (auto* symbol = dynamic_cast<KtDbSymbol*>(dwg->GetAddContext().owner))
        if (symbol->RefCount() != 0)
            CAD_EntRecalcSymbolInserts(dwg, symbol->Name().c_str());
    CloseToMainList(*dwg);
    return KT_STATUS_OK;
}

KtStatus CAD_EntBeginGroup(KtAddDrawing* dwg, KtDbGroup** out)
{
    if (out)
        *out = nullptr;
    if (!dwg || !dwg->EntityHost())
        return kEntStatusNoMemory;
    auto* group = new (std::nothrow) KtDbGroup;
    if (!group)
        return kEntStatusNoMemory;
    group->AddToDwg(dwg->EntityHost(), nullptr, 0);
    Open(*dwg, group->GetEntList(), group);
    if (out)
        *out = group;
    return KT_STATUS_OK;
}

KtStatus CAD_EntEndGroup(KtAddDrawing* dwg)
{
    if (dwg)
        dwg->RestoreAddContext();
    return KT_STATUS_OK;
}

KtStatus CAD_EntRedirectInserts(KtAddDrawing* dwg, KtDbSymbol* newSymbol, KtDbSymbol* oldSymbol)
{
    if (!dwg || !oldSymbol || newSymbol == oldSymbol)
        return KT_STATUS_OK;
    ForEachInsert(InsertHomes(*dwg, newSymbol), [&](KtDbInsert& insert) {
        if (insert.GetDefinition() == oldSymbol)
            insert.SetDefinition(newSymbol);
    });
    return KT_STATUS_OK;
}

KtStatus CAD_EntRecalcSymbolInserts(KtAddDrawing* dwg, const char* name)
{
    if (!dwg || !name)
        return KT_STATUS_OK;
    ForEachInsert(InsertHomes(*dwg, nullptr), [&](KtDbInsert& insert) {
        if (CAD_StrCompare(insert.Name().c_str(), kStrCmpEq, name))
            insert.RecalcExtent(kSymListCurrent);
    });
    return KT_STATUS_OK;
}

KtStatus CAD_EntReplaceSymbol(KtAddDrawing* dwg, const char* name, KtDbSymbol* newSymbol, KtDbSymbol* oldSymbol)
{
    (void)name;
    if (!dwg)
        return KT_STATUS_OK;
    CAD_EntRedirectInserts(dwg, newSymbol, oldSymbol);
    if (oldSymbol && oldSymbol != newSymbol)
        CAD_EntDeleteSymbol(dwg, oldSymbol, 0);
    return KT_STATUS_OK;
}

KtStatus CAD_EntDeleteSymbol(KtAddDrawing* dwg, KtDbSymbol* symbol, int check)
{
    if (!dwg || !symbol)
        return kEntStatusNoSymbol;
    if (check && symbol->RefCount() != 0)
        return kEntStatusSymbolInUse;
    KtDbDrawing* host = dwg->EntityHost();
    if (!host)
        return KT_STATUS_OK;
    // An insert left placing a deleted definition would point at freed
    // memory: such inserts keep their name and lose the definition. Inserts
    // inside the definition itself go with it.
    if (symbol->RefCount() != 0)
        ForEachInsert(InsertHomes(*dwg, symbol), [&](KtDbInsert& insert) {
            if (insert.GetDefinition() == symbol)
                insert.SetDefinition(nullptr);
        });
    host->DeleteSymbolRow(symbol);
    return KT_STATUS_OK;
}
