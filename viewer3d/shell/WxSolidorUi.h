#pragma once
// The window bridge of the 3D editor: the shared wx bridge with the
// program's title on its boxes and the idle text in its status pane.
#include "util/dialogs/CHvUIBridge.h"

namespace solidor {

class WxSolidorUi : public CHvUIBridge {
protected:
    std::string DefaultCaption() override;
    std::string ReadyText() override;
};

} // namespace solidor
