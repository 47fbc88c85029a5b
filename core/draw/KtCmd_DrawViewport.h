#pragma once
// The viewport command (387): a paper-space frame showing one scene of the
// drawing. By two points the frame keeps the scene's proportions, the
// cursor deciding the side that governs; by one point and a scale the
// frame is the scene's size at that scale. Each viewport is one undo step;
// the command goes on until it is ended. A scene without area is refused
// like no scene ("Bad custom view").
#include "core/commands/KtCmd.h"
#include "geometry/primitives/KtGeBox.h"

class KtGePoint2d;

class KtCmd_DrawViewport : public KtCmd {
public:
    static constexpr int kSceneNone = static_cast<int>(0x80000000u);
    static constexpr int kMethodTwoPoints = 0;
    static constexpr int kMethodOnePoint = 1;

    KtCmd_DrawViewport();
    ~KtCmd_DrawViewport() override;

    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    KtDbEntity* AddEntity(KtEvent* event, unsigned flags) override;
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

    int DrawMethod() const { return m_method; }
    void SetDrawMethod(int method) { m_method = method; }
    int Scene() const { return m_scene; }
    void SetScene(int row) { m_scene = row; }
    double Scale() const { return m_scale; }
    void SetScale(double scale) { m_scale = scale; }
    const KtGeBox2d& Frame() const { return m_frame; }

    // The plan size of the command's scene: false without a scene or for
    // one whose size is zero or no number.
    bool SceneSize(double& width, double& height) const;
    // The frame from first point p to cursor c for a scene of aspect
    // (height over width, above zero).
    static KtGeBox2d FrameFromTwoPoints(const KtGePoint2d& p, const KtGePoint2d& c, double aspect);
    // The frame from p of the scene's size times factor.
    static KtGeBox2d FrameFromOnePoint(const KtGePoint2d& p, double width, double height, double factor);

private:
    // The frame for cursor c (the second point too): false when the scene
    // gives none.
    bool UpdateFrame(const KtGePoint3d& c);
    // The frame has no area.
    bool FrameIsEmpty() const;

    int m_method = kMethodTwoPoints;
    int m_scene = kSceneNone;
    double m_scale = 1.0;
    bool m_scaleSet = false;
    KtGeBox2d m_frame;
};
