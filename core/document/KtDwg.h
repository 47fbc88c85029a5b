#pragma once
// One drawing in memory: its per-drawing tables, its variables record, its
// entity lists (through the entity-list table), lights and guides, the
// walkers and the state that commands share (current symbol, spot marks,
// marquee, add context, repeat transform, working planes). It is created
// empty, filled with defaults (Create) or read (Open), saved, merged and
// destroyed with everything it owns. Applications derive from it.
//
// The accessors of the variables record (a getter named like each field, a
// setter "Set" + the field, and Size + the field for texts) only read or
// write the field: no range check, no change mark, no undo, no notice.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/document/KtDwgPrintValues.h"
#include "core/document/KtDwgSelection.h"
#include "core/app/CAD_DocFile.h"
#include "core/entities/KtPickRecord.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtUCS.h"
#include "core/tables/KtVar.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/records/KtGeGuides.h"
#include "platform/PfImage.h"

class AcGePlane;
struct KtUndoState;
struct KtUndoJournal;
class KtDbEntities;
class KtDC;
class KtDbEntity;
class KtDbSymbol;
class KtDbList;
class KtDwgEntityHost;
class KtDwgRenderTables;
class KtDwgView;
class KtLoad;
class KtProperty;
class KtSaveContext;
class KtTbl;
class KtTblSort;
class KtTbl_ENTLIST;
class KtTbl_LIGHT;
class KtView;
class PfFile;

// The stencil tool bar and menu an application gives a drawing: blocks the
// drawing owns and frees when they are replaced and when it goes.
struct KtStencilBar {
    std::vector<uint8_t> data;
};
struct KtStencilMenu {
    std::vector<uint8_t> data;
};

// The history of a drawing's user coordinate systems, oldest first: at most
// 16 entries, the current one the position (-1 while empty).
class KtUCSStack {
public:
    static constexpr int kEntries = 16;
    KtUCSStack() = default;
    KtUCSStack(const KtUCSStack&) = delete;
    KtUCSStack& operator=(const KtUCSStack&) = delete;
    // Takes ucs as the newest entry: the entries after the position are
    // forgotten, and the oldest when 16 remain.
    void Push(KtUCS* ucs);
    // The entry after or before the position, which moves to it; null at
    // either end.
    KtUCS* Next();
    KtUCS* Previous();
    int Position() const { return m_position; }
    int Count() const { return int(m_entries.size()); }

private:
    std::vector<std::unique_ptr<KtUCS>> m_entries;
    int m_position = -1;
};

// Creation flags.
inline constexpr uint32_t kDwgChild = 0x1;
inline constexpr uint32_t kDwgParentFields = 0x4;
inline constexpr uint32_t kDwgParentLayers = 0x8;
inline constexpr uint32_t kDwgHas3D = 0x10;
inline constexpr uint32_t kDwgOldFormatOffset = 0x40;
inline constexpr uint32_t kDwgUndoSuspended = 0x80;
inline constexpr uint32_t kDwgParentPens = 0x400;
inline constexpr uint32_t kDwgParentPalette = 0x800;
inline constexpr uint32_t kDwgExtentDirty = 0x40000000;
inline constexpr uint32_t kDwgDestroying = 0x80000000;

// File-information flags beside kDocReadOnly.
inline constexpr uint32_t kFileNoRecent = 0x80;
inline constexpr uint32_t kFileTemplate = 0x100;
inline constexpr uint32_t kFileSelectionOnly = 0x200;
inline constexpr uint32_t kFileCopy = 0x400;
inline constexpr uint32_t kFileAlreadyOpen = 0x800;
inline constexpr uint32_t kFileForeign = 0x80000000;

// Placement commands of the current symbol and the view commands a drawing
// sends or answers.
inline constexpr int kCmdPlaceSymbol = 251;
inline constexpr int kCmdPlaceSymbolDefault = 268;
inline constexpr int kViewCmdFit = 324;
inline constexpr int kViewCmdUpdate = 325;
inline constexpr int kViewCmdUCS = 328;
inline constexpr int kCmdCancelled = 100;

