#pragma once
// The drawing programs' own tips for bar buttons, property controls and
// content-page items: one tip per application, scheduled after a delay,
// kept up while the pointer stays over its item and hidden when it leaves,
// when another tip is scheduled or when the program asks. What is shown,
// where and when is decided here without a toolkit; the window layer draws
// the tip in a pop-up window that takes neither activation nor focus.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/PfGdiTypes.h"

enum class KtTipKind { None = 0, Command = 1, Window = 2, Text = 3 };

// No hatch sample.
inline constexpr int32_t kTipNoHatch = INT32_MIN;
// Text is wrapped to this width before the tip's margins are added.
inline constexpr int kTipWrapWidth = 192;
// The side of a hatch sample and the largest side of a picture.
inline constexpr int kTipPictureSide = 100;
// The timer step from one tip to the next while one is shown.
inline constexpr int kTipFollowDelay = 1;
// The command during which window tips wait.
inline constexpr int kTipQuietCommand = 30;

struct KtTipRequest {
    KtTipKind kind = KtTipKind::None;
    const void* owner = nullptr;
    int item = 0;                   // command or control id
    const void* window = nullptr;   // the control of a window tip
    bool windowVisible = true;
    PfRect trigger;                 // screen rectangle of the item
    std::string text;
    std::string statusText;
    std::string pictureFile;
    int value = 0;
    int32_t hatchRow = kTipNoHatch;
};

// What scheduling asks of the window layer.
struct KtTipSchedule {
    bool hideFirst = false; // a tip was shown: it goes now
    int delayMs = 0;        // the timer to start
};

// The timer's verdict.
enum class KtTipCheck { Show, Keep, Hide };

// What the layout needs to know.
struct KtTipLayoutInput {
    int textWidth = 0, textHeight = 0; // the text wrapped at kTipWrapWidth
    bool picture = false;              // a picture was loaded
    bool hatch = false;                // a hatch sample (without a picture)
    PfRect trigger;
    bool overBottomBar = false;        // the owner is docked in the bottom area
    PfRect monitor;                    // the monitor that holds the tip's corner
};

struct KtTipLayoutResult {
    PfRect rect;
    int pictureSide = 0;
};

// Size: text + 8 by text + 4, grown by the picture or the hatch sample;
// place: a third into the item and 4 below it (2 above it over the bottom
// bar), moved inside the monitor with 4 pixels to spare.
KtTipLayoutResult KtTipLayout(const KtTipLayoutInput& input);
// Where a tip below its item hangs from: a third into the item, 4 pixels
// below it, held to what a point can hold; the monitor that holds this point
// is the tip's.
PfPoint KtTipCorner(const PfRect& trigger);

// The delay setting held to its row's range (a value of none, 0 or of
// years would leave tips never or always there at once).
int KtTipDelay(int32_t setting);

class KtTip {
public:
    // Schedules request; none when it is ignored (the program is not the
    // active one, a repeat, a window tip during the quiet command or of a
    // hidden control). delaySetting is "ToolTipDelay" as stored.
    std::optional<KtTipSchedule> Schedule(const KtTipRequest& request, bool appActive, int activeCommand,
                                          int32_t delaySetting);
    // One timer check: itemShown (the control of a window tip exists and is
    // visible), mainShown (the main window visible and not minimised).
    KtTipCheck TimerCheck(bool itemShown, bool mainShown, PfPoint cursor);
    // The tip is up at rect (after the window layer laid it out).
    void Shown(const PfRect& rect);
    // The tip is down and its state cleared.
    void Hide();

    bool IsShown() const { return m_shown; }
    const KtTipRequest& Request() const { return m_request; }
    const PfRect& TipRect() const { return m_rect; }
    // Whether a shown tip covers screen rectangle rect.
    bool Overlaps(const PfRect& rect) const;

private:
    bool Repeats(const KtTipRequest& request) const;

    KtTipRequest m_request;
    bool m_shown = false;
    PfRect m_rect;
};
