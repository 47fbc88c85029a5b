#pragma once
// A drawing for entity tests: layers, fields, palette, pens, styles and
// hatches in small vectors, an undo journal that only records what it is
// told, and a material that writes a small record of its own.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbList.h"
#include "geometry/hedron/KtGeMaterial.h"

// A material that stores its kind (int32 1) and a value (int32).
class KtFakeMaterial : public KtGeMaterial {
public:
    explicit KtFakeMaterial(std::int32_t value = 0) : value(value) {}
    KtGeMaterial* Copy() const override { return new KtFakeMaterial(*this); }
    void TransformBy(const AcGeMatrix3d&) override { ++transforms; }
    void Save_CAD3D(HvSave& save) const override;

    std::int32_t value;
    int transforms = 0;
    // The colour material's values when made as one.
    std::int32_t colorIndex = 0;
};

class KtFakeDrawing : public KtDbDrawing {
public:
    enum class Undo { Add, Change, Delete };

    KtFakeDrawing();

    std::uint32_t DBLastUID() const override { return lastUid; }
    void SetDBLastUID(std::uint32_t uid) override { lastUid = uid; }
    KtDbEntity* FindEntityByUID(std::uint32_t uid) override;

    bool UndoRecordAdd(KtDbEntity* entity) override;
    bool UndoRecordChange(KtDbEntity* entity) override;
    bool UndoRecordDelete(KtDbEntity* entity) override;
    bool UndoGetState(KtUndoState& state) override;
    bool UndoBackup(KtUndoState& state) override;
    void SetDrawingModifiedFlag(bool m) override { modified = m; }

    KtDbList* GetListMain() override { return &main; }
    KtDbList* GetAddList() override { return addList ? addList : &main; }
    void AddOne(KtDbEntity* entity) override { autoSelected.push_back(entity); }
    void SetLastAdded(KtDbEntity* entity) override { lastAdded = entity; }
    void UpdateState() override { ++barUpdates; }

    bool GetActuals(std::int32_t pen, std::int32_t* c, std::int32_t* w, std::int32_t* s) const override;
    std::int32_t Merge(std::int32_t c, std::int32_t w, std::int32_t s) override;

    std::string LayerName(std::int32_t layer) const override;
    std::int32_t CurrentLayer() const override { return currentLayer; }
    bool FindLayer(const std::string& name, std::int32_t& layer) const override;
    // A row of layers has the state of its row in layerStates (0 past its end).
    bool LayerState(std::int32_t layer, std::uint32_t& state) const override;
    bool LayerStyle(std::int32_t layer, std::int32_t& style) const override;
    bool UserFind(const KtDbEntity* entity) override;
    void UserAdd(KtDbEntity* entity, bool redraw) override;
    void ReportSkippedRecords(std::uint32_t count) override { skipReports.push_back(count); }
    void OnExtentChange(KtDbList* list) override { extentChanges.push_back(list); }

    std::string FieldName(std::int32_t field) const override;
    KtField FieldDefinition(std::int32_t field) const override;
    bool FindField(const std::string& name, std::int32_t& field) const override;
    std::int32_t MergeFLD(const std::string& name, const KtField& definition) override;

    std::string PaletteRowName(std::int32_t row) const override;
    std::uint32_t GetRGB(std::int32_t row) const override;
    bool FindPaletteRow(const std::string& name, std::int32_t& row) const override;
    std::int32_t FindClosestRow(std::uint32_t rgb) const override;

    std::string StyleName(std::int32_t style) const override;
    bool FindStyle(const std::string& name, std::int32_t& style) const override;
    bool ParseUserStyle(const std::string& name, std::int32_t& style) const override;
    std::string HatchName(std::int32_t hatch) const override;
    bool FindHatch(const std::string& name, std::int32_t& hatch) const override;
    bool ParseUserHatch(const std::string& name, std::int32_t& hatch) const override;

    KtGeMaterial* LoadCreateMaterial(KtLoad& load) override;
    KtGeMaterial* CreateColorMaterial(std::int32_t index, std::uint32_t flags, std::uint32_t c1,
                                      std::uint32_t c2) override;
    void SkipTexture(KtLoad& load) override;

    bool ProgressCancelled(double percent) override;
    void ReportException(const std::exception& e, unsigned captionId) override;

    // The tables; rows are indexes.
    std::vector<std::string> layers{"0", "Walls", "Plants"};
    std::int32_t currentLayer = 1;
    std::vector<std::uint32_t> layerStates;
    std::vector<std::int32_t> layerStyles; // by layer; 0 past the end
    // The user's selection, in the order of UserAdd.
    std::vector<KtDbEntity*> userSelection;
    std::vector<std::uint32_t> skipReports;
    std::vector<KtDbList*> extentChanges;
    std::vector<std::pair<std::string, KtField>> fields;
    std::vector<std::pair<std::string, std::uint32_t>> palette; // 256 rows
    struct Pen {
        std::int32_t colour, width, style;
    };
    std::vector<Pen> pens{{0, 0, 0}};
    bool penMergeFails = false;
    bool fieldMergeFails = false;
    std::vector<std::string> styles;  // 0-8 fixed, 9 and up user styles
    std::vector<std::string> hatches; // 0-17 fixed, 18 and up user hatches

    // What the entities did.
    std::uint32_t lastUid = 0;
    bool modified = false;
    std::vector<std::pair<Undo, std::uint32_t>> journal;
    int backups = 0;
    std::vector<KtDbEntity*> autoSelected;
    KtDbEntity* lastAdded = nullptr;
    int barUpdates = 0;
    std::vector<double> progress;
    double cancelAtPercent = 1e9;
    std::vector<std::string> reported;

    KtDbList main{this, KtDbList::kKindMain};
    KtDbList* addList = nullptr;
};
