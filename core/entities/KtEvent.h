#pragma once
// One input event of a drawing view as the commands receive it: the view it
// happened in, the window message, the device point, the world points (the
// first filled by snapping or given with the event), the mouse key state
// and, for keys, characters, timers and the wheel, their data. The entities'
// grips read its world point too, so it lives below them.
#include <cstdint>

#include "core/render/KtViewTypes.h"
#include "geometry/primitives/KtGePoint.h"

class KtView;

// Event flags.
inline constexpr uint32_t kEvtView = 0x1;         // made for a view
inline constexpr uint32_t kEvtMouse = 0x2;        // mouse data
inline constexpr uint32_t kEvtKey = 0x4;          // key or character data
inline constexpr uint32_t kEvtForced = 0x10;      // passes every event mask
inline constexpr uint32_t kEvtSnapped = 0x20;     // the world point was snapped
inline constexpr uint32_t kEvtWorldPoint = 0x100; // the world point is given
inline constexpr uint32_t kEvtTimer = 0x8000;

// Mouse key-state bits.
inline constexpr uint32_t kEvtKeyLeft = 0x1;
inline constexpr uint32_t kEvtKeyRight = 0x2;
inline constexpr uint32_t kEvtKeyShift = 0x4;
inline constexpr uint32_t kEvtKeyCtrl = 0x8;
inline constexpr uint32_t kEvtKeyMiddle = 0x10;

class KtEvent {
public:
    KtEvent() = default;
    // An event for view (the active view when null) with flags | 0x1.
    KtEvent(KtView* view, uint32_t flags);
    virtual ~KtEvent() = default;
    KtEvent(const KtEvent&) = default;
    KtEvent& operator=(const KtEvent&) = default;

    // Re-targets the event as the constructor does.
    void SetDefault(KtView* view, uint32_t flags);
    void SetView(KtView* view) { m_view = view; }
    KtView* GetView() const { return m_view; }
    void SetWM(unsigned message, int argument)
    {
        m_message = message;
        m_messageArg = argument;
    }
    unsigned GetWM() const { return m_message; }
    int GetWMArgument() const { return m_messageArg; }
    void SetTimer(unsigned id)
    {
        m_flags |= kEvtTimer;
        m_timerId = id;
    }
    unsigned GetTimerId() const { return m_timerId; }
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    void AddFlags(uint32_t flags) { m_flags |= flags; }
    void SetMouse(int x, int y, unsigned mouseFlags)
    {
        m_flags |= kEvtMouse;
        m_x = x;
        m_y = y;
        m_mouseFlags = mouseFlags;
    }
    void SetMousePoint(int x, int y)
    {
        m_x = x;
        m_y = y;
    }
    void SetMouseX(int x) { m_x = x; }
    void SetMouseY(int y) { m_y = y; }
    CPoint GetMousePoint() const { return CPoint(m_x, m_y); }
    int GetMouseX() const { return m_x; }
    int GetMouseY() const { return m_y; }
    unsigned GetMouseFlags() const { return m_mouseFlags; }
    void SetMouseFlags(unsigned flags) { m_mouseFlags = flags; }
    void SetCharacter(unsigned ch, int keyFlags)
    {
        m_flags |= kEvtKey;
        m_key = ch;
        m_keyFlags = keyFlags;
    }
    void SetKey(unsigned code, int repeat, int keyFlags, unsigned extra)
    {
        m_flags |= kEvtKey;
        m_key = code;
        m_repeat = repeat;
        m_keyFlags = keyFlags;
        m_keyExtra = extra;
    }
    unsigned GetKey() const { return m_key; }
    int GetRepeat() const { return m_repeat; }
    int GetKeyFlags() const { return m_keyFlags; }
    unsigned GetKeyExtra() const { return m_keyExtra; }
    void SetWheelDelta(int16_t delta) { m_wheelDelta = delta; }
    int16_t GetWheelDelta() const { return m_wheelDelta; }

    // World point n (0: the event's own).
    const KtGePoint3d& WorldPoint(unsigned n = 0) const { return m_world[n < 3 ? n : 0]; }
    void SetWorldPoint(const KtGePoint3d& p, unsigned n = 0) { m_world[n < 3 ? n : 0] = p; }

    // Where events without a view find the active view; the command layer
    // installs it (null: none) and is answered the one installed before.
    using ActiveViewSource = KtView* (*)();
    static ActiveViewSource SetActiveViewSource(ActiveViewSource source);

private:
    KtView* m_view = nullptr;
    unsigned m_message = 0;
    int m_messageArg = 0;
    unsigned m_timerId = 0;
    uint32_t m_flags = 0;
    int m_x = 0;
    int m_y = 0;
    KtGePoint3d m_world[3];
    unsigned m_mouseFlags = 0;
    int16_t m_wheelDelta = 0;
    unsigned m_key = 0;
    int m_repeat = 0;
    int m_keyFlags = 0;
    unsigned m_keyExtra = 0;
};
