#pragma once
// What the entities' bar controls are written against: the entity edit bar
// (its entity and the transaction that brackets a change of it) and the
// control base. The control bars and the control windows live above the
// entity database and implement these; the controls here only fill their
// overrides.
#include <cstdint>
#include <string>

class KtCombo;
class KtDbDrawing;
class KtDbEntity;

// A control's state word: its list or dialog is open (2 and 4 together),
// the mouse hovers over it.
inline constexpr std::uint32_t kCtlStateOpen = 0x2;
inline constexpr std::uint32_t kCtlStateDropped = 0x4;
inline constexpr std::uint32_t kCtlStateHovering = 0x800;
// Style bit of a control drawn as in a dialog (its list too).
inline constexpr std::uint32_t kCtlStyleDialogLook = 0x2000000;
// The id of a control made without one.
inline constexpr int kCtlNoId = static_cast<int>(0x80000000u);

class KtBar_Edit {
public:
    virtual ~KtBar_Edit() = default;
    // The entity the bar shows, or null.
    virtual KtDbEntity* GetEntity() const = 0;
    // Brackets a change of the entity (a null drawing: the current one): the
    // first opens an undo group and marks the document modified, the second
    // regenerates and redraws the entity and updates the grips and bars.
    virtual void BeginTransaction(KtDbEntity* entity, KtDbDrawing* drawing) = 0;
    virtual void EndTransaction(KtDbEntity* entity, KtDbDrawing* drawing) = 0;
};

// A control of a bar, by id, on the bar's edit bar, with the picture it
// paints beside its field.
class KtCtl {
public:
    explicit KtCtl(int controlId = kCtlNoId) : m_id(controlId) {}
    virtual ~KtCtl() = default;
    KtCtl(const KtCtl&) = delete;
    KtCtl& operator=(const KtCtl&) = delete;

    int GetControlId() const { return m_id; }
    // The edit bar the control sits on (null: none).
    KtBar_Edit* GetBar() const { return m_bar; }
    void SetBar(KtBar_Edit* bar) { m_bar = bar; }
    void SetIcon(std::int32_t icon) { m_icon = icon; }
    std::int32_t GetIcon() const { return m_icon; }
    // Whether the user may change the control's value.
    void Enable(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }

    // The control's window in the window layer (none before it is made).
    void* GetWindow() const { return m_window; }
    void SetWindow(void* window) { m_window = window; }
    std::uint32_t GetState() const { return m_state; }
    void SetState(std::uint32_t state) { m_state = state; }
    void SetStateFlags(std::uint32_t flags, bool on) { m_state = on ? m_state | flags : m_state & ~flags; }
    // The style word the control was made with (kCtlStyleDialogLook).
    virtual std::uint32_t GetStyleWord() const { return 0; }
    // The drop-down list open on the control (borrowed; it deletes itself
    // and clears this when it closes), none when closed.
    KtCombo* GetDropList() const { return m_dropList; }
    void SetDropList(KtCombo* list) { m_dropList = list; }

    // Whether the mouse is over the control's window.
    virtual bool IsMouseOver() { return false; }
    // Gives the control's window the keyboard focus.
    virtual void SetFocus() {}
    // A row chosen from the control's list: the control takes it and
    // applies it; a text chosen from a list of texts likewise.
    virtual void DropRow(int /*row*/) {}
    virtual void DropString(const std::string& /*text*/) {}
    // Paints the control's face again (its state changed).
    virtual void Repaint() {}
    // Asks the window layer to report when the mouse leaves the control, so
    // that its hovering flag is cleared then.
    virtual void TrackHover() {}

private:
    int m_id;
    KtBar_Edit* m_bar = nullptr;
    std::int32_t m_icon = 0;
    bool m_enabled = true;
    void* m_window = nullptr;
    std::uint32_t m_state = 0;
    KtCombo* m_dropList = nullptr;
};
