#pragma once
// The base of every object stored in a drawing. It holds what all entities
// share (field values and identifiers, the property record, the owning list,
// the RNF word, an optional material) and defines the protocol through which
// the drawing, views, commands, bars and file code handle an entity without
// knowing its kind. A bare base entity has no geometry and draws nothing.
//
// Recorded changes run BeginChange, the change, EndChange: the drawing's undo
// journal keeps the entity's state once per undo step, keyed by its UID, and
// the document is marked modified. A free entity (in no list) changes without
// any of that.
//
// Persistence: WriteEntity writes the framed record (kind, length, body),
// ReadEntity reads one and creates the entity through the class registry;
// Save_CAD3D/Load_CAD3D write and read the body, the base part first.
#include <cstdint>
#include <memory>
#include <string>

#include "core/entities/KtDbClass.h"
#include "core/entities/KtDbFields.h"
#include "core/entities/KtProperty.h"
#include "core/util/KtStatus.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/primitives/KtGeMatrix.h"

class AcGeLineSeg3d;
class AcGePlane;
class CSpeller;
class KtControlBarFace;
class KtCmd;
class KtDbDrawing;
class KtDbList;
class KtDC;
class KtDlg_InquireProperties;
class KtEvent;
class KtGeAngle;
class KtGeBox2d;
class KtGeBox3d;
class KtGeExtent;
class KtGeHedron;
class KtGeMaterial;
class KtGePoint3d;
class KtGePoly;
class KtGeSymbol;
class KtGeVertex;
class KtGrip;
class KtGripArray;
class KtHit;
class KtLoad;
class KtMatchProperty;
class KtSaveContext;
class KtSet;
class KtSnap;
class KtStretch;
class KtTransform;
class KtView;
class PfWindow;
struct CRect;
struct KtUndoState;

// One item of an entity's edit dialog.
struct EDITDLGDATA {
    static constexpr std::uint32_t kNotNegative = 0x8;
    static constexpr std::uint32_t kNotZero = 0x10;
    static constexpr std::uint32_t kStateBits = 0x1 | 0x2 | 0x4 | 0x80;

    std::int32_t controlId = 0;
    std::int32_t kind = 0; // 17: a number field
    std::int32_t reserved = 0;
    std::uint32_t state = 0;
    void* value = nullptr;
    std::uint32_t valueSize = 0;
    std::int32_t numberType = 0;
};

class KtDbEntity {
public:
    // Type codes.
    static constexpr std::int32_t kNoType = KtDbClass::kNoType;
    static constexpr std::int32_t kTypeSymbol = -1;
    static constexpr std::int32_t kTypeGroup = 19;
    static constexpr std::int32_t kTypeHedron = 22;
    // The highest kind a record frame stores as a number; others by class name.
    static constexpr std::int32_t kMaxFramedType = 35;

    // Record flags of the common record.
    static constexpr std::uint32_t kRecNestedList = 0x1;
    static constexpr std::uint32_t kRecColor = 0x2;
    static constexpr std::uint32_t kRecWidth = 0x4;
    static constexpr std::uint32_t kRecStyle = 0x8;
    static constexpr std::uint32_t kRecStyleScale = 0x10;
    static constexpr std::uint32_t kRecMode = 0x20;
    static constexpr std::uint32_t kRecFlags = 0x40;
    static constexpr std::uint32_t kRecPattern = 0x80;
    static constexpr std::uint32_t kRecRNF = 0x800;
    static constexpr std::uint32_t kRec3d = 0x1000;
    static constexpr std::uint32_t kRecMaterial = 0x2000;

    // Mode bits a copy and a stored record drop (selection states).
    static constexpr std::uint32_t kModeTransient = 0x1 | 0x2 | 0x4;
    static constexpr std::uint32_t kModeHighlighted = 0x12;
    // Entity flag bits the base reads.
    static constexpr std::int32_t kFlagMasked = 0x04000000;
    static constexpr std::int32_t kFlagDisplayed = 0x20000000;

    // AddToDwg and Delete flags.
    static constexpr std::uint32_t kAddNoUndo = 0x1;
    static constexpr std::uint32_t kAddSelect = 0x2;
    static constexpr std::uint32_t kAddAtFront = 0x4;

    // Status of a Render that drew nothing, without a message.
    static constexpr KtStatus kRenderNothing = 0x00009820;

    // ---- Class records ------------------------------------------------------
    static const KtDbClass classKtDbEntity;
    static std::unique_ptr<KtDbEntity> CreateObject();
    static const KtDbClass& GetThisClass() { return classKtDbEntity; }
    // The same record, for callers in other libraries.
    static const KtDbClass& GetRuntimeClassFromOutsideDLL() { return classKtDbEntity; }

