/*
 * Reads the whole Objects table through the base class's m_ObjectConnection into m_objects. The
 * base OnInitDialog runs first, so the columns exist before the list is filled.
 */
#include "util/pricing/CPriceEditorAll.h"

#include <algorithm>
#include <cctype>

void CPriceEditorAll::OnInitDialog()
{
    CPriceGridEditor::OnInitDialog();
    FillObjectList();
}

void CPriceEditorAll::FillObjectList()
{
    m_objects.clear();
    try {
        CSqlCommand cmd(m_ObjectConnection);
        cmd.SetStatement("select CommonName, BotanicalName, SpanishName, ObjectID from Objects order by CommonName");
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read()) {
            ObjectRow row;
            row.common = HvFirstCharacters(r.GetString(0), kListTextLimit);
            row.botanical = HvFirstCharacters(r.GetString(1), kListTextLimit);
            row.spanish = HvFirstCharacters(r.GetString(2), kListTextLimit);
            row.objectID = r.GetInt32(3);
            m_objects.push_back(std::move(row));
        }
    } catch (const std::exception& e) {
        // Rows read before the error stay in the list and are sorted below like a full one.
        ShowError(e);
    }
    // The list keeps its items sorted by their text, whatever the case.
    auto key = [](const std::string& s) {
        std::string k = s;
        for (char& c : k)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return k;
    };
    // The query's order depends on the database's collation, so the names are sorted again here;
    // the stable sort keeps equal keys in query order.
    std::stable_sort(m_objects.begin(), m_objects.end(),
                     [&](const ObjectRow& a, const ObjectRow& b) { return key(a.common) < key(b.common); });
}