inline constexpr int kDwgSpotMarks = 8;
inline constexpr int kDwgMarqueePoints = 64;
inline constexpr int kDwgWalkers = 8;
inline constexpr uint32_t kRubberbandSpots = 2;

// Current-symbol flags.
inline constexpr uint32_t kSymbolDefaultCommand = 0x2;
inline constexpr uint32_t kSymbolMode1 = 0x4;
inline constexpr uint32_t kSymbolMode2 = 0x8;

// The file a drawing was last opened from or saved to.
struct KtDwgFileInfo : KtDocFileInfo {
    int lockHandle = -1; // the file descriptor the document keeps the lock by
};

class KtDwg : public KtTblDrawing {
public:
    // An empty drawing; Create or Open fills it.
    explicit KtDwg(KtDwg* parent = nullptr, uint32_t flags = 0);
    ~KtDwg() override;
    KtDwg(const KtDwg&) = delete;
    KtDwg& operator=(const KtDwg&) = delete;
    // The dynamic-creation form: no parent, creation flags 0.
    static std::unique_ptr<KtDwg> CreateObject();

    // ---- Creation ----------------------------------------------------------------
    virtual void Create3D() {}
    // Fills a new drawing: walkers, selection, tables with their defaults,
    // the entity-set object, the file information, the parent's parts. True.
    virtual bool Create();
    virtual void Destroy3D();
    virtual void* GetSymbolMap() { return nullptr; }
    // One table object per per-drawing table id, then their defaults; 0
    // when a table cannot be registered.
    virtual int InitTables();
    virtual int InitEntities();
    virtual void InitSelection();
    virtual int InitVariables(const char* paperName);
    virtual void InvalidateRulers();
    virtual bool IsEmpty();

    // ---- Files -------------------------------------------------------------------
    // 1 when the file was read (a child drawing stops there), 0 otherwise.
    virtual int Open(KtDwgFileInfo* info);
    virtual int Save(KtDwgFileInfo* info);
    // Called by the document once a save's file is in place under its name
    // (info as the save was given it, its path that name): what the drawing
    // keeps about its file elsewhere follows the file, never a save that
    // failed.
    virtual void FileSaved(const KtDwgFileInfo& info) { (void)info; }
    // Merges another drawing file; 0 when it is not merged.
    virtual int Merge(int ask);
    // The view command to run after an opened drawing, 0 when none.
    virtual int PostProcess(int);
    // The file information's read-only flag.
    virtual int IsReadOnly();

    // ---- The native file (KtDwgFile.cpp, KtPreview.cpp) ------------------------------
    // Writes the whole file: header, extent, preview (whole-drawing saves),
    // then one record per non-empty table in table-id order; save flag 0x2
    // writes the selection only.
    virtual void Save_CAD3D(KtSaveContext& save);
    // Renders the preview of box (none: the drawing's extent; nothing is
    // written without one). With file the BMP image goes to it, otherwise
    // header item 2 goes to save. False when nothing was written.
    virtual bool SavePreviewBitmap(KtSaveContext* save, PfFile* file, int width, int height, const KtGeBox2d* box);
    // Reads a whole file into the drawing (merging with load flag 0x4);
    // false when the file is not one this reader takes (nothing is read).
    virtual bool Load_CAD3D(KtLoad& load);
    // The last Load_CAD3D kept less than the file held (the file is cut, a
    // record or an entity was damaged or of a kind this build does not
    // know); it told the user once. An open then leaves the drawing
    // read-only, so that no save puts the rest in place of the file.
    bool ReadIncomplete() const { return m_readIncomplete; }
    // Load_CAD3D is reading the drawing's tables; what their entity lists
    // skip is told with the rest of what the file lost.
    bool ReadingFile() const { return m_readingFile; }
    // Reads and checks the header; 1 when the file is readable here, with
    // its version and texts stored in load.
    static int Load_CAD3D_Header(KtLoad& load);
    // Copies at most size bytes of the header item of that kind; 1 only
    // when it exists, is not empty and was read whole. The position stays.
    static int Load_CAD3D_HeaderData(KtLoad& load, uint32_t kind, void* buffer, uint32_t size);
    // The preview of the file at path; empty with message (when given) set
    // to 8703, 9875, 9877 or 9878 on failure.
    static PfImage Load_CAD3D_Preview(const char* path, char* message = nullptr, unsigned size = 0);
    virtual uint32_t SetBlitThreshold(uint32_t threshold);
    const KtDwgFileInfo& FileInfo() const { return m_fileInfo; }
    // The document changes the record as it takes and gives back the file
    // and its lock.
    KtDwgFileInfo& FileInfo() { return m_fileInfo; }

