/*
 * Keeps report definitions in the settings and in a drawing's report table. In the settings a name
 * is resolved to a numbered slot, the slot gives the report's key and that gives the column keys,
 * which saving writes and loading reads back with checks on each value. Field columns are stored
 * by field name and looked up again at load, because a handle means something only in its own
 * drawing. Both renames are put together from the other functions: load, give the new title,
 * store, and only then remove the old one.
 */
#include "core/fields/KtRptStore.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "core/document/KtDwg.h"
#include "core/entities/KtField.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtRegKeyArray.h"
#include "core/tables/KtRpt.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblSort.h"
#include "core/tables/KtTblText.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtGrammar.h"
#include "platform/PfSettings.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr const char* kCustom = "Reports\\Custom";
// Lies below the lowest kind, so a column without a readable Type fails the range check in
// KtRptLoadGlobal.
constexpr int kColumnMissing = -32767;
// The widths a global report's columns of kinds 0-4 take when read.
constexpr int kKindWidths[] = {10, 64, 64, 16, 10};

// Slot 3 gives a key ending in "Reports\Custom\3", and its first column is "Field_0" below that.
std::string reportKey(int32_t slot)
{
    return KtRegProgramKey(kRegCurrentUser) + "\\" + kCustom + "\\" + std::to_string(slot);
}
std::string columnKey(int32_t slot, int i) { return reportKey(slot) + "\\Field_" + std::to_string(i); }

// A stored text as the report holds it: up to its first NUL, as a C string
// reads it, so that it is written back the same.
std::optional<std::string> readText(const std::string& key, const char* name)
{
    std::optional<std::string> text = KtRegSettings().GetString(PfSettingsRoot::CurrentUser, key, name);
    if (text)
        if (const size_t nul = text->find('\0'); nul != std::string::npos)
            text->resize(nul);
    return text;
}

// A decimal value; fallback for one that is absent, no number or out of
// the 32-bit range.
int32_t readNumber(const std::string& key, const char* name, int32_t fallback)
{
    const std::optional<std::string> text = readText(key, name);
    if (!text || text->empty())
        return fallback;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // spoil a good value.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text->c_str(), &end, 10);
    // The whole text must be the number: "12" gives 12, "12a" stops at the "a" and gives the
    // fallback. "3000000000" fits a long long and is turned away by the 32-bit range.
    if (errno || !end || *end || v < INT32_MIN || v > INT32_MAX)
        return fallback;
    return int32_t(v);
}

// Null without a drawing, so callers need only one check before they look up a field.
KtTblSort* fieldsOf(KtDwg* drawing) { return drawing ? drawing->GetFieldPtr() : nullptr; }

std::string kindName(KtDwg* drawing, int32_t kind)
{
    KtTbl* kinds = drawing ? drawing->GetTablePtr(kTblIdReportFieldTypes) : nullptr;
    return kinds ? kinds->GetRowName(kind) : std::string();
}

// The slot of the report named name exactly; KtRegKeyArray::kNone for none.
int32_t slotOf(const std::string& name)
{
    KtRegKeyArray reports(kCustom, kRptGlobalSlots);
    // Case counts here: "Plants" and "plants" are two reports.
    return reports.Find(name.c_str(), kStrCmpEq | kStrCmpCase);
}

} // namespace

bool KtRptGlobalExists(const std::string& name) { return slotOf(name) != KtRegKeyArray::kNone; }

