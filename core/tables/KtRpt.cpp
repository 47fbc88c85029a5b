#include "core/tables/KtRpt.h"

#include <algorithm>
#include <cstring>

#include "core/entities/KtDbDrawing.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblSort.h"
#include "core/tables/KtTblText.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtStatus.h"
#include "resources/kt2/Kt2StringIds.h"

// ---- Definitions ---------------------------------------------------------------------

KtRpt::KtRpt(const KtRpt& other)
    : m_footer(other.m_footer), m_selection(other.m_selection), m_type(other.m_type),
      m_columnCount(other.m_columnCount), m_title(other.m_title), m_capacity(CapacityNow()),
      m_columns(std::make_unique<KtRptColumn[]>(size_t(m_capacity)))
{
    const int32_t both = std::min(m_capacity, other.m_capacity);
    for (int32_t i = 0; i < both; ++i)
        m_columns[size_t(i)] = other.m_columns[size_t(i)];
}

void KtRpt::Init()
{
    m_title.clear();
    m_footer.clear();
    m_selection.clear();
    m_type = 0;
    m_columnCount = 0;
    m_capacity = CapacityNow();
    m_columns = std::make_unique<KtRptColumn[]>(size_t(m_capacity));
}

void KtRpt::SetTitle(const std::string& title)
{
    char buffer[kRptTitleBuffer];
    KtTblCopyText(title, buffer, sizeof buffer);
    m_title = buffer;
}

KtRptColumn* KtRpt::Column(int32_t i)
{
    return i >= 0 && i < m_capacity ? &m_columns[size_t(i)] : nullptr;
}

const KtRptColumn* KtRpt::Column(int32_t i) const
{
    return i >= 0 && i < m_capacity ? &m_columns[size_t(i)] : nullptr;
}

int32_t KtRpt::CapacityNow()
{
    return std::max<int32_t>(KtIni::GetIndex(kMaxFields), 0) + kRptExtraColumns;
}

void KtRpt::SetColumnText(char (&target)[kRptColumnText], const std::string& text)
{
    KtTblCopyText(text, target, sizeof target);
}

// ---- The table -----------------------------------------------------------------------

KtRpt* KtTbl_REPORT::GetRpt(int row)
{
    if (row < m_base || row - m_base >= GetCount())
        return nullptr;
    return dynamic_cast<KtRpt*>(GetRowObjectPtr(row));
}

int KtTbl_REPORT::GetReport(KtRpt* report)
{
    if (!report)
        return 0;
    for (int i = 0; i < GetCount(); ++i) {
        const KtRpt* stored = GetRpt(m_base + i);
        if (!stored || !CAD_StrCompare(stored->Title().c_str(), kStrCmpEq, report->Title().c_str()))
            continue;
        report->m_footer = stored->m_footer;
        report->m_selection = stored->m_selection;
        report->m_type = stored->m_type;
        report->m_columnCount = std::clamp(stored->m_columnCount, 0, report->Capacity());
        for (int32_t j = 0; j < report->m_columnCount; ++j)
            if (const KtRptColumn* column = stored->Column(j))
                *report->Column(j) = *column;
        return 1;
    }
    return 0;
}

int KtTbl_REPORT::AddReport(KtRpt* report)
{
    if (!report)
        return 0;
    auto* row = new KtRow(report->Title().c_str(), report->Title().c_str(), nullptr, 0, 0, report);
    if (AddRow(row) == Hv::kidNotInTable) {
        row->SetObjectPtr(nullptr); // the definition stays the caller's
        delete row;
        return 0;
    }
    if (KtDbDrawing* host = m_drawing ? m_drawing->EntityHost() : nullptr)
        host->SetDrawingModifiedFlag(true);
    return 1;
}

namespace {

KtTblSort* FieldTable(KtTblDrawing* drawing)
{
    KtTables* tables = KtTables::Active();
    return tables && drawing ? dynamic_cast<KtTblSort*>(tables->GetTablePtr(kTblIdField, drawing)) : nullptr;
}

} // namespace

