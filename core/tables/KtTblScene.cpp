/*
 * Keeps named scenes as table rows and writes and reads them as a list of records. Each row owns
 * an object that owns the scene, which in turn owns its view. Load_CAD3D must read the fields in
 * the order Save_CAD3D writes them: name, flags, rectangle, view marker, then the view if there is
 * one.
 */
#include "core/tables/KtTblScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/render/KtView.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblText.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeMatrix.h"

namespace {


// Both corners through the placement with its rotation taken out about the
// rectangle's centre (half turns stay), so the rectangle stays upright.
KtGeBox2d Placed(const KtGeBox2d& rect, const KtGeMatrix3d& transform)
{
    const KtGePoint2d centre = rect.Center();
    // Two corners can describe only an upright rectangle, hence the rotation is removed. If a half
    // turn about the origin remains, the corners (0,0) and (4,2) become (0,0) and (-4,-2), and the
    // result runs from (-4,-2) to (0,0).
    const KtGeMatrix3d m =
        KtGeMatrix3d::withoutRotation(transform, KtGePoint3d(centre.x, centre.y, 0.0), KtGeAngle(KtGeAngle::kPi));
    AcGePoint3d a(rect.Min().x, rect.Min().y, 0.0);
    AcGePoint3d b(rect.Max().x, rect.Max().y, 0.0);
    a.transformBy(m);
    b.transformBy(m);
    // A rectangle near the end of the number range may leave it when placed:
    // it stays as read, since a file cannot hold what lies beyond.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return rect;
    // A half turn swaps the corners: the box keeps its lower corner first.
    return KtGeBox2d(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

} // namespace

KtTblSceneObject::KtTblSceneObject(std::unique_ptr<KtScene> scene) : m_scene(std::move(scene)) {}

// Defined here because the header only declares KtScene, and unique_ptr needs the complete type to
// delete it.
KtTblSceneObject::~KtTblSceneObject() = default;

int KtTbl_SCENE::AddScene(const char* name, std::unique_ptr<KtScene> scene, uint32_t rowFlags)
{
    auto object = std::make_unique<KtTblSceneObject>(std::move(scene));
    auto row = std::make_unique<KtRow>(name, nullptr, nullptr, 0, rowFlags, object.get());
    const int number = AddRow(row.get());
    // A refused row and its object both still belong to this method. The row must let go of the
    // object first, or both would free it; the scene then goes with the object.
    if (number == Hv::kidNotInTable) {
        row->SetObjectPtr(nullptr);
        return number;
    }
    row.release();
    object.release();
    return number;
}

KtScene* KtTbl_SCENE::GetScene(int row) const
{
    const int slot = row - m_base;
    if (slot < 0 || slot >= m_count)
        return nullptr;
    auto* object = dynamic_cast<KtTblSceneObject*>(m_rows[size_t(slot)]->GetObjectPtr());
    return object ? object->Scene() : nullptr;
}

int KtTbl_SCENE::GetRowRect(int row, KtGeBox2d& rect)
{
    const KtScene* scene = GetScene(row);
    if (!scene)
        return 0;
    rect = scene->GetRect();
    return 1;
}

int KtTbl_SCENE::IsComboRowVisible(int row)
{
    const int slot = row - m_base;
    if (slot < 0 || slot >= m_count)
        return 0;
    return (m_rows[size_t(slot)]->GetFlags() & kRowHidden) ? 0 : 1;
}

void KtTbl_SCENE::Save_CAD3D(KtSaveContext& context)
{
    bool written = false;
    for (int slot = 0; slot < m_count; ++slot) {
        const KtRow* row = m_rows[size_t(slot)];
        if (row->GetFlags() & kRowHidden)
            continue;
        const KtScene* scene = GetScene(m_base + slot);
        // A row without a scene is written with the values of a default scene, so that its record
        // has the same fields as the others.
        const KtScene empty;
        if (!scene)
            scene = &empty;
        context.WriteString(row->Name());
        context.WriteUInt(scene->Flags());
        context.WriteBox2d(scene->GetRect());
        const KtView* view = scene->GetViewPtr();
        context.WriteInt(view ? 1 : 0);
        if (view)
            view->Save_CAD3D(context);
        written = true;
    }
    // A table with no visible rows writes nothing at all, not even the closing string.
    if (written)
        context.WriteString("");
}

int KtTbl_SCENE::Load_CAD3D(KtLoad& load)
{
    SkipTableRevision(load);
    std::string name;
    while (ReadListName(load, name)) {
        const uint32_t flags = load.ReadUInt();
        KtGeBox2d rect;
        load.ReadBox2d(rect);
        if (load.GetLoadFlags() & KtLoad::kLoadMerge)
            rect = Placed(rect, load.GetTransform());
        std::unique_ptr<KtView> view;
        if (load.ReadInt() != 0) {
            view = std::make_unique<KtView>(m_drawing ? m_drawing->ViewHost() : nullptr, 0, nullptr, nullptr, nullptr);
            view->Load_CAD3D(load);
        }
        // The name is checked only after the whole record is read, so that the next read starts at
        // the next record.
        int existing = 0;
        if (ParseName(name.c_str(), &existing))
            continue; // the scene the drawing has stays; the view read goes
        AddScene(name.c_str(), std::make_unique<KtScene>(flags, &rect, view.release()));
    }
    return -1;
}
