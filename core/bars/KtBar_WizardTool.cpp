/*
 * Turns the stencil entries kept with a drawing into a tool bar and back into bytes. SetStencil
 * copies the entries, builds one tool from each in the same order and then loads the images. Tips
 * and clicks arrive as a set and a position, which FindInDef maps back to an entry, while
 * LoadImages counts tools across all sets. Both rely on the entries and the bar's tools staying
 * parallel, so the two are replaced and cleared together.
 */
#include "core/bars/KtBar_WizardTool.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/app/KtApp.h"
#include "core/bars/CAD_CmdButtonBitmap.h"
#include "core/bars/KtBar_Content.h"
#include "core/bars/KtBars.h"
#include "core/util/CAD_Msg.h"
#include "core/views/KtTipWx.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Serves twice: as FindInDef's result when nothing matches, and as the tool id of an entry whose
// command is 0.
constexpr int32_t kNoEntry = static_cast<int32_t>(0x80000000u);
// Where the bar floats by default.
constexpr int kFloatX = 53, kFloatY = 278;
constexpr unsigned kMissingLibraryFlags = 0x9610;
// The toolbox's command code of a post.
constexpr int kToolboxCode = 3;

// The bytes are joined as unsigned values, so shifting into the top bit is well defined. The bytes
// 4C 03 00 00 give 844. The caller guarantees four readable bytes.
int32_t ReadLe(const uint8_t* p)
{
    return static_cast<int32_t>(uint32_t{ p[0] } | uint32_t{ p[1] } << 8 | uint32_t{ p[2] } << 16
        | uint32_t{ p[3] } << 24);
}

void WriteLe(std::vector<uint8_t>& out, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// A field without a zero byte is taken at its full size, so reading never runs into the next
// field.
std::string Field(const uint8_t* p, std::size_t size)
{
    const auto* end = static_cast<const uint8_t*>(std::memchr(p, 0, size));
    return PfTextCodec::MakeValidUtf8(std::string_view(reinterpret_cast<const char*>(p), end ? end - p : size));
}

// Cutting at size - 1 leaves room for at least one zero byte: a 260-byte path field holds at most
// 259 bytes of text. The rest is zero-filled, which keeps the entry size fixed.
void WriteField(std::vector<uint8_t>& out, const std::string& text, std::size_t size)
{
    const std::string_view cut = PfTextCodec::CutToBytes(text, size - 1);
    out.insert(out.end(), cut.begin(), cut.end());
    out.insert(out.end(), size - cut.size(), 0);
}

// The command whose image and tip an entry shows: its own, or -command for a
// negative one; 0 for a plain library entry (and for the integer minimum,
// which has no positive counterpart).
int ShownCommand(const KtStencilEntry& e)
{
    if (e.command == INT32_MIN)
        return 0;
    return e.command < 0 ? -e.command : e.command;
}

} // namespace

std::vector<KtStencilEntry> KtStencilParse(const std::vector<uint8_t>& bytes)
{
    std::vector<KtStencilEntry> entries;
    // A trailing piece shorter than an entry is ignored: 2,700 bytes hold two entries (2,608
    // bytes) and the last 92 are not read.
    for (std::size_t at = 0; at + kStencilEntrySize <= bytes.size(); at += kStencilEntrySize) {
        const uint8_t* p = bytes.data() + at;
        KtStencilEntry e;
        // The set number comes first because 0 ends the list, whatever the other fields of that
        // entry hold.
        e.set = ReadLe(p + 4);
        if (e.set == 0)
            break;
        e.command = ReadLe(p);
        e.position = ReadLe(p + 8);
        const uint8_t* text = p + 12;
        e.library = Field(text, kStencilPathSize);
        e.smallImage = Field(text + kStencilPathSize, kStencilPathSize);
        e.largeImage = Field(text + 2 * kStencilPathSize, kStencilPathSize);
        e.tipTitle = Field(text + 3 * kStencilPathSize, kStencilTipSize);
        e.tipText = Field(text + 3 * kStencilPathSize + kStencilTipSize, kStencilTipSize);
        entries.push_back(std::move(e));
    }
    return entries;
}

