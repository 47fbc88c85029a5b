#pragma once
// The base of the four dimension entities (linear, ordinate, angular and
// diameter or radius). A dimension keeps only its defining points and its
// format record; what the drawing shows of it (extension lines, dimension
// line, terminators, leader, text) is laid out on demand as ordinary
// entities in a private parts list, and that list is what the dimension
// draws, hit-tests, measures and explodes. A change empties the list
// (Regen); the next GetEntList(1) lays it out again.
//
// The dimension type (DMT) is the low seven bits of the property flags
// word: 1 horizontal, 2 vertical, 3 rotated, 9 aligned, 4 angular, 5
// radius, 6 diameter, 7 centre mark, 8 ordinate.
#include <cstdint>
#include <memory>
#include <string>

#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/records/KtGeDimension.h"

class KtDbDimension : public KtDbEntity {
public:
    static constexpr std::int32_t kClass = 6;
    // The low bits of the property flags that hold the dimension type.
    static constexpr std::uint32_t kDmtMask = 0x7F;
    // The dimension edit dialog.
    static constexpr int kEditDlg = 2189;
    static constexpr int kEditRows = 22;

    // Dimension types (DMT).
    static constexpr unsigned kDmtHorizontal = 1;
    static constexpr unsigned kDmtVertical = 2;
    static constexpr unsigned kDmtRotated = 3;
    static constexpr unsigned kDmtAngular = 4;
    static constexpr unsigned kDmtRadius = 5;
    static constexpr unsigned kDmtDiameter = 6;
    static constexpr unsigned kDmtCenterMark = 7;
    static constexpr unsigned kDmtOrdinate = 8;
    static constexpr unsigned kDmtAligned = 9;
    static constexpr unsigned kDmtLeader = 10;
    // The first linear unit type shown with a fraction: its precision is a
    // row of the fraction table.
    static constexpr std::int32_t kFirstFractionUnits = 6;

    // Roles of the parts, in their property mode.
    static constexpr std::uint32_t kRoleExtension1 = 0x1000;
    static constexpr std::uint32_t kRoleExtension2 = 0x2000;
    static constexpr std::uint32_t kRoleLine1 = 0x3000;
    static constexpr std::uint32_t kRoleLine2 = 0x4000;
    static constexpr std::uint32_t kRoleLine3 = 0x5000;
    static constexpr std::uint32_t kRoleTerminator1 = 0x6000;
    static constexpr std::uint32_t kRoleTerminator2 = 0x7000;
    static constexpr std::uint32_t kRoleText = 0x8000;

    // Format flags beyond those KtGeDMF names.
    static constexpr std::uint32_t kTextAbove = 0x20;
    static constexpr std::uint32_t kTextBelow = 0x40;
    static constexpr std::uint32_t kTextAligned = 0x80;
    static constexpr std::uint32_t kShowUnits = 0x100;
    static constexpr std::uint32_t kTolerance = 0x200;
    static constexpr std::uint32_t kToleranceStacked = 0x400;
    static constexpr std::uint32_t kTextAtEnd1 = 0x800;
    static constexpr std::uint32_t kTextAtEnd2 = 0x1000;
    static constexpr std::uint32_t kTextUserPlaced = 0x1800;
    static constexpr std::uint32_t kRadiusFromCircle = 0x2000;
    static constexpr std::uint32_t kDiameterOneTerminator = 0x4000;
    static constexpr std::uint32_t kTextAway = 0x8000;
    static constexpr std::uint32_t kNoExtension1 = 0x10000;
    static constexpr std::uint32_t kNoExtension2 = 0x20000;

    static const KtDbClass classKtDbDimension;
    static const KtDbClass& GetThisClass() { return classKtDbDimension; }

    ~KtDbDimension() override;