    KtDbEntity();
    KtDbEntity(const KtDbEntity& other);
    KtDbEntity& operator=(const KtDbEntity& other);
    // Unlinks the entity from its list and frees what it owns.
    virtual ~KtDbEntity();

    // ---- Non-virtual members --------------------------------------------------
    void AddExtent(KtGeExtent& extent);
    void GetFields(KtDbFieldsExchange& fields) const;
    // Recorded change; a UID that another entity of the drawing holds is not
    // taken (the entity keeps its own), so undo never confuses the two.
    void SetFields(const KtDbFieldsExchange& fields);
    std::uint32_t GetFieldCount() const { return m_fields.Count(); }
    const KtDbFields& Fields() const { return m_fields; }
    std::uint32_t GetUID() const { return m_fields.uid; }
    void SetUID(std::uint32_t uid) { m_fields.uid = uid; }
    std::int32_t GetDBFlag() const { return m_fields.dbFlag; }
    void SetDBFlag(std::int32_t flag) { m_fields.dbFlag = flag; }
    std::uint32_t GetRNF() const { return m_rnf; }
    void SetRNF(std::uint32_t rnf) { m_rnf = rnf; }
    const KtGeMaterial* GetMaterialPtr() const { return m_material.get(); }
    bool IsDrawingEntity() const;
    void EditDlgDataClear();

    // Reads one framed record and creates its entity (not in any list), or
    // null when the kind or class is unknown (the record is skipped). A
    // damaged record throws KtFileException with the read position at the
    // record's end when its length is known; the half-read entity is deleted.
    static std::unique_ptr<KtDbEntity> ReadEntity(KtLoad& load, const KtDbClass* base = nullptr);

    // Names of type and class codes; empty outside their ranges.
    static std::string TypeName(std::int32_t type);
    static std::string ClassName(std::int32_t cls);