    // ---- Tables ------------------------------------------------------------------
    virtual KtTbl* GetTablePtr(int id);
    virtual KtTblSort* GetSortPtr(int id);
    virtual KtTbl_ENTLIST* GetEntListPtr();
    virtual KtTblSort* GetFieldPtr();
    virtual KtTbl* GetHatchPtr();
    virtual KtTblSort* GetLayerPtr();
    virtual KtTbl_LIGHT* GetLightPtr();
    virtual KtTbl* GetMaterialPtr();
    virtual KtTbl* GetColorPtr();
    virtual KtTbl* GetPalettePtr();
    virtual KtTbl* GetPenPtr();
    virtual KtTbl* GetScalePtr();
    virtual KtTbl* GetScenePtr();
    virtual KtTbl* GetSymbolPtr();
    virtual KtTbl* GetUCSPtr();
    virtual KtTbl* GetVarPtr();
    virtual KtDbList* GetListMain();
    virtual KtDbList* GetListStatic();

    // ---- Marquee -------------------------------------------------------------------
    virtual int HasMarquee() { return m_marquee.has ? 1 : 0; }
    virtual int GetMarqueeWC(KtGeBox2d& box);
    virtual int GetMarqueeNC(KtGeBox3d& box, KtView** view);
    // Commands fill the marquee: an irregular one of three to 64 points of
    // each kind given, or fewer for the boxes alone. More than 64 points, or
    // a point or corner that is not finite, are refused (false) and nothing
    // changes.
    bool SetMarquee(const std::vector<AcGePoint3d>& world, const std::vector<AcGePoint3d>& normalised,
        const KtGeBox2d& worldBox, const KtGeBox3d& normalisedBox, KtView* view);
    void ClearMarquee() { m_marquee = Marquee(); }
    // The irregular marquee's points, world or normalised (empty for a box).
    const std::vector<AcGePoint3d>& MarqueePoints(bool normalised) const
    {
        return normalised ? m_marquee.normalised : m_marquee.world;
    }

    // ---- Layers and fields ---------------------------------------------------------
    virtual int32_t SetLayerCurrent(const char* name);
    virtual int32_t LayerHandle(const char* name);
    virtual int32_t FieldHandle(const char* name);
    // Sets the entity's field of that key; false past MaxFields.
    virtual bool AssignField(KtDbEntity* entity, int key, const char* text);
    virtual int DeleteFieldReferences(int key, KtDbEntity* within);
    // The state of the drawing's planner layer of kind (the landscape
    // drawing's layer kinds) becomes state; false, and nothing changes, for
    // a drawing without planner layers.
    virtual bool SetPlannerLayerState(int /*kind*/, std::uint32_t /*state*/) { return false; }

    // ---- Extent and grid limits ---------------------------------------------------
    virtual bool GetExtent(KtGeBox2d& box, bool visibleOnly);
    virtual bool GetExtent(KtGeExtent& extent, bool visibleOnly);
    virtual void OnExtentChange(KtDbList* list);
    virtual bool UpdateExtent();
    bool IsExtentDirty() const { return (m_flags & kDwgExtentDirty) != 0; }
    void ClearExtentDirty() { m_flags &= ~kDwgExtentDirty; }
    // Grows the grid limits to the drawing's extent (3D programs only).
    void UpdateLimits();
    // Reads the printer's values again through the printing layer (its
    // settings rebuilt from the drawing's page variables) and, for a sheet
    // that follows the printer's page or pages, the sheet size.
    virtual void UpdatePrinterValues();
    // The printer values the printing layer keeps for the drawing.
    KtDwgPrintValues& PrintValues() { return m_printValues; }
    const KtDwgPrintValues& PrintValues() const { return m_printValues; }

