#include "core/dxf/AcDbObjects.h"

#include "core/dxf/AcDbDatabase.h"

#include "platform/PfTextCodec.h"

const AcRxClass AcDbDictionary::kClass("AcDbDictionary", "DICTIONARY");
const AcRxClass AcDbGroup::kClass("AcDbGroup", "GROUP");
const AcRxClass AcDbLayout::kClass("AcDbLayout", "LAYOUT");

Acad::ErrorStatus AcDbDictionary::setAt(std::string_view name, AcDbObjectId id)
{
    if (name.empty())
        return Acad::eInvalidInput;
    if (has(name))
        return Acad::eDuplicateRecordName;
    m_entries.emplace_back(std::string(name), id);
    return Acad::eOk;
}

bool AcDbDictionary::has(std::string_view name) const
{
    AcDbObjectId id;
    return getAt(name, id) == Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::getAt(std::string_view name, AcDbObjectId& id) const
{
    for (const auto& e : m_entries) {
        if (PfTextCodec::CompareNoCase(e.first, name) == 0) {
            id = e.second;
            return Acad::eOk;
        }
    }
    return Acad::eKeyNotFound;
}

Acad::ErrorStatus AcDbDictionary::remove(std::string_view name)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (PfTextCodec::CompareNoCase(it->first, name) == 0) {
            m_entries.erase(it);
            return Acad::eOk;
        }
    }
    return Acad::eKeyNotFound;
}

std::string AcDbGroup::name() const
{
    AcDbDatabase* db = database();
    AcDbDictionary* groups = db ? db->getGroupDictionary() : nullptr;
    if (groups) {
        for (const auto& e : groups->entries()) {
            if (e.second == objectId())
                return e.first;
        }
    }
    return {};
}

Acad::ErrorStatus AcDbGroup::append(AcDbObjectId id)
{
    if (id.isNull())
        return Acad::eNullObjectId;
    m_members.push_back(id);
    return Acad::eOk;
}
