#include "util/shared/CHvLaterDialogs.h"

#include "platform/PfMessage.h"
#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/shared/CHvUtilFormat.h"

void HvRefuseNotBuilt(const std::string& shortName, PfWindow* parent)
{
    PfMessageRequest box;
    const std::string reason = CHvUtilVString(kHvUtilIdsNotBuiltYet, nullptr);
    box.text = CHvUtilVString(kHvUtilIdsCannotExecute, nullptr, shortName, reason);
    box.kind = PfMessageKind::Information;
    box.parent = parent;
    PfMessageBox(box);
}
