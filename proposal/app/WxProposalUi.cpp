/*
 * Looks up both of the bridge's texts by string id on every call, so nothing is cached here.
 */
#include "proposal/app/WxProposalUi.h"

#include "proposal/shell/ProposalMenu.h"
#include "resources/proposal/ProposalStringIds.h"

namespace proposal {

std::string WxProposalUi::DefaultCaption()
{
    return LoadProposalString(kIdsMainTitle);
}

std::string WxProposalUi::ReadyText()
{
    return LoadProposalString(kIdsReady);
}

} // namespace proposal
