/*
 * Looks up file types in a fixed table indexed by filter id and supplies the base descriptor's
 * behaviour. A descriptor copies its capabilities, classes and extensions from a row when
 * constructed, while its name is looked up on each call, first in the active tables and then in
 * the fixed rows. The base import, export and merge methods report failure, so a derived class
 * overrides those it supports.
 */
#include "core/tables/KtFilterObject.h"

#include <cstring>

#include "core/settings/KtFileServices.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblText.h"
#include "core/util/CAD_Msg.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

const KtFilterRow kRows[] = {
#include "core/tables/KtFilterRows.inc"
};
// KtFilterRowOf uses the id as an index, so the rows must stand in id order without gaps; this
// checks their number only.
static_assert(sizeof kRows / sizeof kRows[0] == kFilterIdCount);

// The preview control's style for a message without a picture.
constexpr uint32_t kPictureStyleMessage = 1281;
constexpr size_t kPreviewMessageChars = 255;

} // namespace

const KtFilterRow* KtFilterRows(size_t* count)
{
    if (count)
        *count = sizeof kRows / sizeof kRows[0];
    return kRows;
}

const KtFilterRow* KtFilterRowOf(int32_t id)
{
    if (id < 0 || id >= kFilterIdCount)
        return nullptr;
    return &kRows[id];
}

const KtFilterRow* KtFilterRowOfClass(const char* className)
{
    if (!className)
        return nullptr;
    // Rows without a class are skipped before strcmp, which cannot take null.
    for (const KtFilterRow& row : kRows)
        if (row.className && std::strcmp(row.className, className) == 0)
            return &row;
    return nullptr;
}

KtFilterObject::KtFilterObject(int32_t id, const KtFilterRow& row)
    : m_filterId(id), m_capabilities(row.capabilities), m_fileClasses(row.classes),
      m_extensions(KtTblCutChars(row.extensions, kFilterExtensionChars)), m_reads(row.reads ? 1 : 0),
      m_writes(row.writes ? 1 : 0)
{
}

std::string KtFilterObject::GetImportName()
{
    if (KtTables* tables = KtTables::Active())
        if (KtTbl* table = tables->GetTablePtr(kTblIdFilterType, nullptr)) {
            char name[kTblTextBuffer] = {};
            if (table->GetRowName(m_filterId, name, sizeof name))
                return KtTblCutChars(name, kTblNameChars);
        }
    // Reached when no tables are active or the table gives no name. kFilterNoId is negative, so it
    // finds no row and the name stays empty.
    const KtFilterRow* row = KtFilterRowOf(m_filterId);
    return row ? KtTblCutChars(row->name, kTblNameChars) : std::string();
}

std::string KtFilterObject::GetExportName()
{
    return GetImportName();
}

int KtFilterObject::ExportDrawing(KtDbDrawing* /*drawing*/, KtSaveContext& /*save*/)
{
    return 0;
}

int KtFilterObject::ImportDrawing(KtDbDrawing* /*drawing*/, KtLoad& /*load*/)
{
    return 0;
}

uint32_t KtFilterObject::IsValid(KtDocFileInfo* /*info*/)
{
    return kFilterIsNotType;
}

int KtFilterObject::MergeDrawing(KtDbDrawing* /*drawing*/, KtLoad& /*load*/)
{
    return 0;
}

int KtFilterObject::Preview(KtPicture* picture, const char* /*path*/)
{
    if (!picture)
        return 0;
    char text[kPreviewMessageChars + 1] = {};
    CAD_MsgLoadString(nullptr, kIdsPreviewNotSupportedForThisFileType, text, sizeof text);
    picture->SetMessage(text);
    picture->SetPicture(nullptr);
    picture->SetStyle(kPictureStyleMessage);
    return 0;
}

bool KtFilterObject::HasExtension(const std::string& extension) const
{
    // Only a list that is exactly "*" is a wildcard; a "*" within a longer list is compared like
    // any other extension.
    if (m_extensions == "*")
        return true;
    // "BMP;*.DIB": the first extension bare, the others after ";*.".
    size_t start = 0;
    // For "BMP;*.DIB" the pieces start at 0 and 4; then start becomes 10, past the length of 9,
    // and the loop ends. An empty list or a trailing semicolon yields an empty piece, which is
    // skipped below, so an empty extension matches nothing here.
    while (start <= m_extensions.size()) {
        size_t end = m_extensions.find(';', start);
        if (end == std::string::npos)
            end = m_extensions.size();
        std::string_view one(m_extensions.data() + start, end - start);
        if (one.starts_with("*."))
            one.remove_prefix(2);
        if (!one.empty() && PfTextCodec::CompareNoCase(one, extension) == 0)
            return true;
        start = end + 1;
    }
    return false;
}
