#include "photo/document/CLumoraPropertiesHost.h"

#include <memory>

#include "photo/document/CAction.h"
#include "photo/document/CComponentActions.h"
#include "platform/PfServiceSlots.h"

namespace {

CLumoraPropertiesHost* g_host = nullptr;

const PfServiceSlotEntry kSlot("image component properties dialog",
                               [] { return PfServiceImplementation(CLumoraPropertiesHost::Get()); });

} // namespace

void CLumoraPropertiesHost::Install(CLumoraPropertiesHost* host) { g_host = host; }

CLumoraPropertiesHost* CLumoraPropertiesHost::Get() { return g_host; }

bool LumoraEditProperties(CLumoraComponent& component, CDocView* view, const std::function<void()>& prepare)
{
    CLumoraPropertiesHost* host = CLumoraPropertiesHost::Get();
    if (!host)
        return false;
    auto* action = new CEditAction(host->ActionView(view), kActionEditProperties, &component);
    // A view holds the action from here: it deletes it when it is replaced
    // or cleared before the undo manager took it. Without a view it is ours
    // until the manager takes it.
    std::unique_ptr<CEditAction> own;
    if (!host->SetLastAction(view, action))
        own.reset(action);
    if (prepare)
        prepare();
    const CLumoraPropertiesResult result = host->RunPropertiesDialog(view, component);
    if (result.ok || result.changed) {
        action->Do();
        if (own && action->IsSubmitted())
            own.release();
        return true;
    }
    if (!own)
        host->SetLastAction(view, nullptr);
    return false;
}
