#pragma once
// The small modal command of an Alt pick: it shows the current candidate of
// a search's hit list highlighted, moves to the next one (wrapping to the
// first) on each click, and ends when Alt is released; the candidate then
// current is the one picked. It borrows the search's hit request.
#include "core/commands/KtCmd.h"

class KtHit;

class KtCmd_PickEntity : public KtCmd {
public:
    // The Alt key.
    static constexpr unsigned kVkAlt = 18;

    explicit KtCmd_PickEntity(KtHit* hit) : m_hit(hit) {}

    // Waits modally on pick, which the stack started, until Alt is released
    // or the user cancels (kCmdWaitCancel), then ends it; pick may be gone
    // when this returns.
    static KtStatus Run(KtCmd_PickEntity* pick);

    void Start() override;
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;
    int KeyUp(KtEvent* event) override;
    int SysKeyUp(KtEvent* event) override;
    void LBDoubleClick(KtEvent* event) override;
    void LBDown(KtEvent* event) override;

private:
    // Ends the command when the released key is Alt; whether it was.
    bool AltReleased(KtEvent* event);

    KtHit* m_hit;
};