    // ---- The format record (none of these lays the parts out again) -------------
    KtGeDMF DMF() const { return m_format; }
    const KtGeDMF& Format() const { return m_format; }
    void SetDMF(const KtGeDMF& format) { m_format = format; }
    std::uint32_t FormatFlags() const { return m_format.m_flags; }
    void SetFormatFlags(std::uint32_t flags) { m_format.m_flags = flags; }
    std::string DimensionText() const { return m_format.m_label; }
    // Inside one change bracket; null is taken as the empty text.
    void SetDimensionText(const char* text);
    KtGeAngle TextRotation() const;
    void SetTextRotation(const KtGeAngle& rotation);
    KtGeAngle HorizontalRotation() const { return KtGeAngle(0.0); }
    void SetHorizontalRotation(const KtGeAngle&) {}
    AcGeVector3d Normal() const { return m_normal; }
    // The dimension type: the low seven bits of the property flags.
    unsigned DMT() const { return static_cast<unsigned>(Flags()) & kDmtMask; }
    // Sets the dimension type into the property flags, keeping the others.
    void SetDMT(unsigned dmt);

    // ---- Own virtual operations -----------------------------------------------------
    virtual void SetNormal(const AcGeVector3d& normal) { (void)normal; }
    // The parts list; a kind lays it out first when which is not 0, the list
    // is empty and the list has a drawing.
    KtDbList* GetEntList(int which) override;
    // The parts list as it stands.
    KtDbList* Parts() const { return m_parts.get(); }

    // ---- Shared overrides -------------------------------------------------------------
    std::int32_t Class() const override { return kClass; }
    int IsSelectable(std::int32_t commandId, int flag) override;
    int RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView* view) override;
    int RegionTest3D(int mode, const KtGeBox3d& box, const KtGePoly& poly, KtView* view) override;
    int IsOnFence(KtTransform& transform, const KtGePoint3d* points, int count, KtView* view) override;
    KtStatus Render(KtDC* dc, unsigned renderFlags) override;
    KtSet* Convert(int code, std::uint32_t flags) override;
    int CanExplode() override;
    KtSet* Explode(std::uint32_t flags) override;
    KtSet* ConvertForTransform(int how) override;
    int isHit(KtHit& hit) override;
    void SetDwg(KtDbDrawing* dwg) override;
    void SetPenWidth(std::int32_t width) override;
    void Regen() override;
    bool GetExtent(KtGeExtent& extent) override;
    AcGeVector3d normal() const override { return m_normal; }
    int DoubleClick() override { return 157; }
    void Save_CAD3D(KtSaveContext& ctx) override;
    void Load_CAD3D(KtLoad& load) override;
    std::uint32_t MPF() override { return 0xC3; }
    void MatchProperty(KtMatchProperty& match) override;
    void GetMatchProperty(KtMatchProperty& match) override;
    int EditDlgID() override { return kEditDlg; }
    EDITDLGDATA* EditDlgDataPtr() override;
    int EditDlgDataCount() override { return kEditRows; }
    void EditDlgSetData() override;
    int EditDlgDataValidate(PfWindow* dialog, EDITDLGDATA* item) override;
    void EditDlgApply() override;
    void SpellCheck(CSpeller*) override {}

protected:
    // A new parts list (no drawing, index -1, this dimension as its owner),
    // the default format record and the Z axis as normal.
    KtDbDimension();
    // A fresh, empty parts list; the format record and normal copied.
    KtDbDimension(const KtDbDimension& other);
    KtDbDimension& operator=(const KtDbDimension& other);
    // Copies the format record and the normal and gives this dimension a
    // fresh empty parts list (the copy lays itself out).
    void CopyData(const KtDbDimension& other);
    // Sets the normal member; the kinds' setters call it.
    void SetNormalMember(const AcGeVector3d& normal) { m_normal = normal; }

    // The kind's layout into the parts list (see KtDimBuild.h): called by
    // the base GetEntList when a layout is due; a kind runs its steps inside
    // a KtDimBuildFrame. The base has none: nothing is laid out and false is
    // returned. A kind's Save_CAD3D and Load_CAD3D call the base's first
    // (the entity record and the format record), then do their own fields;
    // the reader ends with Regen.
    virtual bool Build(KtDbDrawing* drawing) { (void)drawing; return false; }
    // A layout is due: which is not 0, the parts list is empty and has a
    // drawing.
    bool NeedsBuild(int which) const;

    std::unique_ptr<KtDbList> m_parts;
    KtGeDMF m_format;
    AcGeVector3d m_normal{0.0, 0.0, 1.0};
};

// Every entity of the drawing is laid out again: the main list, the members
// of groups and the entities of symbol definitions, so that no label keeps
// the old units after a unit change. Success; failure for no drawing.
KtStatus CAD_DwgRegenAll(KtDbDrawing* drawing);
