/*
 * Builds the table objects and fills the registry at start-up from one list of records, included
 * here twice: once as data and once as the cases of the factory's switch. KtTablesInitTables
 * registers the records in order and adds the default rows last, when the tables they belong to
 * exist. The table of tables keeps no rows of its own: it checks a row id against the active
 * registry's count and then asks that registry, so its answers follow whichever registry is
 * active.
 */
#include "core/tables/KtTableClasses.h"

#include <new>

#include "core/settings/KtRegKeyArray.h"
#include "core/stream/KtLoad.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDefaults.h"
#include "core/tables/KtTblText.h"
#include "core/util/KtGrammar.h"

namespace {

constexpr unsigned kTextName = 13000;
constexpr unsigned kTextParse = 14000;
constexpr size_t kNameChars = 31;
constexpr size_t kParseChars = 255;
constexpr int kCustomScaleRoom = 1024;

// Register numbers the tables by counting from 0 and never sees the id field, so the records must
// stand in id order without gaps. Otherwise the texts, looked up by the field, and the class, made
// for the counted id, would belong to different tables.
const KtTableIdRecord kList[] = {
#define KT_TABLE(id, constant, name, classText, parse, flags, base, deflt, variable, variableName, block, klass) \
    {id, name, classText, parse, flags, base, deflt, variable, variableName, block, #klass},
#include "core/tables/KtTableIds.inc"
#undef KT_TABLE
};
static_assert(sizeof kList / sizeof kList[0] == kTblIdCount);

} // namespace

const KtTableIdRecord* KtTableIdList()
{
    return kList;
}

KtTbl* KtTablesGetTableObject(int id)
{
    switch (id) {
#define KT_TABLE(id, constant, name, classText, parse, flags, base, deflt, variable, variableName, block, klass) \
    case id:                                                                                                      \
        return new (std::nothrow) klass;
#include "core/tables/KtTableIds.inc"
#undef KT_TABLE
    default:
        return new (std::nothrow) KtTbl;
    }
}

KtRow* KtTablesGetRowObject(int /*table*/, int /*row*/)
{
    return new (std::nothrow) KtRow;
}

std::unique_ptr<KtTables> KtTablesInitTables(std::function<KtTbl*(int)> factory)
{
    // The constructor already makes the registry the active one, so tables made during
    // registration can reach it through KtTables::Active().
    auto tables = std::make_unique<KtTables>(factory ? std::move(factory) : KtTables::Factory(KtTablesGetTableObject));
    tables->SetCustomScales(KtRegKeyArray("Scales\\Custom", kCustomScaleRoom).GetCount());
    for (const KtTableIdRecord& r : kList) {
        // For id 99 the name is text 13099 and the keywords are text 14099. Register puts the name
        // in place of empty keywords.
        const std::string name = KtTblCutChars(KtCoreText(kTextName + unsigned(r.id)).c_str(), kNameChars);
        const std::string parse = KtTblCutChars(KtCoreText(kTextParse + unsigned(r.id)).c_str(), kParseChars);
        const int id = tables->Register(name.c_str(), r.classText, parse.c_str(), r.flags, r.base, r.defaultRow,
            r.variable);
        if (id == Hv::kidNotInTable)
            return tables; // without the default rows
    }
    CAD_TblInitDefaults(*tables);
    return tables;
}

// ---- KtTbl_TBL ----------------------------------------------------------------

int KtTbl_TBL::GetCount()
{
    KtTables* tables = KtTables::Active();
    return tables ? tables->GetCount() : 0;
}

bool KtTbl_TBL::InTable(int row)
{
    if (row == Hv::kidNotInTable || row < m_base || int64_t(row) >= int64_t(m_base) + GetCount()) {
        ReportMissingRow(row);
        return false;
    }
    return true;
}

int KtTbl_TBL::GetRowName(int row, char* buf, unsigned size)
{
    if (buf && size)
        buf[0] = 0;
    // Active() cannot be null here: without a registry the count is 0 and InTable refuses the row.
    return InTable(row) ? KtTables::Active()->GetTableName(row, buf, size) : 0;
}

int KtTbl_TBL::GetRowParse(int row, char* buf, unsigned size)
{
    if (buf && size)
        buf[0] = 0;
    return InTable(row) ? KtTables::Active()->GetTableParse(row, buf, size) : 0;
}

int KtTbl_TBL::GetRowClass(int row, char* buf, unsigned size)
{
    if (buf && size)
        buf[0] = 0;
    return InTable(row) ? KtTables::Active()->GetTableClass(row, buf, size) : 0;
}

int KtTbl_TBL::ParseClass(const char* name, int* row)
{
    KtTables* tables = KtTables::Active();
    if (!name || !tables)
        return 0;
    const int count = GetCount();
    for (int id = m_base; id < m_base + count; ++id) {
        char text[32];
        // Register fills an empty class text with the name, so an id is passed over here only when
        // both are empty.
        if (!tables->GetTableClass(id, text, sizeof text))
            continue;
        if (KtTblCompare(text, name, false) == 0) {
            if (row)
                *row = id;
            return 1;
        }
    }
    return 0;
}
