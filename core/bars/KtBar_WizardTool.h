#pragma once
// The wizard bar: the tools of the stencil the active drawing was made
// with. Besides commands a stencil offers symbol libraries: choosing one
// makes it the current library and opens the content bar on it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/bars/KtBar_Tool.h"

// One entry of a stencil's tool bar as a drawing keeps it (little-endian,
// 1,304 bytes): command, set number and position (32-bit each), then the
// library path, the small and the large image (260 bytes each), the tip
// title and the tip text (256 bytes each), each ended by a zero byte. A
// command of 0 is a library entry; a negative command a library entry with
// the image and tip of command -command. The list ends with an entry whose
// set number is 0; a negative set number puts a gap before its set.
inline constexpr std::size_t kStencilPathSize = 260;
inline constexpr std::size_t kStencilTipSize = 256;
inline constexpr std::size_t kStencilEntrySize = 12 + 3 * kStencilPathSize + 2 * kStencilTipSize;
// The command whose image and help stand for a library entry.
inline constexpr int kStencilLibraryCommand = 844;

struct KtStencilEntry {
    std::int32_t command = 0;
    std::int32_t set = 0;
    std::int32_t position = 0;
    std::string library;
    std::string smallImage;
    std::string largeImage;
    std::string tipTitle;
    std::string tipText;
};

// The entries of a stencil bar's bytes up to the terminator; without one,
// the whole entries there are. Texts are cut at their zero byte or field
// end and made valid UTF-8.
std::vector<KtStencilEntry> KtStencilParse(const std::vector<std::uint8_t>& bytes);
// The bytes of entries with their terminator (fields cut to their size).
std::vector<std::uint8_t> KtStencilBytes(const std::vector<KtStencilEntry>& entries);
// A path from a drawing as a Linux path: backslashes become slashes; empty
// unless it names a regular file (no device, folder or FIFO).
std::string KtStencilFilePath(const std::string& stored);

class KtBar_WizardTool : public KtBar_Tool {
public:
    KtBar_WizardTool(const char* section, int barId);
    ~KtBar_WizardTool() override;

    // ---- Its own operations, in slot order ----
    // Builds the bar from entries (kept) and names it; always true.
    virtual bool SetStencil(const std::vector<KtStencilEntry>& entries, const char* name);
    // The index of the entry at position of set; 0x80000000 when none.
    virtual int FindInDef(int set, int position);
    virtual void LoadImages();
    virtual void FreeResources();

    // ---- Overrides ----
    void OnButtonTip(int set, int tool, const PfRect& rect) override;
    void OnButtonTip(int set) override;
    void ToolSelected(int tool, int how) override;
    void ToolResize(int imageSize, bool persist) override;
    bool AllowToolbarEdit() override { return false; }

    const std::vector<KtStencilEntry>& Entries() const { return m_entries; }
    // The entry behind tool index tool counted over all sets; null for none.
    const KtStencilEntry* EntryOfTool(int tool) const;

protected:
    // The library is made current and the content bar opened on its first
    // page (a test records it).
    virtual void OpenLibrary(const std::string& path);
    // The tip of an entry: a command's own, or the entry's title and text.
    virtual void ShowEntryTip(const KtStencilEntry& entry, const PfRect* rect);

private:
    std::vector<KtStencilEntry> m_entries;
};
