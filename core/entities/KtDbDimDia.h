#pragma once
// The dimensions that refer to a circle: radius (DMT 5), diameter (DMT 6)
// and centre mark (DMT 7), told apart by the low 7 bits of the property
// flags. The entity keeps the circle's centre and radius, the direction
// from the centre to the dimensioned point of the circle and the text's
// point; its lines, terminators and texts are built on demand into the
// parts list.
#include <cstdint>
#include <memory>

#include "core/entities/KtDbDimension.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoint.h"

class KtGeDMD;

class KtDbDimDia : public KtDbDimension {
public:
    static constexpr std::int32_t kType = 12;
    // The kinds of measurement this class builds.
    static constexpr unsigned kDmtRadius = 5;
    static constexpr unsigned kDmtDiameter = 6;
    static constexpr unsigned kDmtCenterMark = 7;
    // Grip ids.
    static constexpr int kGripText = 2;
    static constexpr int kGripRotation = 3;
    static constexpr int kGripCenter = 6;
    static constexpr int kGripMarkRotation = 7;
    static constexpr int kGripRadius = 9;

    static const KtDbClass classKtDbDimDia;
    static std::unique_ptr<KtDbEntity> CreateObject() { return std::make_unique<KtDbDimDia>(); }
    static const KtDbClass& GetThisClass() { return classKtDbDimDia; }

    KtDbDimDia();
    KtDbDimDia(const KtDbDimDia& other);
    KtDbDimDia& operator=(const KtDbDimDia& other);
    ~KtDbDimDia() override;

    // The member setters neither record for undo nor rebuild the parts.
    const KtGePoint3d& Center() const { return m_center; }
    void SetCenter(const KtGePoint3d& centre) { m_center = centre; }
    const KtGePoint3d& TextPosition() const { return m_textPosition; }
    void SetTextPosition(const KtGePoint3d& position) { m_textPosition = position; }
    double Radius() const { return m_radius; }
    void SetRadius(double radius) { m_radius = radius; }
    KtGeAngle Rotation() const { return m_rotation; }
    void SetRotation(const KtGeAngle& rotation) { m_rotation = rotation; }
    // The dimensioned point of the circle: the centre moved by the radius
    // in the direction of the rotation (in the XY plane, at the centre's z).
    KtGePoint3d ChordPoint() const;
    // From the chord point to the text position.
    double LeaderLength() const;

    // Finite points and a finite radius of at least 0, inside what a drawing
    // holds; the record of a new dimension and of one read is held to it.
    static bool IsValidRecord(const KtGeDMD& record);
    void GetDIMDIA(KtGeDMD& record) const;
    // As one recorded change, then the parts are rebuilt; 0x0FFFFF0F.
    KtStatus SetDIMDIA(const KtGeDMD& record);

    const KtDbClass& GetRuntimeClass() const override { return classKtDbDimDia; }
    bool IsGeometryValid() override;
    std::int32_t GetTYPE(KtSaveContext&) const override { return kType; }
    std::int32_t GetTYPE() const override { return kType; }
    std::int32_t Type() const override { return kType; }
    int IsSelectable(std::int32_t commandId, int flag) override;
    void AppendContextMenu_Edit(int how, KtCmd* cmd) override;
    int GetGripPoints(KtGripArray& grips, std::uint32_t flags) const override;
    int TransformBy(const KtGeMatrix3d& m) override;
    int Stretch2D(const KtStretch& stretch, KtSet& set) override;
    int Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set) override;
    KtGeMatrix3d ECSMatrix() const override;
    void AddControls(KtControlBarFace* bar, int how) override;
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<KtDbDimDia>(*this); }
    int GetAbout(KtGePoint3d& point) const override;
    bool Is3D() const override;
    void Save_CAD3D(KtSaveContext& ctx) override;
    void Load_CAD3D(KtLoad& load) override;
    using KtDbEntity::gripMove;
    int gripMove(KtView* view, KtGrip& grip, KtEvent& event) override;
    void Inquire(KtDlg_InquireProperties* dialog) override;

protected:
    void CopyData(const KtDbDimDia& other);
    // The layout of the type: radius, diameter or centre mark; any other
    // type lays out nothing.
    bool Build(KtDbDrawing* drawing) override;

private:
    // The moved record put back, or a moved copy added to the set.
    int StretchBy(const KtStretch& stretch, KtSet& set);
    void BuildCenterMark(KtDbDrawing* drawing);
    void BuildDiameter(KtDbDrawing* drawing);
    void BuildRadius(KtDbDrawing* drawing);

    KtGePoint3d m_center;
    KtGePoint3d m_textPosition;
    // Kept only so that the record comes back as it was read.
    KtGePoint3d m_reserved;
    double m_radius = 0.0;
    KtGeAngle m_rotation;
};
