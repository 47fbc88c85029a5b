#pragma once
// The scene table (id 4, per drawing): the drawing's named scenes, each a
// rectangle of the drawing, a flags word and, optionally, a whole saved view.
// Hidden rows (row flag 4) are neither listed nor written.
#include <memory>

#include "core/tables/KtTbl.h"

class KtGeBox2d;
class KtScene;

// The object a scene row owns: its scene, which owns its view.
class KtTblSceneObject : public KtTblObject {
public:
    explicit KtTblSceneObject(std::unique_ptr<KtScene> scene);
    ~KtTblSceneObject() override;
    KtScene* Scene() const { return m_scene.get(); }

private:
    std::unique_ptr<KtScene> m_scene;
};

class KtTbl_SCENE : public KtTbl {
public:
    // Appends a row named name owning scene; the row number.
    int AddScene(const char* name, std::unique_ptr<KtScene> scene, uint32_t rowFlags = 0);
    // The scene of a row; none (no report) without one.
    KtScene* GetScene(int row) const;
    // The row's rectangle, hidden rows too; 0 without the row or its scene.
    virtual int GetRowRect(int row, KtGeBox2d& rect);
    // 1 for an existing row that is not hidden.
    int IsComboRowVisible(int row) override;
    void Save_CAD3D(KtSaveContext& context) override;
    // Rows of names the table has stay as they are. -1.
    int Load_CAD3D(KtLoad& load) override;
};