    // ---- Virtual operations -----------------------------------------------------
    virtual const KtDbClass& GetRuntimeClass() const;
    virtual std::string TypeName() const { return TypeName(Type()); }
    virtual std::string ClassName() const { return ClassName(Class()); }
    virtual bool IsGeometryValid();
    // Removes the entity from the drawing for good and destroys it.
    virtual void Delete(std::uint32_t flags);
    virtual std::string GetEntityName() const;
    virtual std::int32_t GetTYPE(KtSaveContext& ctx) const;
    virtual std::int32_t GetTYPE() const { return kNoType; }
    virtual std::int32_t Type() const { return -1; }
    virtual std::int32_t Class() const { return -1; }
    virtual int IsRotateable() { return 1; }
    virtual int IsScaleable() { return 1; }
    virtual int IsSelectable(std::int32_t commandId, int flag);
    virtual int RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView* view);
    virtual int RegionTest3D(int mode, const KtGeBox3d& box, const KtGePoly& poly, KtView* view);
    virtual int IsOnFence(KtTransform& transform, const KtGePoint3d* points, int count, KtView* view);
    virtual int PreRender(KtDC* dc, unsigned& renderFlags);
    virtual KtStatus Render(KtDC* dc, unsigned renderFlags);
    virtual KtStatus RenderDBA(KtDC* dc, unsigned renderFlags);
    virtual void RenderAllPanes(unsigned renderFlags);
    virtual void Erase();
    virtual void Highlight(int how);
    virtual void Unhighlight(int how);
    // The device rectangle the entity covers, drawn through a context whose
    // renderer is the extent renderer; empty for any other renderer.
    virtual CRect GetViewExtent(KtDC& dc);
    virtual std::uint32_t IsHighlighted() const { return m_property.Mode() & kModeHighlighted; }
    virtual void SetHighlight(int on) { m_property.SetHighlight(on != 0); }
    virtual int GetEntCount(int how) { (void)how; return 1; }
    virtual void AppendContextMenu_Edit(int how, KtCmd* cmd);
    virtual void AppendContextMenu_Property(int how, KtCmd* cmd);
    virtual void* GetFirstConversionPos() { return nullptr; }
    virtual const KtDbClass* GetNextConversion(void*& position);
    virtual KtSet* ConvertTo(const KtDbClass* cls, std::uint32_t flags);
    virtual KtSet* Convert(int code, std::uint32_t flags);
    virtual int CanExplode() { return 0; }
    virtual KtSet* Explode(std::uint32_t flags);
    virtual KtSet* ConvertForTransform(int how);
    virtual KtSet* ConvertAndTransform(const KtGeMatrix3d& m) const;
    virtual KtStatus RubberbandGripEdit(KtDC* dc, int how) const;
    virtual int GetGripPoints(KtGripArray& grips, std::uint32_t flags) const;
    virtual int SnapPoint(KtView* view, KtSnap& snap, std::uint32_t modes, unsigned long flags);
    virtual int isHit(KtHit& hit);
    virtual int AddToDwg(KtDbDrawing* dwg, KtDbList* list, std::uint32_t flags);
    virtual void SetDwg(KtDbDrawing* dwg);
    virtual void SetList(KtDbList* list);
    virtual KtDbList* GetList() const { return m_list; }
    // The entity's neighbours in list; null at the list's ends and when the
    // list does not hold the entity. Inline: a walker steps with them over
    // every entity of a drawing.
    KtDbEntity* NextIn(const KtDbList* list) const { return m_list == list ? m_listNext : nullptr; }
    KtDbEntity* PrevIn(const KtDbList* list) const { return m_list == list ? m_listPrev : nullptr; }
    virtual KtDbDrawing* GetDwg() const;
    virtual KtDbEntity* GetOwnerEntity() const;
    virtual void RemoveFromList();
    virtual int TransformBy(const KtGeMatrix3d& m);
    virtual int Stretch2D(const KtStretch& stretch, KtSet& set);
    virtual int Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set);
    virtual int Slice(const AcGePlane& plane, KtSet& set);
    virtual int CanIsoTransform() { return 1; }
    virtual KtGeMatrix3d ECSMatrix() const;
    // The matrix from the world frame to (origin, x, y, z), every axis made
    // unit length first.
    static KtGeMatrix3d ECSFrame(const AcGePoint3d& origin, const AcGeVector3d& x, const AcGeVector3d& y,
        const AcGeVector3d& z);
    virtual AcGeVector3d normal() const;
    virtual void setNormal(const AcGeVector3d& n);
    virtual int CanExtrude() { return 0; }
    virtual KtSet* ExtrudeBy(const KtGeMatrix3d& m);
    virtual void EditBarCreate(int how);
    virtual void AddControls(KtControlBarFace* control, int how);
    virtual const KtGeHedron* GetHedron() const { return nullptr; }
    virtual void SetMaterial(const KtGeMaterial* material);
    virtual void SetFaceMaterial(int face, const KtGeMaterial* material);
    virtual void GetFieldPosition(KtGePoint3d& position);
    virtual std::int32_t ObjectID() const { return m_fields.objectID; }
    virtual void SetObjectID(std::int32_t id) { m_fields.objectID = id; }
    virtual std::int32_t PriceID() const { return m_fields.priceID; }
    virtual void SetPriceID(std::int32_t id) { m_fields.priceID = id; }
    virtual std::uint32_t RenderFlags() const { return m_fields.renderFlags; }
    virtual void SetRenderFlags(std::uint32_t flags) { m_fields.renderFlags = flags; }
    virtual std::string GetHyperlink() const { return m_fields.hyperlink; }
    virtual void SetHyperlink(const std::string& link);
    virtual const KtProperty& Property() const { return m_property; }
    virtual std::int32_t Layer() const { return m_property.Layer(); }
    virtual std::int32_t Flags() const { return m_property.Flags(); }
    virtual std::int32_t Pen() const { return m_property.Pen(); }
    virtual std::int32_t PenColor() const;
    virtual std::int32_t PenWidth() const;
    virtual std::int32_t PenStyle() const;
    virtual std::uint32_t Mode() const { return m_property.Mode(); }
    virtual void Pattern(std::int32_t& method, std::int32_t& index) const;
    virtual int HasMaterial() const { return 0; }
    virtual bool IsMasked() const { return (Flags() & kFlagMasked) != 0; }
    virtual bool IsDisplayed() const { return (Flags() & kFlagDisplayed) != 0; }
    virtual void SetProperty(const KtProperty& property);
    virtual void SetLayer(std::int32_t layer);
    virtual void SetFlags(std::int32_t flags);
    virtual void SetPen(std::int32_t pen, bool record);
    virtual void SetPenColor(std::int32_t colour);
    virtual void SetPenWidth(std::int32_t width);
    virtual void SetPenStyle(std::int32_t style);
    virtual void SetMode(std::uint32_t mode) { m_property.SetMode(mode); }
    virtual void SetPattern(std::int32_t method, std::int32_t index);
    virtual void SetStyleScale(double scale);
    virtual void SetHatchScale(double scale);
    virtual void SetHatchAngle(const KtGeAngle& angle);
    virtual void SetGradientType(std::int32_t type);
    virtual void Regen() {}
    virtual bool GetExtent(KtGeExtent& extent);
    virtual void SetExtentDirty();
    virtual void ClearCache();
    virtual int GetDistance(double& distance, KtGePoint3d& point);
    virtual int GetAngle(KtGeAngle& angle, KtGePoint3d& point);
    virtual int TrimChannelMath(const AcGeLineSeg3d& a, const AcGeLineSeg3d& b, const KtGePoint3d& point);
    virtual std::unique_ptr<KtDbEntity> Copy() const;
    virtual int DoubleClick() { return 0; }
    virtual int GetAbout(KtGePoint3d& point) const;
    virtual KtSet* Flatten(const AcGePlane& plane) const;
    virtual bool Is3D() const { return true; }
    virtual void Save_CAD3D(KtSaveContext& ctx);
    virtual void Load_CAD3D(KtLoad& load);
    virtual int WriteEntity(KtSaveContext& ctx);
    virtual void BeginChange(KtUndoState* state);
    virtual void EndChange();
    virtual void AbortChange(KtUndoState& state);
    virtual int gripMove(KtView* view, KtGripArray& grips, KtEvent& event);
    virtual int gripMove(KtView* view, KtGrip& grip, KtEvent& event);
    virtual void gripCommand(KtView* view, KtGripArray& grips, unsigned command);
    virtual void gripCommand(KtView* view, KtGrip& grip, unsigned command);
    virtual void gripSelect(KtView* view, KtGrip* grip, KtEvent& event, int how);
    virtual std::uint32_t MPF() { return 0x1; }
    virtual void CreateMatchPropEbar();
    virtual void MatchProperty(KtMatchProperty& match);
    virtual void GetMatchProperty(KtMatchProperty& match);
    virtual void Inquire(KtDlg_InquireProperties* dialog);
    virtual int EditDlgID() { return 0; }
    virtual void* EditDlgProc() { return nullptr; }
    virtual EDITDLGDATA* EditDlgDataPtr() { return nullptr; }
    virtual int EditDlgDataCount() { return 0; }
    virtual void EditDlgSetData() {}
    virtual int EditDlgDataValidate(PfWindow* dialog, EDITDLGDATA* item);
    virtual void EditDlgApply() {}
    virtual void SpellCheck(CSpeller* speller);
    // A record of this class whose frame is whole but whose values cannot be
    // used (a number that is no number) is passed over to its end and
    // counted as skipped, and reading goes on; false: it is a damaged file.
    virtual bool SkipWhenDamaged() const { return false; }

    // ---- Nested lists and records of the entity walks ---------------------------
    // The kinds that hold entities of their own answer them; the base holds
    // none. A dimension answers its parts (which 1: built when needed), a
    // group its members, a symbol definition its list 0 or 1 (-1: the one the
    // program displays); null when the entity has no such list.
    virtual KtDbList* GetEntList(int which) { (void)which; return nullptr; }
    // An insert writes the symbol definition it places (null when missing)
    // and answers true; a kind that places no symbol answers false.
    virtual bool GetInsertSymbol(KtDbEntity*& symbol) const { symbol = nullptr; return false; }
    // A symbol definition fills the given records (either may be null) of its
    // list (as GetEntList) and answers true.
    virtual bool GetSYM(KtGeSymbol* symbol, KtGeExtent* extent, int which) const
    {
        (void)symbol, (void)extent, (void)which;
        return false;
    }
    // A polyline fills poly with its geometry (its arrays borrowed, as the
    // record never owns them) and answers true.
    virtual bool GetPOLY(KtGePoly& poly) const { (void)poly; return false; }
    // A polyline writes its own point and vertex arrays and answers true.
    virtual bool GetPolyArrays(KtGePoint3d*& points, KtGeVertex*& vertices)
    {
        points = nullptr, vertices = nullptr;
        return false;
    }

