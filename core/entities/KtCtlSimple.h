#pragma once
// The check box and menu button controls.
#include <cstdint>
#include <string>
#include <vector>

#include "core/entities/KtCtl.h"

// A bar control that is a check box, or a button with an icon for each
// state; the user's click arrives in Apply with the new state.
class KtCtlCheckBox : public KtCtl {
public:
    using KtCtl::KtCtl;

    virtual bool Init() = 0;
    virtual void UpdateOnChange() {}
    virtual void Apply() {}

    bool CreateCheckBox(std::uint32_t style, int state, int /*unused*/)
    {
        m_style = style, m_state = state ? 1 : 0;
        return true;
    }
    void SetCheckIcons(std::int32_t on, std::int32_t off) { m_iconOn = on, m_iconOff = off; }
    void SetCheck(int state) { m_state = state ? 1 : 0; }
    int GetCheck() const { return m_state; }
    std::uint32_t GetStyle() const { return m_style; }
    std::int32_t GetIconOn() const { return m_iconOn; }
    std::int32_t GetIconOff() const { return m_iconOff; }

private:
    std::uint32_t m_style = 0;
    int m_state = 0;
    std::int32_t m_iconOn = 0;
    std::int32_t m_iconOff = 0;
};

// A bar control that is a menu button: a command with a caption that opens
// a menu of commands beside the control.
class KtCtlMenu : public KtCtl {
public:
    struct Item {
        int commandId = 0;
        std::string text;
        bool enabled = true;
    };
    using Menu = std::vector<Item>;

    using KtCtl::KtCtl;

    virtual bool Init() = 0;
    virtual void UpdateOnChange() {}
    // Fills and shows the control's menu.
    virtual void DropDown() {}

    bool CreateMenu(std::uint32_t style, int commandId, const std::string& caption)
    {
        m_style = style, m_command = commandId, m_caption = caption;
        return true;
    }
    // Shows menu under the control (window: the control's own when null);
    // the window layer paints and tracks it.
    virtual void ShowMenu(const Menu& menu, void* /*window*/) { m_shown = menu; }

    int GetCommand() const { return m_command; }
    std::uint32_t GetStyle() const { return m_style; }
    const std::string& GetCaption() const { return m_caption; }
    // The menu shown last.
    const Menu& ShownMenu() const { return m_shown; }

private:
    std::uint32_t m_style = 0;
    int m_command = 0;
    std::string m_caption;
    Menu m_shown;
};