// An entry whose set is 0 is written like the others, but KtStencilParse takes it for the
// terminator and drops what follows.
std::vector<uint8_t> KtStencilBytes(const std::vector<KtStencilEntry>& entries)
{
    std::vector<uint8_t> out;
    out.reserve((entries.size() + 1) * kStencilEntrySize);
    for (const KtStencilEntry& e : entries) {
        WriteLe(out, e.command);
        WriteLe(out, e.set);
        WriteLe(out, e.position);
        WriteField(out, e.library, kStencilPathSize);
        WriteField(out, e.smallImage, kStencilPathSize);
        WriteField(out, e.largeImage, kStencilPathSize);
        WriteField(out, e.tipTitle, kStencilTipSize);
        WriteField(out, e.tipText, kStencilTipSize);
    }
    out.insert(out.end(), kStencilEntrySize, 0);
    return out;
}

std::string KtStencilFilePath(const std::string& stored)
{
    std::string path = stored;
    std::replace(path.begin(), path.end(), '\\', '/');
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return path;
}

KtBar_WizardTool::KtBar_WizardTool(const char* section, int barId) : KtBar_Tool(section, barId, nullptr)
{
    SetReadOnly(true);
    PfPoint floating{ kFloatX, kFloatY };
    SetDefaults(floating, 500, -kBarDockTop, true);
}

KtBar_WizardTool::~KtBar_WizardTool() = default;

bool KtBar_WizardTool::SetStencil(const std::vector<KtStencilEntry>& entries, const char* name)
{
    // This empties m_entries, so the caller must not pass the bar's own Entries() here.
    FreeResources();
    m_entries = entries;
    std::vector<KtToolBarDef> definition;
    definition.reserve(m_entries.size() + 1);
    for (const KtStencilEntry& e : m_entries) {
        KtToolBarDef d;
        d.id = e.command == 0 ? kNoEntry : e.command;
        // The sign only marks a gap, so the set number is its magnitude: -3 becomes set 3 with the
        // separator flag below, and 300 becomes 255. The 64-bit step keeps the magnitude of the
        // integer minimum representable.
        d.set = static_cast<uint8_t>(std::min<int64_t>(std::llabs(int64_t{ e.set }), 255));
        d.position = static_cast<uint8_t>(std::clamp(e.position, 0, 255));
        d.flags = e.set < 0 ? kToolSeparator : 0;
        definition.push_back(d);
    }
    definition.push_back(KtToolBarDef{});
    SetToolbox(definition.data());
    LoadImages();
    if (name)
        SetName(name);
    return true;
}

// The set is a running count from 0, not the set number stored in the entry. With positions 0, 1,
// 2, 0, 1 the count rises at the first and fourth entries, so set 1, position 1 gives index 4. The
// test for s < 0 opens the first set even when the list does not start at position 0.
int KtBar_WizardTool::FindInDef(int set, int position)
{
    // Entries of one set are consecutive; a new set starts at position 0.
    int s = -1;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].position == 0 || s < 0)
            ++s;
        if (s == set && m_entries[i].position == position)
            return static_cast<int>(i);
    }
    return kNoEntry;
}

const KtStencilEntry* KtBar_WizardTool::EntryOfTool(int tool) const
{
    return tool >= 0 && tool < static_cast<int>(m_entries.size()) ? &m_entries[static_cast<size_t>(tool)] : nullptr;
}

void KtBar_WizardTool::LoadImages()
{
    int index = 0;
    const int size = GetImageSize();
    for (KtToolSet& set : GetToolBarPtr()->sets) {
        for (KtTool& tool : set.tools) {
            // The index runs on from one set to the next, so it is advanced for each tool,
            // including those that leave the loop body early.
            const KtStencilEntry* e = EntryOfTool(index++);
            tool.image.reset();
            bool fromFile = false;
            if (e && ShownCommand(*e) != 0) {
                tool.image = CAD_CmdButtonBitmap(ShownCommand(*e), size, fromFile, true);
                // A command's image is final even when none was found; the library image below is
                // the fallback for plain library entries.
                continue;
            }
            if (e) {
                const std::string& stored = size == 16 || size == 32 ? e->smallImage : e->largeImage;
                const std::string path = KtStencilFilePath(stored);
                if (!path.empty())
                    tool.image = KtReadButtonImageFile(path.c_str());
            }
            // Reached without an image when the entry names no usable file or the file gave no
            // image.
            if (!tool.image)
                tool.image = CAD_CmdButtonBitmap(kStencilLibraryCommand, size, fromFile, false);
        }
    }
}