bool KtRptSaveGlobal(KtDwg* drawing, const std::string& name, const KtRpt& report)
{
    // A report without a name could never be found again.
    if (name.empty() || report.m_columnCount <= 0 || report.m_columnCount > report.Capacity())
        return false;
    PfSettings& settings = KtRegSettings();
    // Holds the writes below together until Commit. The return for a full store comes before it,
    // so nothing is stored then.
    PfSettings::Batch batch(settings);
    // A report of the same name keeps its slot and is overwritten; only a new name takes another
    // one.
    int32_t slot = slotOf(name);
    if (slot == KtRegKeyArray::kNone) {
        KtRegKeyArray reports(kCustom, kRptGlobalSlots);
        slot = reports.Add(name.c_str());
        if (slot == KtRegKeyArray::kNone)
            return false;
    }
    const std::string key = reportKey(slot);
    // The chain stops at the first failed write, and ok then keeps the column loop from starting.
    bool ok = settings.SetString(key, "Type", std::to_string(report.m_type)) &&
              settings.SetString(key, "Title", report.Title()) && settings.SetString(key, "Footer", report.m_footer) &&
              settings.SetString(key, "Selection", report.m_selection) &&
              settings.SetString(key, "Fields", std::to_string(report.m_columnCount));
    // Every column key of an older version goes, however many it had.
    for (const std::string& sub : settings.GetSubkeys(PfSettingsRoot::CurrentUser, key))
        if (sub.rfind("Field_", 0) == 0)
            settings.DeleteKey(key + "\\" + sub);
    // Runs after the old column keys are gone: a report cut from eight columns to five is left
    // with Field_0 to Field_4 and no stale Field_5 to Field_7.
    for (int i = 0; ok && i < report.m_columnCount; ++i) {
        const KtRptColumn* c = report.Column(i);
        const std::string ck = columnKey(slot, i);
        ok = settings.CreateKey(ck) && settings.SetString(ck, "Type", std::to_string(c->kind));
        // An empty title is not stored; at load the column then takes the name of its kind or
        // field.
        if (ok && c->title[0])
            ok = settings.SetString(ck, "Title", c->title);
        if (ok && c->kind == kRptField) {
            char field[kTblTextBuffer] = "";
            if (KtTblSort* fields = fieldsOf(drawing))
                fields->GetHandleName(c->field, field, sizeof field);
            ok = settings.SetString(ck, "Name", field) && settings.SetString(ck, "Edit", std::to_string(c->edit));
        }
        // The lowest 32-bit value marks a column without a width, so it is not written.
        if (ok && c->width != int32_t(0x80000000u))
            ok = settings.SetString(ck, "Width", std::to_string(c->width));
    }
    return batch.Commit() && ok;
}

bool KtRptLoadGlobal(KtDwg* drawing, const std::string& name, KtRpt& report, int* badColumn)
{
    const int32_t slot = slotOf(name);
    if (slot == KtRegKeyArray::kNone)
        return false;
    const std::string key = reportKey(slot);
    // From here on the caller's report is overwritten, even when the read fails later.
    report.Init();
    report.SetTitle(name);
    const int32_t type = readNumber(key, "Type", 0);
    // Only 0 and 1 are report types here; a stored 7 or an unreadable value becomes 0.
    report.m_type = type == 1 ? 1 : 0;
    report.m_footer = KtTblCutChars(readText(key, "Footer").value_or("").c_str(), kRptFooterChars);
    // "ALL" stands in only for a missing value; a stored empty selection stays empty.
    const std::string selection = readText(key, "Selection").value_or("ALL");
    report.m_selection = KtTblCutChars(selection.c_str(), kRptSelectionChars);
    const int32_t count = readNumber(key, "Fields", 0);
    // Checked before the loop, which indexes the report's columns up to this count.
    if (count <= 0 || count > report.Capacity())
        return false;
    report.m_columnCount = count;
    for (int i = 0; i < count; ++i) {
        KtRptColumn& c = *report.Column(i);
        c = KtRptColumn{};
        const std::string ck = columnKey(slot, i);
        const int32_t kind = readNumber(ck, "Type", kColumnMissing);
        bool resolved = kind >= kRptUid && kind <= kRptField;
        c.kind = resolved ? kind : kRptUnused;
        c.edit = 0;
        c.width = int32_t(0x80000000u);
        std::string title;
        // The kind is an index into kKindWidths, which has entries for kinds 0-4 only. A hyperlink
        // column therefore goes its own way and keeps the no-width mark.
        if (resolved && kind < kRptHyperlink) {
            c.width = kKindWidths[kind];
            title = kindName(drawing, kind);
        } else if (kind == kRptHyperlink) {
            title = kindName(drawing, kind);
        } else if (kind == kRptField) {
            c.edit = readNumber(ck, "Edit", 0) ? 1 : 0;
            const std::string fieldName = KtTblCutChars(readText(ck, "Name").value_or("").c_str(), 31);
            KtTblSort* fields = fieldsOf(drawing);
            int handle = 0;
            if (fields && !fieldName.empty() &&
                fields->Search(kStrCmpCase | kGramKeyExact, fieldName.c_str(), &handle)) {
                c.field = handle;
                KtField field;
                // The field's width is taken only when its whole record was read; otherwise the
                // column stays without one.
                if (fields->GetHandleData(handle, &field, sizeof field) == sizeof field)
                    c.width = field.type[1];
                title = fieldName;
            } else {
                // The quoted name serves only the message below, or a caller that asked for the
                // bad column.
                title = "\"" + fieldName + "\"";
                resolved = false;
            }
        }
        // A stored title wins over the default, but not for an unresolved column, whose message
        // must name the missing field.
        if (const std::optional<std::string> stored = readText(ck, "Title"); stored && !stored->empty() && resolved)
            title = *stored;
        KtRpt::SetColumnText(c.title, title);
        if (resolved)
            continue;
        if (badColumn) {
            *badColumn = i;
            return false;
        }
        // A missing field "Bed" has the title "\"Bed\"" by now and is told by name. A column of
        // unknown kind has no title and is told by its index.
        if (c.title[0]) {
            CAD_MsgDispatch(kMsgErrorBox, int(kIdsFieldInTheReportDoesNotExist9682), c.title, name.c_str());
            c.title[0] = '\0';
        } else {
            CAD_MsgDispatch(kMsgErrorBox, int(kIdsFieldInTheReportDoesNotExist9478), i, name.c_str());
        }
        // Nothing of it is shown or written back.
        c.kind = kRptUnused;
        c.edit = 0;
        c.field = 0;
    }
    return true;
}

