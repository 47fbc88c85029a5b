#pragma once
// The drawing of the two landscape programs. It adds to the drawing core's
// drawing the planner layers, the planner fields, the symbol, insert and
// poly companions it owns, the current poly groups of the area commands,
// the property group naming the current fill, the project timer, plant and
// entity gathering, field lists, the default text font and a text report.
// The planner's and the symbol editor's drawings derive from it.
#include <cstdint>
#include <memory>
#include <string>

#include "base/hv/HvArray.h"
#include "base/hv/HvFile.h"
#include "core/document/KtDwg.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvLayers.h"
#include "core/tables/KtTblPaintOrder.h"

class KtDbEntity;
class KtDbGroup;
class KtDbInsert;
class KtDbSymbol;
class LvFields;
class LvInserts;
class LvInsertArray;
class LvPolys;
class LvSymbols;

class LvDwg : public KtDwg, public KtTblPaintOrder {
public:
    // The sections of Report.
    enum eReport : unsigned {
        kReportVariables = 0x1,
        kReportLayers = 0x2,
        kReportFields = 0x4,
        kReportSymbols = 0x8,
        kReportOtherTables = 0x10,
        kReportPolys = 0x20,
        kReportInserts = 0x40,
        kReportOtherEntities = 0x80,
        // What the application's drawing report asks for.
        kReportDrawing = 0xEE,
    };
    // Where GetPlants gathers from.
    enum eSource : unsigned {
        kSourceSelection = 17,
        kSourceDrawing = 65,
    };
    // GetEntities flags.
    static constexpr unsigned kEntitiesInserts = 0x1;
    static constexpr unsigned kEntitiesPolys = 0x2;
    static constexpr unsigned kEntitiesSelection = 0x10;
    static constexpr unsigned kEntitiesShown = 0x20;
    static constexpr unsigned kEntitiesAll = 0x40;
    // Group flags.
    static constexpr int32_t kGroupCluster = 2;
    static constexpr int32_t kGroupSymbolFill = 4;
    // The program kinds of the planner and the symbol editor.
    static constexpr int kAppVozuruz = 2;
    static constexpr int kAppGlyphor = 4;
    // The file versions: up to 413 a file is old.
    static constexpr int kFirstCurrentVersion = 414;

    LvDwg(LvApp* app, KtDwg* parent, uint32_t flags);
    ~LvDwg() override;

    // ---- Overrides of the drawing core's drawing --------------------------------
    bool Create() override;
    int DefaultOrder(const char* name) const override;
    std::string GetPropertyGroupName() const override;
    void SetPropertyGroup(int group) override;
    // The planner layers' paint levels, by layer handle.
    std::vector<int> PaintOrder(bool forPrinting) override;
    void ResetPaintOrder() override;