    // ---- Repeat transform ------------------------------------------------------------
    virtual bool CanRepeat() { return m_repeat.valid; }
    virtual void SetRepeat(const KtGeMatrix3d& matrix, unsigned count);
    virtual void SetRepeat(const KtGeMatrix2d& matrix, unsigned count);
    virtual int GetRepeat(KtGeMatrix3d& matrix, unsigned& count);
    virtual int GetRepeat(KtGeMatrix2d& matrix, unsigned& count);

    // ---- Variables by id ------------------------------------------------------------
    virtual bool GetVariable(int id, void* buffer, unsigned size) const;
    virtual bool GetVariableInfo(int position, int& id, unsigned long& code, void** field, unsigned& length);
    virtual bool GetVariableInfo(const char* name, int& id, unsigned long& code, unsigned& length) const;
    virtual bool SetVariable(int id, const void* value);
    virtual uint32_t ScaleData(double factor);
    // Radians in one unit of the drawing's angle unit.
    virtual double GetAngleFactor() const;

    // ---- Current symbol -----------------------------------------------------------------
    virtual void SetCurrentSymbolFromBar(int index, int objectId, const char* name, unsigned flags);
    virtual void SetCurrentSymbolFromEntity(const std::string& name, int objectId);
    // A name from a control: the drawing's symbol of that name (index -1,
    // flags 0), none without a symbol table; no name: the default symbol.
    virtual void SetCurrentSymbolFromControl(int index, int objectId, const char* name);
    // Landscape programs only: a symbol of the librarian's library.
    virtual bool SetCurrentSymbolFromLibrary(int library, int index);
    virtual bool SetDefaultCurrentSymbol();
    // The drawing's symbol table answers once it exists: none until then.
    virtual KtDbEntity* FindSymbol(int objectId, const char* name);
    virtual KtDbEntity* FindSymbol(const char* name);
    virtual KtDbEntity* FindSymbol(int objectId);
    // The drawing's symbol, else the one loaded from the current library
    // (by object id, then name); loading that fails makes the default symbol
    // current. Null when the library cannot be opened.
    virtual KtDbEntity* FindOrLoadSymbol(int objectId, const char* name);
    // The drawing's symbol of the current object id and name (its name
    // equal to the current one, case ignored), else the one loaded from the
    // current library at the current index; as FindOrLoadSymbol otherwise.
    virtual KtDbEntity* FindOrLoadCurrentSymbol();
    // Deletes a definition of the symbol table: its inserts in the main list
    // (walker 0 reset) and the drawing's other lists, then inside every
    // other definition from the last row to the first, then its row.
    virtual void DeleteSymbol(KtDbEntity* symbol);
    // Deletes the inserts of symbol that walker 0 meets, groups included,
    // from where the caller placed it to the end of that list.
    virtual void DeleteSymbolReferences(KtDbEntity* symbol);
    virtual int CurrentIndex() const { return m_symbol.index; }
    virtual int CurrentObjectID() const { return m_symbol.objectId; }
    virtual std::string CurrentName() const { return m_symbol.name; }
    virtual unsigned CurrentFlags() const { return m_symbol.flags; }
    // Gives back a current symbol taken before (its name, index, object id
    // and flags) without telling the bars or restarting the command.
    void RestoreCurrentSymbol(const std::string& name, int index, int objectId, unsigned flags);
    // 268 with flag 0x2, else 251; the other while Shift is held (the key
    // state the view window recorded). modifier gets 0x80000000 for flag
    // 0x4 and 0x40000000 for flag 0x8.
    virtual int CurrentDrawCommand(uint32_t* modifier = nullptr) const;
    virtual std::string CurrentLibraryFile() const;

