#pragma once
// The tool sets of one toolbox bar and the entries of a built-in toolbox
// definition. Toolkit-free: the toolbox file, the layouts and the editing
// operations work on these alone.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class KtCtl;
class KtToolControl;

// "no set", "no tool": the integer minimum.
inline constexpr int32_t kToolNone = INT32_MIN;

// Tool flag bits, as the toolbox file and the definitions carry them.
inline constexpr uint32_t kToolKeepDefault = 0x01; // the set's fixed default tool
inline constexpr uint32_t kToolShown = 0x02;       // the set's first tool, shown unless another keeps default
inline constexpr uint32_t kToolFromFile = 0x04;    // the image came from the user's bitmap file
inline constexpr uint32_t kToolSeparator = 0x08;   // a separator gap precedes the set
inline constexpr uint32_t kToolControl = 0x10;     // a definition entry whose set holds a control
inline constexpr uint32_t kToolDisabled = 0x100;   // the command may not run now

// Tool set flag bits.
inline constexpr uint32_t kSetKeepDefault = 0x01;
inline constexpr uint32_t kSetSeparator = 0x08;
inline constexpr uint32_t kSetControl = 0x10;

// Editing keeps a set at this many tools; the file's position byte allows 256.
inline constexpr int kToolsPerSetEdited = 32;
inline constexpr int kToolsPerSetInFile = 256;
// Sets beyond this many are neither inserted nor written.
inline constexpr int kMaxToolSets = 256;

// One entry of a built-in toolbox definition; a list ends with id 0.
struct KtToolBarDef {
    int32_t id = 0;       // the command, or the control id with kToolControl
    uint8_t set = 0;      // informational
    uint8_t position = 0; // 0 starts a new set
    uint32_t flags = 0;
};

// One button of a set.
struct KtTool {
    int32_t id = 0;
    // The button image, a packed device-independent bitmap for the bar's
    // current image size (null: none could be found).
    std::unique_ptr<std::vector<uint8_t>> image;
    uint32_t flags = 0;
};

// Deletes a set's control (KtCtl stays incomplete here).
struct KtCtlDeleter {
    void operator()(KtCtl* control) const;
};
using KtCtlPtr = std::unique_ptr<KtCtl, KtCtlDeleter>;

struct KtToolSet {
    std::vector<KtTool> tools;
    // The control of a control set (owned by the set), else null.
    KtCtlPtr control;
    int32_t current = 0;
    uint32_t flags = 0;

    int Count() const { return static_cast<int>(tools.size()); }
    bool IsControl() const { return (flags & kSetControl) != 0 && control; }
    // The tool the set shows, or null for an empty set.
    const KtTool* CurrentTool() const;
};

// The tool set block of a toolbox bar.
struct KtToolBar {
    std::vector<KtToolSet> sets;
    int32_t pressedSet = kToolNone;
    int32_t pressedTool = kToolNone;
    // The toolbox file (up to 260 characters); empty for a bar built from a
    // definition.
    std::string file;
};

// The control behind a control set, as the toolbox bar lays it out and keeps
// it up to date. Property controls implement it beside KtCtl.
class KtToolControl {
public:
    virtual ~KtToolControl() = default;
    // The control kind: 1 picture, 2 message, 3 command, 4 colour, 5 menu,
    // 6 check box, 7 typed value, 8 table drop-down, 9 date and time,
    // 10 animation.
    virtual int GetControlKind() const = 0;
    // Makes the control's window, a child of the bar's window (parent is the
    // bar's toolkit window, opaque here), at (0, 0, 10, 10) with the given
    // window id; false when it cannot be made.
    virtual bool CreateOnBar(void* parent, int windowId) = 0;
    // The control reads its value when the bar shows it.
    virtual void InitOnBar() = 0;
    virtual void SetSideDock(bool side) = 0;
    // left, top, right, bottom in the bar's client coordinates.
    virtual void SetControlRect(int left, int top, int right, int bottom) = 0;
    // The control's own width when laid out along a horizontal bar.
    virtual int GetControlWidth() const = 0;
    virtual void ShowControl(bool show) = 0;
    virtual void UpdateState() = 0;
    virtual void UpdateOnChange() = 0;
    // Another drawing became active (or none is): a control that shows a
    // value of the drawing takes it. The others keep their state.
    virtual void UpdateDrawing() {}
};

// ---- The toolbox file ------------------------------------------------------------
// Little-endian, no padding: a 38-byte header (32 bytes of identification
// text, the version 100, the set count S and the tool record count T, each
// signed 16-bit), then T six-byte records (command id signed 16-bit, set
// index byte, position byte, flags unsigned 16-bit).

inline constexpr size_t kToolboxHeaderSize = 38;
inline constexpr size_t kToolboxTitleSize = 32;
inline constexpr size_t kToolboxRecordSize = 6;
inline constexpr int16_t kToolboxVersion = 100;

// The sets of a toolbox file's bytes, without images: false (and sets empty)
// for a file shorter than its header, another version, negative counts,
// records past the end of the file, more sets than S or a set of more than
// 256 tools. Bytes after the last record are ignored. Leading records
// without position 0 start a set of their own.
bool KtToolboxParse(std::span<const uint8_t> bytes, std::vector<KtToolSet>& sets);
// The bytes of a toolbox file of sets: the first kMaxToolSets of them, the
// title text cut to 31 bytes and padded with zero bytes.
std::vector<uint8_t> KtToolboxBytes(const std::vector<KtToolSet>& sets, const std::string& title);
