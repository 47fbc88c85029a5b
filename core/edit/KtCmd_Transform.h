#pragma once
// The base of the commands that transform the current selection: it fills
// the edit bar with the command's controls (the copy box for every one) and
// keeps the copy box in step with the Ctrl key. The copy-or-move choice of a
// transform is the box's state at the moment of the transform.
#include "core/commands/KtCmd.h"

class KtEvent;

class KtCmd_Transform : public KtCmd {
public:
    // The edit bar's entity controls go, no points saved, the left button's
    // press on, the snap mode chosen, the command's control set on the bar:
    // the bar's answer to closing the set (0: the command does not start).
    int Init(unsigned wParam, long lParam) override;
    // The command's controls leave the edit bar, then the base's end.
    void End(unsigned wParam, long lParam) override;
    // The grips' rubber band goes before the base's press.
    void LBDown(KtEvent* event) override;
    // The Ctrl key going down or up sets the copy box, or gives it back the
    // drawing's TranCopy.
    int KeyDown(KtEvent* event) override;
    int KeyUp(KtEvent* event) override;

    // True when a transform now copies: the copy box when the bar shows it,
    // else Ctrl held (the event's key flags) or the drawing's TranCopy.
    bool CopyMode(const KtEvent* event) const;

protected:
    // The copy box shows ctrl, or the drawing's TranCopy when ctrl is up.
    void SyncCopyBox(bool ctrl) const;
};
