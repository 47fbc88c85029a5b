#pragma once
// The menu bar: a control bar whose top is a small fixed menu line, a strip
// 24 pixels high of buttons that run the commands 327 and 326 and, after a
// separator, 1710, 1711 and 1712. It holds no controls of its own.
#include <string>
#include <vector>

#include "core/bars/KtBar_Control.h"
#include "core/entities/KtCtl.h"

inline constexpr int kMenuBarIndex = 5;
// The height of the menu line above the client.
inline constexpr int kMenuBarLineHeight = 24;
// The bar style of its window.
inline constexpr uint32_t kMenuBarStyle = 0x34;
// A separator of the menu line.
inline constexpr int kMenuBarSeparator = 0;
// The room a separator takes, and the space about a button's text.
inline constexpr int kMenuBarSeparatorWidth = 8;
inline constexpr int kMenuBarButtonPadding = 6;

class KtBar_Menu : public KtBar_Control {
public:
    // One button of the menu line: its command (kMenuBarSeparator for a
    // separator), its text and its place in the bar's client coordinates
    // (the line runs from the window's inside top).
    struct Item {
        int command = kMenuBarSeparator;
        std::string text;
        PfRect rect{};
    };

    KtBar_Menu();
    ~KtBar_Menu() override;

    // A dock bar other than the top or bottom becomes the top; the bar
    // docks only there. Builds the menu line; 1, or 0 when the window
    // cannot be made.
    int Create(wxWindow* parent, uint32_t style, uint32_t dockStyle) override;
    // The control bar's size with the menu line above its client.
    KtBarSize CalcDynamicLayout(int length, uint32_t mode) override;

    // The menu line (empty before Create), laid out from x 0.
    const std::vector<Item>& MenuLine() const { return m_items; }
    // The command of the button at point (inside-top coordinates); 0 for
    // none (a separator, or past the buttons).
    int CommandAt(PfPoint point) const;
    // A click on the menu line's button at point: its command goes to the
    // main window; false when no button lies there.
    bool OnMenuClick(PfPoint point);
    // The menu line and the client below it in the face colour.
    void PaintClient(wxDC& dc, const wxRect& inside) override;

protected:
    // A command's menu text ("&" marks and the key after a tab left out);
    // the command number when it has none.
    virtual std::string MenuText(int command);
    // The width of a text in the bar font.
    virtual int TextWidth(const std::string& text) const;
    // Sends command to the main window.
    virtual void RunCommand(int command);
    KtBarWindow* MakeWindow(wxWindow* parent, uint32_t style, int id) override;

private:
    void BuildMenuLine();

    std::vector<Item> m_items;
};

// The commands of the menu line, in order (kMenuBarSeparator: a separator).
const std::vector<int>& KtMenuBarCommands();