void KtBar_WizardTool::FreeResources()
{
    for (KtToolSet& set : GetToolBarPtr()->sets)
        for (KtTool& tool : set.tools)
            tool.image.reset();
    // The tools go together with the entries, so no tool is left that has no entry behind it.
    GetToolBarPtr()->sets.clear();
    m_entries.clear();
}

void KtBar_WizardTool::ToolResize(int imageSize, bool persist)
{
    KtBar_Tool::ToolResize(imageSize, persist);
    // The images depend on GetImageSize, so they are loaded after the base class has handled the
    // new size.
    LoadImages();
}

void KtBar_WizardTool::ShowEntryTip(const KtStencilEntry& entry, const PfRect* rect)
{
    if (const int command = ShownCommand(entry)) {
        CAD_ShowCommandTip(this, command, rect);
        return;
    }
    // Without a title the text stands alone, so the tip does not begin with an empty line.
    const std::string text = entry.tipTitle.empty() ? entry.tipText : entry.tipTitle + "\n" + entry.tipText;
    CAD_ShowTextTip(this, text.c_str(), entry.tipText.c_str(), rect);
}

void KtBar_WizardTool::OnButtonTip(int set, int tool, const PfRect& rect)
{
    const int index = FindInDef(set, tool);
    if (index != kNoEntry)
        ShowEntryTip(m_entries[static_cast<size_t>(index)], &rect);
}

void KtBar_WizardTool::OnButtonTip(int set)
{
    const std::vector<KtToolSet>& sets = GetToolBarPtr()->sets;
    if (set < 0 || set >= static_cast<int>(sets.size()))
        return;
    // The button of a set shows its current tool, so the tip is that tool's.
    const int index = FindInDef(set, sets[static_cast<size_t>(set)].current);
    if (index == kNoEntry)
        return;
    PfRect rect;
    KtBarWindow* window = Window();
    if (window && GetButtonRect(set, rect)) {
        // The button's rectangle is relative to the bar's window; adding the window's origin gives
        // screen coordinates. A button at x 10 in a window at x 200 ends up at 210.
        const PfRect screen = window->WindowRect();
        rect.x += screen.x;
        rect.y += screen.y;
        ShowEntryTip(m_entries[static_cast<size_t>(index)], &rect);
    } else {
        ShowEntryTip(m_entries[static_cast<size_t>(index)], nullptr);
    }
}

// Real commands are left to the base class. Entries with a command of 0 or below open their
// library here, or ask for help on it in help mode, and then release the button themselves.
void KtBar_WizardTool::ToolSelected(int tool, int how)
{
    KtToolBar& toolbar = *GetToolBarPtr();
    const int set = toolbar.pressedSet;
    const int index = FindInDef(set, tool);
    if (index == kNoEntry)
        return;
    const KtStencilEntry& entry = m_entries[static_cast<size_t>(index)];
    if (entry.command > 0) {
        KtBar_Tool::ToolSelected(tool, how);
        return;
    }
    KtApp* app = KtGetApp();
    if (CAD_HelpModeCursor()) {
        if (app)
            app->PostCommand(kStencilLibraryCommand, kToolboxCode, kPostToMainFrame);
    } else {
        // The file is looked up at each click, so a library that has vanished since the bar was
        // built gives the message instead of being opened.
        const std::string path = KtStencilFilePath(entry.library);
        if (!path.empty())
            OpenLibrary(path);
        else
            CAD_MsgDispatch(kMissingLibraryFlags, int(kIdsSymbolLibraryDoesNotExist), entry.library.c_str());
        // The chosen tool becomes the one its set shows, even when its library is missing; help
        // mode leaves the set as it was.
        if (set >= 0 && set < static_cast<int>(toolbar.sets.size()))
            toolbar.sets[static_cast<size_t>(set)].current = tool;
    }
    toolbar.pressedSet = kToolNone;
    InvalidateButton(set);
}

void KtBar_WizardTool::OpenLibrary(const std::string& path)
{
    // The library is made current even when there is no content bar to show it.
    if (KtApp* app = KtGetApp())
        app->SymbolLibraryChanged(path.c_str());
    KtBars* bars = KtGetBars();
    auto* content = bars ? dynamic_cast<KtBar_Content*>(bars->GetContentBar()) : nullptr;
    if (!content)
        return;
    if (!content->IsVisible())
        content->ShowHide(true, 0);
    content->ActivatePage(0);
}
