/*
 * Builds the drop-downs of drawing methods from the family whose controlId matches the menu's own
 * id. Init refills the shared table with that family's methods and opens on the remembered row;
 * ApplyRow turns a chosen row back into a command id and posts it. Row numbers are indexes into
 * the family's methods throughout, so the table must be filled in that order.
 */
#include "core/controls/KtCtl_DrawMethod.h"

#include "core/app/KtApp.h"
#include "core/app/KtCtlRegistry.h"
#include "core/commands/CAD_LastMethod.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblCodedLists.h"
#include "core/tables/KtTblDrawing.h"

namespace {

constexpr int kTblIdDrawMethod = 102;

// One instance per control class gives each registrar a plain function; the int it is passed is
// not used.
template <class Control> KtCtl* Make(int)
{
    return new Control;
}

const KtCtlClassRegistrar kLine("KtCtl_DrawMethod_Line", &Make<KtCtl_DrawMethod_Line>);
const KtCtlClassRegistrar kPolyline("KtCtl_DrawMethod_Polyline", &Make<KtCtl_DrawMethod_Polyline>);
const KtCtlClassRegistrar kArc("KtCtl_DrawMethod_Arc", &Make<KtCtl_DrawMethod_Arc>);
const KtCtlClassRegistrar kCircle("KtCtl_DrawMethod_Circle", &Make<KtCtl_DrawMethod_Circle>);
const KtCtlClassRegistrar kPolygon("KtCtl_DrawMethod_Polygon", &Make<KtCtl_DrawMethod_Polygon>);
const KtCtlClassRegistrar kCurve("KtCtl_DrawMethod_Curve", &Make<KtCtl_DrawMethod_Curve>);
const KtCtlClassRegistrar kDimension("KtCtl_DrawMethod_Dimension", &Make<KtCtl_DrawMethod_Dimension>);
const KtCtlClassRegistrar kMarker("KtCtl_DrawMethod_Marker", &Make<KtCtl_DrawMethod_Marker>);
const KtCtlClassRegistrar kText("KtCtl_DrawMethod_Text", &Make<KtCtl_DrawMethod_Text>);
const KtCtlClassRegistrar kBox("KtCtl_DrawMethod_Box", &Make<KtCtl_DrawMethod_Box>);
const KtCtlClassRegistrar kSphere("KtCtl_DrawMethod_Sphere", &Make<KtCtl_DrawMethod_Sphere>);
const KtCtlClassRegistrar kCylinder("KtCtl_DrawMethod_Cylinder", &Make<KtCtl_DrawMethod_Cylinder>);
const KtCtlClassRegistrar kCone("KtCtl_DrawMethod_Cone", &Make<KtCtl_DrawMethod_Cone>);
const KtCtlClassRegistrar kTorus("KtCtl_DrawMethod_Torus", &Make<KtCtl_DrawMethod_Torus>);

KtTbl_DRAWMETHOD* MethodTable()
{
    KtTables* tables = KtTables::Active();
    KtTbl* table = tables ? tables->GetTablePtr(kTblIdDrawMethod, KtTblDrawing::Active()) : nullptr;
    // Null when there is no active table set, no table under the id, or one of another type.
    return dynamic_cast<KtTbl_DRAWMETHOD*>(table);
}

} // namespace

const KtDrawMethodFamily* KtCtl_DrawMethod::Family() const
{
    for (const KtDrawMethodFamily& family : KtDrawMethodFamilies())
        if (family.controlId == GetControlID())
            return &family;
    return nullptr;
}

int KtCtl_DrawMethod::RememberedRow() const
{
    const KtDrawMethodFamily* family = Family();
    if (!family)
        return 0;
    // Asked anew at each call, so the row follows the method used last. With methods 10, 11 and
    // 12, a remembered 11 gives row 1, and 40 gives row 0.
    const int remembered = family->get();
    for (size_t row = 0; row < family->methods.size(); ++row)
        if (family->methods[row] == remembered)
            return int(row);
    return 0;
}

int KtCtl_DrawMethod::RowCommand(int row) const
{
    const KtDrawMethodFamily* family = Family();
    // Negative rows are turned away before the cast to size_t, which would make them huge.
    if (!family || row < 0 || size_t(row) >= family->methods.size())
        return 0;
    return family->methods[size_t(row)];
}

bool KtCtl_DrawMethod::Init()
{
    const KtDrawMethodFamily* family = Family();
    KtTbl_DRAWMETHOD* table = MethodTable();
    // Both are tested before Clear, so a menu of no family leaves the shared table as it was.
    if (!family || !table)
        return false;
    // The table may still hold the rows of another menu.
    table->Clear();
    for (int id : family->methods)
        if (!table->AddID(id))
            return false;
    return CreateTable(kCtlDrawMethodStyle, kCtlDrawMethodOptions, kTblIdDrawMethod, RememberedRow(), GetControlIcon());
}

void KtCtl_DrawMethod::ApplyRow(int row)
{
    // The row is read from this menu's own family: another menu made since
    // may have filled the shared table with its own methods.
    const int id = RowCommand(row);
    // RowCommand gives 0 for a row outside the list or a menu without a family, and nothing is
    // posted.
    if (id == 0)
        return;
    if (KtApp* app = KtGetApp())
        app->PostCommand(id, 0, kPostToMainFrame);
}