    // ---- Undo journal (core/document/KtUndo.cpp) -------------------------------------------
    // Each undoable step is a group: a small log in the native stream
    // format of what was added, what changed entities looked like before,
    // and the full records of deleted ones. Undo replays the newest group
    // and keeps the inverse as a redo group; Redo replays that back into a
    // new open undo group.
    //
    // Clears both lists and the open group, then opens an empty group with
    // an empty name. 1.
    virtual int UndoClear();
    // Closes the open group (into an undo entry when it holds records) and
    // opens a new one named name. 1.
    virtual int UndoOpen(const char* name);
    // The name is the command's tip text (at most 31 characters), or
    // "Undefined" for 0x80000000 and a command without one.
    virtual int UndoOpen(int commandId);
    // The undo steps there are: the closed groups, plus 1 when the open
    // group holds records.
    virtual int UndoIsValid();
    // Undoes or redoes the newest step; quiet leaves the selection, the edit
    // bar, the modified mark and the views alone. 1, or 0 when there is no
    // step to take (then nothing happens).
    virtual int Undo(bool quiet = false);
    virtual int Redo(bool quiet = false);
    // The open group's position, for rolling a change back: false (position
    // -1) while no group is open.
    virtual bool UndoGetState(KtUndoState& state);
    // Rolls the open group back to state, undoing what was recorded since;
    // false for a state of no group or of a group no longer open.
    virtual bool UndoBackup(KtUndoState& state);
    // Records an addition, a coming change or a coming deletion in the open
    // group: once per entity and group, nothing while recording is
    // suspended (creation flag 0x80) or no group is open. Any recording
    // forgets the redo steps and drops the oldest undo step beyond the
    // UndoStackDepth setting. 1.
    virtual int UndoRecordAdd(KtDbEntity* entity);
    virtual int UndoRecordChange(KtDbEntity* entity);
    virtual int UndoRecordDelete(KtDbEntity* entity);
    // Records the drawing variables as they are, once per group, so that
    // undo gives back a change of the scale, the sheet or any other
    // variable made inside the step. 1.
    virtual int UndoRecordVariables();
    // Records the layer table as it is, once per group. 1.
    int UndoRecordLayerTable();
    // Deletes every redo step (the bars are told when there were any). 1.
    virtual int RedoClear();
    virtual int RedoIsValid();
    // One record of a group log to writer, without any check. 1.
    virtual int RecordAdd(KtDbEntity* entity, KtSaveContext* writer);
    virtual int RecordChange(KtDbEntity* entity, KtSaveContext* writer);
    virtual int RecordDelete(KtDbEntity* entity, KtSaveContext* writer);
    // The name of the open group.
    const std::string& UndoName() const;
    // The names of the closed undo steps and of the redo steps, the newest
    // first (the open group is not among them).
    std::vector<std::string> UndoNames() const;
    std::vector<std::string> RedoNames() const;

    // ---- Spot marks --------------------------------------------------------------------
    virtual void SpotMark(const AcGePoint3d& point, bool redraw);
    virtual void SpotDeleteFirst(bool redraw);
    virtual void SpotDeleteLast(bool redraw);
    virtual void SpotClearAll(bool redraw);
    const std::vector<AcGePoint3d>& SpotMarks() const { return m_spots; }

    // ---- Add context ---------------------------------------------------------------------
    struct AddContext {
        int32_t word = 0;
        KtDbList* list = nullptr;
        KtDbEntity* owner = nullptr;
    };
    virtual void SaveAddContext();
    virtual void RestoreAddContext();
    const AddContext& CurrentAddContext() const { return m_add; }
    KtDbList* GetAddList() const { return m_add.list; }
    void SetAddContext(const AddContext& context) { m_add = context; }