bool KtRptDeleteGlobal(const std::string& name)
{
    KtRegKeyArray reports(kCustom, kRptGlobalSlots);
    return reports.Delete(name.c_str());
}

bool KtRptRenameGlobal(KtDwg* drawing, const std::string& oldName, const std::string& newName)
{
    if (KtRptGlobalExists(newName)) {
        CAD_MsgDispatch(kMsgErrorBox, int(kIdsInvalidReportTitleReportAlreadyExists), newName.c_str());
        return false;
    }
    KtRpt report;
    // Passing badColumn makes an unresolved column refuse the rename. Without it the column would
    // be loaded as unused and stored that way, and the old report with the field's name would then
    // be deleted.
    int bad = -1;
    if (!KtRptLoadGlobal(drawing, oldName, report, &bad))
        return false;
    report.SetTitle(newName);
    // Stored first: a failed store leaves the old report.
    if (!KtRptSaveGlobal(drawing, newName, report))
        return false;
    return KtRptDeleteGlobal(oldName);
}

namespace {

// Null when the drawing has no such table or it is of another class.
KtTbl_REPORT* reportsOf(KtDwg& drawing) { return dynamic_cast<KtTbl_REPORT*>(drawing.GetTablePtr(kTblIdReport)); }

} // namespace

bool KtRptReplaceInDrawing(KtDwg& drawing, const KtRpt& report, const std::string& oldTitle)
{
    KtTbl_REPORT* reports = reportsOf(drawing);
    if (!reports)
        return false;
    const std::string old = oldTitle.empty() ? report.Title() : oldTitle;
    int oldRow = -1;
    // The old row is looked up before the copy is added, since the copy often has the same title
    // and the search could then find either.
    const bool had = reports->ParseName(old.c_str(), &oldRow) != 0;
    auto copy = std::make_unique<KtRpt>(report);
    copy->SetTitle(report.Title());
    if (!reports->AddReport(copy.get()))
        return false;
    // The table owns the copy once AddReport succeeds; on failure the unique_ptr still frees it.
    copy.release();
    // The new row was appended after the old one, whose row number stays.
    if (had)
        reports->DeleteRow(oldRow);
    return true;
}

bool KtRptLoadFromDrawing(KtDwg& drawing, const std::string& name, KtRpt& report)
{
    KtTbl_REPORT* reports = reportsOf(drawing);
    report.Init();
    // The title is the key by which GetReport finds the row, so it is set after Init and before
    // the call.
    report.SetTitle(name);
    return reports && reports->GetReport(&report);
}

bool KtRptRenameInDrawing(KtDwg& drawing, const std::string& oldName, const std::string& newName)
{
    KtTbl_REPORT* reports = reportsOf(drawing);
    int row = -1;
    if (!reports || !reports->ParseName(oldName.c_str(), &row))
        return false;
    // Only whether the title is taken matters, so no row is asked for.
    if (reports->ParseName(newName.c_str(), nullptr)) {
        CAD_MsgDispatch(kMsgErrorBox, int(kIdsInvalidReportTitleReportAlreadyExists), newName.c_str());
        return false;
    }
    KtRpt copy;
    if (!KtRptLoadFromDrawing(drawing, oldName, copy))
        return false;
    copy.SetTitle(newName);
    // The copy already has the new title, so the old name is passed to say which row it replaces.
    return KtRptReplaceInDrawing(drawing, copy, oldName);
}