protected:
    virtual KtGeHedron* CreateHedron() const { return nullptr; }
    // Deep copy of what a copy takes: not the UID, not the list.
    void CopyData(const KtDbEntity& other);
    // Appends the property inquiry's item to a command's context menu under
    // "%s &Info..." with the name given.
    static void AppendInfoItem(KtCmd* cmd, const std::string& name);

private:
    friend class KtDbList;
    // The entity's own node in its list: removal is constant time and needs
    // no block of its own. First, with the list and the property record, so
    // that a walk reads one cache line per entity.
    KtDbEntity* m_listPrev = nullptr;
    KtDbEntity* m_listNext = nullptr;

protected:
    KtDbList* m_list = nullptr;
    KtProperty m_property;
    KtDbFields m_fields;
    std::uint32_t m_rnf = 0;
    std::unique_ptr<KtGeMaterial> m_material;
};

// One recorded change of an entity as a scope: BeginChange when made,
// EndChange when left, however the scope is left.
class KtEntityChange {
public:
    explicit KtEntityChange(KtDbEntity& entity) : m_entity(entity) { m_entity.BeginChange(nullptr); }
    ~KtEntityChange() { m_entity.EndChange(); }
    KtEntityChange(const KtEntityChange&) = delete;
    KtEntityChange& operator=(const KtEntityChange&) = delete;

private:
    KtDbEntity& m_entity;
};
