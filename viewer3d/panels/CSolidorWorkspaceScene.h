#pragma once
// The workspace bar's target in the program: the scene of the application's
// active 3D view, looked up again at every call, its renderer's selection
// and its document.
#include "viewer3d/panels/WorkspaceRules.h"

namespace solidor {

class C3DRenderer;
class C3DScene;
class CLumora3DSceneObject;
class CLumoraSolidorView;

class CSolidorWorkspaceScene : public CWorkspaceTarget {
public:
    bool HasView() const override;
    bool Previewing() const override;
    std::optional<PropertyObject> Selected() const override;
    void Translate(double x, double y, double z) override;
    void Resize(double delta, int handle) override;
    void SetCurveHeight(double height) override;
    void SetCurveDepth(double depth) override;
    void SetSides(int sides) override;
    void SetRenderType(int renderType, double depth) override;
    void SetRotation(int degrees) override;
    void ChangeAllWidths(double delta) override;
    void ChangeAllHeights(double delta) override;
    void ChangeAllSizes(double delta) override;
    void SetAllToAxis() override;
    void SetAllToStereo() override;
    void SetSunAngles(int yaw, int pitch) override;
    void SetShadowBrightness(int percent) override;
    void SetObjectBrightness(double factor) override;
    void StoreBrightness(int brightness) override;
    int StoredBrightness() const override;
    std::vector<ObjectItem> Objects() const override;
    void SetVisibleAt(int index, bool visible) override;
    bool SelectNumber(int number) override;
    void Repaint() override;
    void MarkModified() override;
    const void* ActiveScene() const override { return Scene(); }

    // An object's size change on a resize handle, the size held at 0.1.
    static void ResizeObject(CLumora3DSceneObject& object, double delta, int handle);

private:
    CLumoraSolidorView* View() const;
    C3DRenderer* Renderer() const;
    C3DScene* Scene() const;
    CLumora3DSceneObject* SelectedObject() const;
};

} // namespace solidor