    // ---- User coordinate system and working planes ----------------------------------------
    virtual int HasUCS() { return 0; }
    // The world frame through SetUCS, then view command 328.
    virtual void DeleteUCS();
    // Makes the frame current and keeps it in the history (the one it
    // replaces too, when the history is empty); no redraw. True.
    virtual bool SetUCS(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis,
        const AcGeVector3d& zAxis);
    virtual bool SetUCS(const KtGeMatrix3d& matrix);
    // In a 2D application the UCS through SetUCS onto the grid: its origin,
    // turned by the grid angle for a rectangular or circular grid.
    void SetUCStoGrid() override;
    // The UCS SetUCStoGrid makes: the present one in a 3D program or for a
    // grid origin or angle that is no number.
    KtGeMatrix3d UCSOfGrid() const;
    virtual KtGeMatrix3d UCS() const { return m_ucs; }
    virtual AcGeVector3d UCSNormal() const;
    virtual void UpdateUCSGrid() {}
    // The next and previous UCS of the history made current; false at its
    // ends, where nothing changes.
    virtual bool NextUCS();
    virtual bool PreviousUCS();
    virtual void SetWorkingPlanes(const AcGePoint3d& point);
    virtual void SetWorkingPlanes(const AcGePoint3d& origin, const AcGeVector3d& normal);
    virtual void ResetWorkingPlanes();

    // ---- Whole-drawing pass (KtDwgRender.cpp) -----------------------------------------
    // Draws every entity into dc, which the caller prepared (BitmapStart):
    // flags 0x2 erase first, 0x4 the background and the static list first,
    // 0x1 the renderer's PreDraw argument; in a 3D program 0x8 the origin
    // triad, 0x20 the point lights' glyphs and 0x40 the current view's
    // camera. Hidden layers are left out, not-printed ones too when dc
    // prints, background layers take the "BackLayerColor" override.
    // Entities asking to be drawn last come after the lists. 1, or 0 when
    // Escape held stopped the pass (what was drawn stays).
    virtual int RenderDrawing(KtDC* dc, unsigned flags);

    // ---- Views, rubber bands, redraws ----------------------------------------------------
    virtual void Rubberband(unsigned kind);
    virtual void Unrubberband(unsigned kind);
    int AutoRedraw();
    void InvalidateViews();

    // ---- Stencil and activation ----------------------------------------------------------
    virtual int SetStencilToolbar(std::unique_ptr<KtStencilBar> bar, const char* name);
    virtual void SetStencilMenu(std::unique_ptr<KtStencilMenu> menu);
    const KtStencilBar* StencilBar() const { return m_stencilBar.get(); }
    const KtStencilMenu* StencilMenu() const { return m_stencilMenu.get(); }
    const std::string& StencilBarName() const { return m_stencilName; }
    virtual void ActivateDrawing(bool active, KtDwg* other);
    // The application computes the scale (variant 596) or the sheet (511)
    // from the contents; the document is marked modified, views updated.
    virtual void AutoScale();
    virtual void AutoFit();
    // Clears the grips and the user selection, unhighlighting and redrawing.
    virtual void ClearSelection();
    // The drawing's selection sets; null for a child drawing or when the
    // program installed no selection.
    KtDwgSelection* Selection() const { return m_selectionSets.get(); }

    // ---- Other drawing-wide operations ----------------------------------------------------
    // Removes the 3D entities, in groups too, flattening them first when
    // asked, while a pass finds any (a few passes at most; what stays 3D is
    // counted and reported); then deletes every 3D symbol definition. 1.
    virtual int Remove3dData(bool flatten);
    virtual void SetCurrentByLayer();
    virtual void SetCurrentProperties(const KtProperty& properties);
    virtual void SetCurrentProperties(KtDbEntity* entity);
    virtual void PropertyChanged() {}
    // The name of the fill the property group stands for; a landscape
    // drawing names one, the core's drawing none.
    virtual std::string GetPropertyGroupName() const { return {}; }
    virtual void SetPropertyGroup(int /*group*/) {}
    // The paint order of a layer of that name that a file stores none for.
    virtual int DefaultOrder(const char* /*name*/) const { return 0; }
    // Entities Remove3dData left in 3D because flattening made 3D entities.
    int Left3D() const { return m_left3D; }

    // ---- What the tables ask of the drawing ----------------------------------------------
    int32_t UserSnap() const override;
    int32_t DefaultLayerOrder(const std::string& name) const override { return DefaultOrder(name.c_str()); }
    KtDbDrawing* EntityHost() override;
    void SetAddList(KtDbList* list) override { m_add.list = list; }
    KtGeGuides* Guides() override { return &m_guides; }
    bool UndoOpenStep(const char* name) override { return UndoOpen(name); }
    bool UndoRecordLayers() override { return UndoRecordLayerTable() == 1; }
    void RemoveFieldValues(int32_t field) override { DeleteFieldReferences(field, nullptr); }
    // The drawing's tables as a view draws with them, made when first asked:
    // drop-down lists draw their samples through it.
    KtViewDrawing* ViewHost() override;

