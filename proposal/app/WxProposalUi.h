#pragma once
// The window bridge of the proposal program: the shared wx bridge with the
// program's title on its boxes and "Ready" in its status pane.
#include "util/dialogs/CHvUIBridge.h"

namespace proposal {

class WxProposalUi : public CHvUIBridge {
protected:
    std::string DefaultCaption() override;
    std::string ReadyText() override;
};

} // namespace proposal