void KtTbl_REPORT::Save_CAD3D(KtSaveContext& context)
{
    if (context.GetSaveFlags() & KtSaveContext::kSaveSelectionOnly) {
        context.WriteUInt(0); // report definitions are no part of a saved selection
        return;
    }
    KtTblSort* fields = FieldTable(m_drawing);
    const int n = GetCount();
    context.WriteUInt(uint32_t(n));
    for (int i = 0; i < n; ++i) {
        // A row without a definition is written as an empty one, so that
        // the count stays true.
        static const KtRpt kEmpty;
        const KtRpt* report = GetRpt(m_base + i);
        if (!report)
            report = &kEmpty;
        context.WriteString(report->Title());
        context.WriteString(report->m_footer);
        context.WriteString(report->m_selection);
        context.WriteUInt(uint32_t(report->m_type));
        const int32_t columns = std::clamp(report->m_columnCount, 0, report->Capacity());
        context.WriteUInt(uint32_t(columns));
        for (int32_t j = 0; j < columns; ++j) {
            const KtRptColumn& column = *report->Column(j);
            context.WriteUInt(uint32_t(column.kind));
            // A data field goes by its name now, never by its handle; a
            // column whose name found no field when it was read has none.
            char name[kRptColumnText] = "";
            if (column.kind == kRptField && column.field != Hv::kidNotInTable && fields &&
                !fields->GetHandleName(column.field, name, sizeof name))
                name[0] = 0;
            context.WriteString(name);
            context.WriteString(column.title);
            context.WriteUInt(uint32_t(column.width));
            context.WriteUInt(uint32_t(column.edit));
        }
    }
}

int KtTbl_REPORT::Load_CAD3D(KtLoad& load)
{
    // The titles of the definitions that lost columns, told once, also when
    // the record turns out damaged further on.
    struct Tell {
        KtLoad& load;
        std::string titles;
        ~Tell()
        {
            if (titles.empty())
                return;
            char text[1024] = "";
            CAD_MsgFormat(text, sizeof text, Kt2_Module(), kKt2IdsDrawingReportColumnsLeftOut,
                load.GetName().c_str(), int(KtRpt::CapacityNow()), titles.c_str());
            CAD_MsgDispatchText(kMsgWarning, text);
        }
    } tell{load, {}};
    KtTblSort* fields = FieldTable(m_drawing);
    // A definition takes at least three empty texts and two words; a
    // column an empty text each for its name and title and three words.
    const uint32_t n = load.ReadUInt();
    load.CheckCount(n, 3 + 8, "report definitions");
    for (uint32_t i = 0; i < n; ++i) {
        auto report = std::make_unique<KtRpt>();
        report->Init();
        report->SetTitle(load.ReadString());
        report->m_footer = load.ReadString();
        report->m_selection = load.ReadString();
        report->m_type = int32_t(load.ReadUInt());
        const uint32_t columns = load.ReadUInt();
        load.CheckCount(columns, 4 + 1 + 1 + 4 + 4, "report columns");
        KtRptColumn surplus;
        for (uint32_t j = 0; j < columns; ++j) {
            // Columns past the capacity are read into one spare record.
            KtRptColumn* column = j < uint32_t(report->Capacity()) ? report->Column(int32_t(j)) : &surplus;
            column->kind = int32_t(load.ReadUInt());
            char name[kRptColumnText];
            KtTblCopyText(load.ReadString(), name, sizeof name);
            if (column->kind == kRptHyperlink && name[0])
                column->kind = kRptField;
            // A name that finds no field leaves the column without one: the
            // handle 0 is a field's own.
            column->field = 0;
            int handle = 0;
            if (name[0] && fields && fields->Search(kStrCmpCase, name, &handle))
                column->field = handle;
            else if (column->kind == kRptField)
                column->field = Hv::kidNotInTable;
            KtRpt::SetColumnText(column->title, load.ReadString());
            column->width = int32_t(load.ReadUInt());
            column->edit = int32_t(load.ReadUInt());
        }
        report->m_columnCount = int32_t(std::min<uint32_t>(columns, uint32_t(report->Capacity())));
        if (columns > uint32_t(report->Capacity()))
            tell.titles += (tell.titles.empty() ? "" : ", ") + ("\"" + report->Title() + "\"");
        if (ParseName(report->Title().c_str(), nullptr))
            continue; // the drawing keeps its own
        if (AddReport(report.get()))
            report.release();
    }
    return -1;
}
