#pragma once
// Objects of the OBJECTS section the database keeps: dictionaries (the root
// dictionary, ACAD_GROUP, ACAD_LAYOUT), groups and layouts.
#include "core/dxf/AcDbObject.h"

#include <utility>

class AcDbDictionary : public AcDbObject {
public:
    static const AcRxClass kClass;
    const AcRxClass* isA() const override { return &kClass; }
    AcDbDictionary() = default;
    // Entries in the order added; a name is taken once (eDuplicateRecordName).
    Acad::ErrorStatus setAt(std::string_view name, AcDbObjectId id);
    bool has(std::string_view name) const;
    Acad::ErrorStatus getAt(std::string_view name, AcDbObjectId& id) const;
    Acad::ErrorStatus remove(std::string_view name);
    const std::vector<std::pair<std::string, AcDbObjectId>>& entries() const { return m_entries; }
    std::size_t numEntries() const { return m_entries.size(); }

private:
    std::vector<std::pair<std::string, AcDbObjectId>> m_entries;
};

// A named group of entities (its name is its key in ACAD_GROUP).
class AcDbGroup : public AcDbObject {
public:
    static const AcRxClass kClass;
    const AcRxClass* isA() const override { return &kClass; }
    AcDbGroup() = default;
    explicit AcDbGroup(std::string description, bool selectable = true)
        : m_description(std::move(description)), m_selectable(selectable) {}
    const std::string& description() const { return m_description; }
    void setDescription(std::string d) { m_description = std::move(d); }
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool yes) { m_selectable = yes; }
    bool isAnonymous() const { return m_anonymous; }
    void setAnonymous(bool yes) { m_anonymous = yes; }
    // The name the group has in ACAD_GROUP (empty until it is added there).
    std::string name() const;
    const std::vector<AcDbObjectId>& allEntityIds() const { return m_members; }
    std::size_t numEntities() const { return m_members.size(); }
    Acad::ErrorStatus append(AcDbObjectId id);
    void clear() { m_members.clear(); }

private:
    friend class DxfReader;
    std::string m_description;
    bool m_selectable = true, m_anonymous = false;
    std::vector<AcDbObjectId> m_members;
};

// A layout: its name, tab order and the block record it draws.
class AcDbLayout : public AcDbObject {
public:
    static const AcRxClass kClass;
    const AcRxClass* isA() const override { return &kClass; }
    AcDbLayout() = default;
    const std::string& getLayoutName() const { return m_name; }
    void setLayoutName(std::string name) { m_name = std::move(name); }
    int getTabOrder() const { return m_tabOrder; }
    void setTabOrder(int order) { m_tabOrder = order; }
    AcDbObjectId getBlockTableRecordId() const { return m_block; }
    void setBlockTableRecordId(AcDbObjectId id) { m_block = id; }

private:
    friend class DxfReader;
    std::string m_name;
    int m_tabOrder = 0;
    AcDbObjectId m_block;
};
