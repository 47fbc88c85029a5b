// The application's bar factory, its collection of bars and the tool boxes
// it makes at start-up, over the bar layer installed above it.
#include "core/app/KtAppBars.h"

#include <cstdio>
#include <string>

#include "core/app/KtApp.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

KtAppBarLayer g_noLayer;
KtAppBarLayer* g_layer = &g_noLayer;

// Texts of the factory: 31 characters and the terminator.
constexpr unsigned kBarTextSize = 32;
// A toolbox file name is up to 260 characters of up to four bytes each; it
// is read with room for one character more, so that a longer name reaches
// the tool box still too long (and refused there) rather than cut into the
// name of another file.
constexpr size_t kBarFileChars = 260;
constexpr size_t kBarFileSize = (kBarFileChars + 1) * 4 + 1;
constexpr int kFirstUserBar = 1;
constexpr int kLastUserBar = 127;
constexpr int kFreeSlot = INT32_MIN;

// The factory's bar ids.
enum FactoryId : int {
    kFactoryStatus = 0,
    kFactoryStandard = 1,
    kFactoryProperty = 3,
    kFactoryEdit = 4,
    kFactoryMenu = 5,
    kFactoryUserButton = 8,
    kFactoryContent = 11,
    kFactoryWizardTools = 12,
    kFactoryDefault = 13,
    kFactoryJumpSnap = 14,
    kFactoryUserTools = 21,
    kFactoryViewTools = 22,
};

// One row of the factory: the kind, the section's text (0: a literal
// section), the caption's text (0: none) and the bar id it registers under.
struct FactoryRow {
    int id;
    KtBarKind kind;
    unsigned sectionText;
    const char* section;
    unsigned captionText;
    int barId;
};

constexpr FactoryRow kFactory[] = {
    { kFactoryStatus, KtBarKind::Status, 0, "", 0, kFactoryStatus },
    { kFactoryStandard, KtBarKind::Tool, kIdsStandard9617, nullptr, 0, kFactoryStandard },
    { kFactoryProperty, KtBarKind::Property, 0, "", 0, kFactoryProperty },
    { kFactoryEdit, KtBarKind::Edit, 0, "", 0, kFactoryEdit },
    { kFactoryMenu, KtBarKind::Menu, 0, "", 0, kFactoryMenu },
    { kFactoryUserButton, KtBarKind::UserButton, 0, "", 0, kFactoryUserButton },
    { kFactoryContent, KtBarKind::Content, 0, "Content", 0, kFactoryContent },
    { kFactoryWizardTools, KtBarKind::WizardTool, kIdsWizardTools, nullptr, 0, kFactoryWizardTools },
    // The two built-in tool boxes' third texts are their display names.
    { kFactoryDefault, KtBarKind::Tool, kIdsDefault8605, nullptr, kIdsAllInOne9399, kFactoryDefault },
    { kFactoryJumpSnap, KtBarKind::Tool, kIdsJumpSnap, nullptr, kIdsJumpSettings, kFactoryJumpSnap },
};

} // namespace

KtAppBarLayer& KtGetAppBarLayer()
{
    return *g_layer;
}

KtAppBarLayer* KtSetAppBarLayer(KtAppBarLayer* layer)
{
    KtAppBarLayer* before = g_layer == &g_noLayer ? nullptr : g_layer;
    g_layer = layer ? layer : &g_noLayer;
    return before;
}

KtBar* KtApp::GetBarObject(int id, const char* name)
{
    KtBarMaking making;
    if (id == kFactoryUserTools || id == kFactoryViewTools) {
        making.kind = id == kFactoryUserTools ? KtBarKind::Tool : KtBarKind::ViewTool;
        char text[kBarTextSize] = {};
        if (name && *name) {
            making.section = name;
            // A section is 31 characters, cut at a character boundary.
            if (making.section.size() >= kBarTextSize) {
                size_t cut = kBarTextSize - 1;
                while (cut > 0 && (static_cast<unsigned char>(making.section[cut]) & 0xC0) == 0x80)
                    --cut;
                making.section.resize(cut);
            }
        } else if (LoadStringA(kIdsToolbar, text, sizeof text, nullptr)) {
            making.section = text;
        }
        making.barId = kFreeSlot;
        return KtGetAppBarLayer().NewBar(making);
    }
    for (const FactoryRow& row : kFactory) {
        if (row.id != id)
            continue;
        making.kind = row.kind;
        making.barId = row.barId;
        if (row.sectionText) {
            char text[kBarTextSize] = {};
            if (LoadStringA(row.sectionText, text, sizeof text, nullptr))
                making.section = text;
        } else {
            making.section = row.section;
        }
        if (row.captionText) {
            char text[kBarTextSize] = {};
            if (LoadStringA(row.captionText, text, sizeof text, nullptr))
                making.caption = text;
        }
        return KtGetAppBarLayer().NewBar(making);
    }
    return nullptr;
}

KtBars* KtApp::GetBars()
{
    if (!m_bars)
        m_bars = KtGetAppBarLayer().NewBars();
    return m_bars.get();
}

void KtApp::InitUserBars()
{
    KtAppBarLayer& layer = KtGetAppBarLayer();
    for (int n = kFirstUserBar; n <= kLastUserBar; ++n) {
        char section[kBarTextSize] = {};
        std::snprintf(section, sizeof section, "Custom_%d", n);
        char file[kBarFileSize] = {};
        CAD_RegReadValue("", file, sizeof file, KT_INI_TEXT, 3, "Bars", section, "File");
        if (!file[0])
            continue;
        KtBar* bar = GetBarObject(kFactoryUserTools, section);
        if (!bar)
            continue;
        if (!layer.CreateToolBox(bar, nullptr, file))
            layer.RemoveBar(bar);
    }
}

KtBar* KtApp::CreateToolbar(const char* name, const char* displayName, const KtToolBarDef* definition)
{
    KtAppBarLayer& layer = KtGetAppBarLayer();
    KtBar* bar = GetBarObject(kFactoryUserTools, name);
    if (!bar)
        return nullptr;
    if (!definition || !layer.CreateToolBox(bar, definition, std::string())) {
        layer.RemoveBar(bar);
        return nullptr;
    }
    if (displayName && *displayName)
        layer.SetBarName(bar, displayName);
    return bar;
}
