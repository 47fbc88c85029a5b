#pragma once
// The tables whose records carry what a drawing owns besides its rows: the
// entity lists (id 93, every entity of the drawing file), the light sources
// (id 14) and the construction guides (id 108).
#include <cstdint>
#include <memory>

#include "core/tables/KtTbl.h"

class KtDbList;
class KtLight;

// List types of the entity-list rows.
inline constexpr int32_t kEntListMain = 0;
inline constexpr int32_t kEntListStatic = 2;
// The light record counts its lights in one byte.
inline constexpr int kLightRowsMax = 255;
inline constexpr uint8_t kLightNone = 255;

// The object an entity-list row owns: its list.
class KtTblEntListObject : public KtTblObject {
public:
    explicit KtTblEntListObject(std::unique_ptr<KtDbList> list);
    ~KtTblEntListObject() override;
    KtDbList* List() const { return m_list.get(); }

private:
    std::unique_ptr<KtDbList> m_list;
};

class KtTbl_ENTLIST : public KtTbl {
public:
    // Rows 0 "Main" (type 0, where new entities go) and 1 "Static" (type 2);
    // 1, or 0 when a row does not land where it belongs.
    int Init();
    // The list of a row; none for a row without one (no report).
    KtDbList* GetList(int row) const;
    // Every list but the static one, by name and type: the "Entity List" record.
    void Save_CAD3D(KtSaveContext& context) override;
    // Lists of known names (case ignored) take the entities read; others
    // become new rows; a static list is read and dropped. -1.
    int Load_CAD3D(KtLoad& load) override;
};

// The object a light row owns: its light.
class KtTblLightObject : public KtTblObject {
public:
    explicit KtTblLightObject(std::unique_ptr<KtLight> light);
    ~KtTblLightObject() override;
    KtLight* Light() const { return m_light.get(); }

private:
    std::unique_ptr<KtLight> m_light;
};

class KtTbl_LIGHT : public KtTbl {
public:
    // Appends a row named name (name and keyword) owning light; the row
    // number, or Hv::kidNotInTable once the table holds kLightRowsMax rows.
    int AddLight(const char* name, std::unique_ptr<KtLight> light);
    int AddRow(KtRow* row) override;
    // The light of a row; none (no report) for a row without one.
    KtLight* GetLight(int row) const;
    // The "Light Sources" record: kind, state and colour of each light, and
    // a point light's position and fall-off level.
    void Save_CAD3D(KtSaveContext& context) override;
    // Updates the lights the table has (also when merging). -1.
    int Load_CAD3D(KtLoad& load) override;

    // The icon of the light's kind, as the light-type table gives it; 0
    // for a row without a light or without that table.
    int MapRowToID(int row) override;
    int ComboHasIcons() override { return 1; }
    KtTblSize GetComboIconSize(unsigned /*kind*/) override { return {35, 16}; }
    // Two icons: whether the light is on at the cell's left edge, its kind
    // at the right edge.
    int DrawComboIcon(PfDrawTarget& target, int row, tagRECT& cell, KtTblDrawItem* item, unsigned mode) override;
};

class KtTbl_GUIDES : public KtTbl {
public:
    // The drawing's guides write themselves (nothing without guides).
    void Save_CAD3D(KtSaveContext& context) override;
    // Merging skips the record; otherwise the guides read themselves. -1.
    int Load_CAD3D(KtLoad& load) override;
};