    // ---- The landscape drawing's own operations ----------------------------------
    // The 3D export belongs to a later layer: until it comes it reports
    // that it did nothing.
    virtual bool Create3DFile() { return false; }
    virtual int GetDefaultFont();
    // false, without a message, when the report file cannot be made.
    virtual bool Report(unsigned flags);
    // After a drawing was made (111) or opened (112): an opened file becomes
    // a landscape drawing (layers, fields, older versions brought up to
    // date, symbols checked against the catalogue, a converted file's
    // layers and symbols moved out of the way), then the core's own.
    int PostProcess(int command) override;
    virtual bool PostProcessOpen(int command);
    // The program kind of the running application; the planner's here, the
    // symbol editor's drawing answers its own.
    virtual int AppKind() const { return kAppVozuruz; }
    // Runs Symbol Mismatch (dialog 175); false.
    virtual bool SymbolMismatch();
    // A symbol definition read from a file of that version brought up to
    // date (name from the catalogue, no fields, light pens darkened); true
    // when it changed. The symbol table's reader calls it for each one.
    virtual bool UpdateVersion(KtDbSymbol* symbol, int version);
    bool UpdateVersion(KtDbEntity* symbol, uint16_t version) override;
    // The name of the drawing's file, without folder and extension.
    virtual HvFile Name() const;
    // The drawing's file; empty for a drawing that has none.
    virtual std::string PathName() const { return FileInfo().path; }
    LvLayers* Layers() const { return m_layers.get(); }
    virtual bool InitLayers(int app, int currentKind);
    bool SetPlannerLayerState(int kind, std::uint32_t state) override;
    virtual int SetLayerCurrent(int kind, bool byLayer);
    using KtDwg::SetLayerCurrent;
    LvFields* Fields() const { return m_fields.get(); }
    virtual bool InitFields(int app);
    LvSymbols* Symbols() const { return m_symbols.get(); }
    LvInserts* Inserts() const { return m_inserts.get(); }
    LvPolys* Polys() const { return m_polys.get(); }
    virtual int SelectedEntityObjectID() const;
    virtual void SetCurrentLibraryFromCommand(int command);
    virtual KtDbEntity* SelectedEntity() const;
    virtual KtDbInsert* IsGroupCluster(KtDbGroup* group) const;
    virtual KtDbInsert* IsGroupSymbolFill(KtDbGroup* group) const;
    virtual bool IsAnySymbol() const;
    virtual std::string FieldList(const KtDbEntity* entity);
    // A light pen colour darkened to the nearest palette colour; true when
    // the pen changed.
    virtual bool DarkenColor(KtDbEntity* entity);
    // The drawing's symbol of that catalogue object (or name), else the
    // library's, loaded into the drawing; null when the library does not
    // open or holds neither.
    virtual KtDbEntity* FindOrLoadSymbol(int library, int objectId, const char* name);
    virtual KtDbEntity* FindOrLoadSymbol(int library, int objectId);
    using KtDwg::FindOrLoadSymbol;
    // The library browser (dialog 197, LvDlg_BrowseLibraries): the symbol
    // chosen, null unless the dialog ends with OK.
    virtual KtDbEntity* BrowseLibraries();
    virtual int GetEntities(KtDbEntityArray& entities, unsigned flags);
    virtual int GetPlants(LvInsertArray& plants, HvIntArray& groups, unsigned source);
    virtual int GetPlants(LvInsertArray& plants, unsigned flags);
    virtual int GetInstances(LvInsertArray& plants, const KtDbInsert* insert);
    virtual void GetGroupPlants(LvInsertArray& plants, KtDbGroup* group);
    virtual void GetOnePlant(KtDbEntity* entity, LvInsertArray& plants, HvIntArray& groups, int& groupNumber);
    virtual LvApp::eGroup GetPropertyGroup() const { return LvApp::eGroup(m_propertyGroup); }
    virtual LvApp::eGroup GetPolyGroup(const KtDbEntity* entity, std::string* name) const;
    virtual void SetPolyGroup(LvApp::eGroup group, int type);
    virtual int SetPolyGroup(LvApp::eGroup group);
    virtual bool SetPolyGroup(KtDbEntity* entity);
    virtual bool SetPolyGroup(KtDbEntity* entity, LvApp::eGroup group);
    virtual void SetPolyGroup2(LvApp::eGroup group, int type);
    virtual int SetPolyGroup2(LvApp::eGroup group);
    virtual bool SetPolyGroup2(KtDbEntity* entity);
    // Reading greenhouses back and assemblies come later: nothing is read.
    virtual void LoadGreenhouse() {}
    // Lets the user choose a greenhouse of that maker and deletes it.
    virtual void DeleteGreenhouse(int generatedBy);
    // Writes the drawing's items as its greenhouse (keyed by the drawing's
    // path) after the check of dialog 91; the greenhouse id, -1 when nothing
    // was written (no database, "Cancel Save", a failed write, and in quick
    // mode a drawing never saved to a file). quick: an unchanged drawing
    // with a greenhouse answers its id without writing. The document's
    // modified mark is left as it is: only a file save clears it.
    virtual int SaveToGreenhouse(bool quick);
    virtual bool SaveAsAssembly() { return false; }
    // Dialog 174: what the greenhouse would leave out.
    virtual void UnlinkedObjects();
    // Whether the drawing's document holds changes not saved to its file;
    // true for a drawing without a document.
    virtual bool IsDocumentModified() const;
    int AccumulatedTime() const { return m_accumulatedTime; }
    int CurrentTime() const { return m_currentTime; }
    virtual void ResetTime(int seconds);
    virtual void IncrementProjectTimer();

    LvApp* App() const { return m_app; }
    // The file of a library of the application's manager; empty for a
    // number the manager has no library under.
    virtual HvFile LibraryFile(int library) const;
    LvApp::eGroup PolyGroup() const { return m_polyGroup; }
    int PolyType() const { return m_polyType; }
    LvApp::eGroup PolyGroup2() const { return m_polyGroup2; }
    int PolyType2() const { return m_polyType2; }

protected:
    // Whether the entity lies on a layer that is off.
    bool OnHiddenLayer(const KtDbEntity* entity) const;
    bool IsInternal(const KtDbEntity* entity) const;
    // The current and second groups' link of an area to its poly type.
    bool LinkPolyType(KtDbEntity* entity, LvApp::eGroup group, int type);

private:
    int m_propertyGroup = 0;
    LvApp::eGroup m_polyGroup = LvApp::kGroupNone;
    int m_polyType = -1;
    LvApp::eGroup m_polyGroup2 = LvApp::kGroupNone;
    int m_polyType2 = -1;
    std::string m_text;
    LvApp* m_app;
    std::unique_ptr<LvLayers> m_layers;
    std::unique_ptr<LvFields> m_fields;
    std::unique_ptr<LvSymbols> m_symbols;
    std::unique_ptr<LvInserts> m_inserts;
    std::unique_ptr<LvPolys> m_polys;
    int m_accumulatedTime = 0;
    int m_currentTime = 0;
};
