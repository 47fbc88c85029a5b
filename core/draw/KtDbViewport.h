#pragma once
// The paper-space viewport: an axis-parallel rectangle on the sheet showing
// the drawing's own model through it, either a named scene fitted into the
// rectangle or the model at a fixed scale, clipped to the rectangle. A
// viewport met while a viewport draws its model draws nothing, so viewports
// never nest.
#include <cstdint>
#include <memory>
#include <string>

#include "core/entities/KtDbEntity.h"
#include "geometry/primitives/KtGeBox.h"

class KtCtlData;
class KtDwg;

class KtDbViewport : public KtDbEntity {
public:
    static constexpr std::int32_t kType = 17;
    static constexpr std::int32_t kClass = 13;
    // The scene row of no scene.
    static constexpr int kNoScene = static_cast<int>(0x80000000u);
    // Render flag set while a viewport draws its model.
    static constexpr unsigned kRenderInViewport = 0x2000;

    static const KtDbClass classKtDbViewport;
    static std::unique_ptr<KtDbEntity> CreateObject() { return std::make_unique<KtDbViewport>(); }
    static const KtDbClass& GetThisClass() { return classKtDbViewport; }

    // Scale and scale type from the active drawing; fitted, transparent.
    KtDbViewport();
    // Fitted into rectangle, placed in drawing (see Place).
    KtDbViewport(KtDwg& drawing, const KtGeBox2d& rectangle, int sceneRow);
    // At the fixed scale (paper over world), placed in drawing.
    KtDbViewport(KtDwg& drawing, const KtGeBox2d& rectangle, int sceneRow, double scale);
    KtDbViewport(const KtDbViewport& other);
    KtDbViewport& operator=(const KtDbViewport&) = delete;
    ~KtDbViewport() override;

    virtual void CopyFrom(const KtDbViewport& other);

    const KtGeBox2d& Box() const { return m_box; }
    const std::string& SceneName() const { return m_scene; }
    std::int32_t ScaleType() const { return m_scaleType; }
    double StoredScale() const { return m_scale; }
    bool IsFixedScale() const { return m_fixedScale != 0; }
    bool IsTransparent() const { return m_transparent != 0; }
    void SetFixedScale(bool on);
    void SetTransparent(bool on);

    // Lower-left, upper-left, upper-right, lower-right (z 0); 1.
    int GetCorners(KtGePoint3d points[4]) const;
    // The name of that row of the active drawing's scene table; -1 empties.
    void SetScene(int row);
    // The scene's row in the viewport's drawing, kNoScene when none.
    int SceneRow() const;
    // The scene row's rectangle; (0, 0, 0, 0) when the scene is not found
    // or its rectangle has no area or is no number.
    KtGeBox2d SceneBox() const;
    // The scale fitting sceneBox into the rectangle (fittedByWidth: whether
    // the width governs); 1 for an empty scene box.
    double FitScale(const KtGeBox2d& sceneBox, int* fittedByWidth = nullptr) const;
    // The paper-over-world scale the viewport shows its model at.
    double EffectiveScale() const;
    // The effective scale as a paper and a world length.
    void SplitScale(double& paper, double& world) const;
    // A typed paper or world length: a fitted viewport becomes fixed and
    // takes the scale that length asks. Zero, negative or no number: ignored.
    void SetPageScale(double value);
    void SetWorldScale(double value);
    // Put the paper or the world length of the effective scale into field.
    void ShowPageScale(KtCtlData& field) const;
    void ShowWorldScale(KtCtlData& field) const;

    // ---- Entity operations -------------------------------------------------------
    const KtDbClass& GetRuntimeClass() const override;
    std::int32_t GetTYPE(KtSaveContext& ctx) const override;
    std::int32_t GetTYPE() const override { return kType; }
    std::int32_t Type() const override { return kType; }
    std::int32_t Class() const override { return kClass; }
    int CanExplode() override { return 0; }
    int IsSelectable(std::int32_t commandId, int flag) override;
    int RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView* view) override;
    int RegionTest3D(int mode, const KtGeBox3d& box, const KtGePoly& poly, KtView* view) override;
    int IsOnFence(KtTransform& transform, const KtGePoint3d* points, int count, KtView* view) override;
    KtStatus Render(KtDC* dc, unsigned renderFlags) override;
    int isHit(KtHit& hit) override;
    int TransformBy(const KtGeMatrix3d& m) override;
    int CanExtrude() override { return 0; }
    void AddControls(KtControlBarFace* bar, int how) override;
    bool GetExtent(KtGeExtent& extent) override;
    std::unique_ptr<KtDbEntity> Copy() const override;
    bool Is3D() const override { return false; }
    void Save_CAD3D(KtSaveContext& ctx) override;
    void Load_CAD3D(KtLoad& load) override;
    void Inquire(KtDlg_InquireProperties* dialog) override;

private:
    void Place(KtDwg& drawing, const KtGeBox2d& rectangle, int sceneRow);
    KtDwg* Drawing() const;
    void DrawPlaceholder(KtDC* dc, unsigned flags) const;
    void DrawOutline(KtDC* dc, unsigned flags) const;
    void DrawSheetBox(KtDC* dc, unsigned flags) const;
    void DrawFull(KtDC* dc, unsigned flags);
    void DrawModel(KtDC* dc, unsigned flags);

    KtGeBox2d m_box;
    std::string m_scene;
    std::int32_t m_scaleType = 0;
    double m_scale = 1.0;
    std::int32_t m_fixedScale = 0;
    std::int32_t m_transparent = 1;
    std::int32_t m_reserved = 0;
};

// Installs the viewport entity behind the viewport command and its controls.
void KtViewportInstall();
void KtViewportUninstall();
