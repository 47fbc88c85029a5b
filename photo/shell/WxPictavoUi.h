#pragma once
// The window bridge of the image editor: the shared wx bridge with the
// program's title on its boxes and "Ready" in its status pane.
#include "util/dialogs/CHvUIBridge.h"

namespace pictavo {

class WxPictavoUi : public CHvUIBridge {
public:
    // Every sound event of the editor is the display's bell: the desktop has
    // no per-event sounds to choose from.
    void PlaySound(const char* eventName) override;

protected:
    std::string DefaultCaption() override;
    std::string ReadyText() override;
};

} // namespace pictavo