    KtDwg* Parent() const { return m_parent; }
    uint32_t CreationFlags() const { return m_flags; }
    // Suspends undo recording (creation flag 0x80) while a command builds
    // or deletes something of its own that no step may hold; false resumes.
    void SuspendUndo(bool on) { m_flags = on ? (m_flags | kDwgUndoSuspended) : (m_flags & ~kDwgUndoSuspended); }
    KtDbEntities* Entities() const { return m_entities.get(); }
    // The record of the last pick, which the entity search resets and the
    // hit tests fill.
    KtPickRecord& PickRecord() { return m_pick; }
    int32_t DefaultPen() const { return m_defaultPen; }
    void SetDefaultPen(int32_t pen) { m_defaultPen = pen; }

#include "core/document/KtDwgVarAccessors.inc"

private:
    // Replays a journal group from the file's position with recording held
    // off, writing what reverses it to inverse (null: nowhere), under a
    // progress titled title (empty: none). Answers the numbers of the
    // entities it touched.
    std::vector<std::uint32_t> ReplayUndoFile(PfFile& file, KtSaveContext* inverse, const std::string& title);
    struct Marquee {
        bool has = false;
        std::vector<AcGePoint3d> world;
        std::vector<AcGePoint3d> normalised;
        KtGeBox2d worldBox;
        KtGeBox3d normalisedBox;
        KtView* view = nullptr;
    };
    struct Repeat {
        bool valid = false;
        KtGeMatrix2d matrix2d;
        KtGeMatrix3d matrix3d;
        unsigned count = 0;
    };
    struct CurrentSymbol {
        int index = -1;
        int objectId = -1;
        std::string name;
        uint32_t flags = 0;
    };

    void InitLightTable();
    void TakeParentParts();
    void ForEachView(const std::function<void(KtDwgView&)>& visit);
    void RedrawSpots(bool redraw, bool before);

    KtVar* m_var; // the record KtTblDrawing owns; the accessors' field
    KtDwg* m_parent;
    uint32_t m_flags;
    KtDwgFileInfo m_fileInfo;
    bool m_readIncomplete = false;
    bool m_readingFile = false;
    KtGeMatrix3d m_ucs;
    KtUCSStack m_ucsStack;
    std::unique_ptr<KtStencilBar> m_stencilBar;
    std::unique_ptr<KtStencilMenu> m_stencilMenu;
    std::string m_stencilName;
    uint32_t m_blitThreshold = 0;
    CurrentSymbol m_symbol;
    int32_t m_defaultPen = 0;
    std::unique_ptr<KtDbEntities> m_entities;
    std::unique_ptr<KtDwgEntityHost> m_host;
    std::unique_ptr<KtDwgRenderTables> m_viewHost;
    AddContext m_add;
    std::vector<AddContext> m_addStack;
    Marquee m_marquee;
    Repeat m_repeat;
    KtDwgPrintValues m_printValues;
    KtGeGuides m_guides;
    std::vector<AcGePoint3d> m_spots;
    std::unique_ptr<KtDwgSelection> m_selectionSets;
    int m_left3D = 0;
    bool m_counted = false;
    std::unique_ptr<KtUndoJournal> m_undo;
    KtPickRecord m_pick;
};

// Reads a symbol of the symbol library file at library into drawing: the
// one at index when index is not -1, else the one with objectId, else the
// one named name. opened tells whether the library opened. The symbol
// library layer installs it; none installed: no library opens.
using KtDwgLibraryLoader = KtDbSymbol* (*)(KtDwg& drawing, const std::string& library, int index, int objectId,
                                          const char* name, bool& opened);
// Installs the loader; answers the one before.
KtDwgLibraryLoader KtDwgSetLibraryLoader(KtDwgLibraryLoader loader);
