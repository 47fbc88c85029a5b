/*
 * Puts the embedded object's verbs, position and scale on the control bar. The controls look up
 * the container through KtBarContainer each time they need it and leave the entity alone when the
 * bar holds another kind. An edit runs inside a bar transaction and goes through the container's
 * own setters, which keep its box current.
 */
#include "core/entities/KtDbContainerControls.h"

#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbContainer.h"
#include "core/util/KtAppCommands.h"

namespace {

constexpr std::uint32_t kMenuStyle = 4096;
constexpr std::uint32_t kFieldStyle = 0x2800;
constexpr std::int32_t kFmtPosition = 0x20508;
constexpr std::int32_t kFmtScale = 0x10103;
constexpr std::int32_t kIconPosition = 3203;
constexpr std::int32_t kIconScale = 3218;
constexpr int kMenuText = 1;

} // namespace

KtDbContainer* KtBarContainer(const KtControlBarFace* bar)
{
    KtDbEntity* e = bar ? bar->GetEntity() : nullptr;
    // The type code is checked before the cast; a missing bar, a missing entity or another kind
    // gives null.
    return e && e->GetTYPE() == KtDbContainer::kType ? static_cast<KtDbContainer*>(e) : nullptr;
}

bool KtCtl_OleVerbs::Init()
{
    char text[256] = "";
    if (KtAppCommands* commands = KtGetAppCommands())
        commands->GetCommandString(kId, kMenuText, text, sizeof text, nullptr, 5);
    CreateMenu(kMenuStyle, KtDbContainer::kCmdFirstVerb, text);
    return true;
}

void KtCtl_OleVerbs::DropDown()
{
    Menu menu;
    if (KtBarContainer(GetBar()) != nullptr) {
        char text[256] = "";
        for (int id = KtDbContainer::kCmdFirstVerb; id <= KtDbContainer::kCmdLastVerb; ++id) {
            // Cleared on each pass, so an id whose lookup writes nothing does not show the text of
            // the id before it.
            text[0] = '\0';
            if (KtAppCommands* commands = KtGetAppCommands())
                commands->GetCommandString(id, kMenuText, text, sizeof text, nullptr, 0);
            menu.push_back({id, text, true});
        }
    }
    // Without a container the menu is passed on empty.
    ShowMenu(menu, nullptr);
}

bool KtCtl_OlePosition::Init()
{
    return CreateNumber(kFieldStyle, 16, kFmtPosition, kIconPosition, 0, 0, 0, false);
}

void KtCtl_OlePosition::UpdateOnChange()
{
    if (KtDbContainer* c = KtBarContainer(GetBar()))
        SetXYZ(KtGePoint3d(c->Position().x, c->Position().y, 0.0));
}

void KtCtl_OlePosition::ApplyXYZ(std::uint32_t, const KtGePoint3d& point)
{
    KtDbContainer* c = KtBarContainer(GetBar());
    if (!c)
        return;
    // The setter has to run between begin and end so that the change falls inside the transaction.
    // The point's z is dropped.
    GetBar()->BeginTransaction(c, nullptr);
    c->SetPosition(KtGePoint2d(point.x, point.y));
    GetBar()->EndTransaction(c, nullptr);
    CAD_GripsRecenter(c->GetDwg(), c, nullptr);
}

bool KtCtl_OleScale::Init()
{
    return CreateNumber(kFieldStyle, 787, kFmtScale, kIconScale, 0, 0, 0, false);
}

void KtCtl_OleScale::UpdateOnChange()
{
    if (KtDbContainer* c = KtBarContainer(GetBar()))
        SetNumber(c->Scale().sx, c->Scale().sy, 0.0, true);
}

void KtCtl_OleScale::ApplyXYZ(std::uint32_t, const KtGePoint3d& point)
{
    KtDbContainer* c = KtBarContainer(GetBar());
    if (!c)
        return;
    GetBar()->BeginTransaction(c, nullptr);
    c->SetScale(AcGeScale2d(point.x, point.y));
    GetBar()->EndTransaction(c, nullptr);
    CAD_GripsRecenter(c->GetDwg(), c, nullptr);
}
