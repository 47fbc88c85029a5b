#pragma once
// Command 289: the guides' edit bar. It has no input of its own: the bar
// shows the guide-placing commands, the line-angle and circle-radius fields
// they read and the close button. While it runs the guides are shown; when
// it ends the guides' display setting gets back the value it had.
#include "core/commands/KtCmd.h"

class KtCmd_EditGuides : public KtCmd {
public:
    // Fills the edit bar, when there is one; switches the guides on (and
    // redraws) when they were hidden; then the cursor and the base's start.
    int Init(unsigned wParam, long lParam) override;
    // Gives the guides' display setting back, redrawing when it changes.
    void End(unsigned wParam, long lParam) override;

private:
    bool m_shown = true;
    bool m_remembered = false;
};
