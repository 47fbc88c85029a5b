#pragma once
// The menu tests' application: KtApp over the utility layer's test
// application, answering the texts, flags and definitions a test gives and
// passing every other id to the core's own answers.
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtMenuDefinition.h"
#include "core/settings/KtIni.h"
#include "core/views/KtLastMenu.h"
#include "core/views/KtMenu.h"
#include "tests/support/kt2/KtTestApp.h"

class KtMenuTestApp : public KtApp {
public:
    int GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance module, int context) override
    {
        const auto it = texts.find({id, kind});
        if (it == texts.end())
            return KtApp::GetCommandString(id, kind, buffer, size, module, context);
        if (!buffer || size == 0)
            return 0;
        const size_t n = std::min<size_t>(it->second.size(), size - 1);
        std::memcpy(buffer, it->second.data(), n);
        buffer[n] = '\0';
        return it->second.empty() ? 0 : 1;
    }
    uint32_t GetMenuFlags(int id) override
    {
        const auto it = menuFlags.find(id);
        return it == menuFlags.end() ? KtApp::GetMenuFlags(id) : it->second;
    }
    uint32_t GetCommandFlags(int id) override
    {
        const auto it = commandFlags.find(id);
        return it == commandFlags.end() ? KtApp::GetCommandFlags(id) : it->second;
    }
    int IsCommandDisabled(int id, int /*context*/) override { return disabled.count(id) ? 1 : 0; }
    uint32_t AppFlags() const override { return appFlags; }
    uint32_t AppFlags2() const override { return appFlags2; }
    int GetFullMenu(const KtMenuItem** definition) override
    {
        if (full.empty())
            return KtApp::GetFullMenu(definition);
        *definition = full.data();
        return int(full.size());
    }
    int GetBaseMenu(const KtMenuItem** definition) override
    {
        if (base.empty())
            return KtApp::GetBaseMenu(definition);
        *definition = base.data();
        return int(base.size());
    }

    // Texts by (id, kind); an empty text answers "no text".
    std::map<std::pair<int, int>, std::string> texts;
    std::map<int, uint32_t> menuFlags;
    std::map<int, uint32_t> commandFlags;
    std::set<int> disabled;
    uint32_t appFlags = 0;
    uint32_t appFlags2 = 0;
    std::vector<KtMenuItem> full; // empty: the core's
    std::vector<KtMenuItem> base;
};

class KtMenuTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
        app = std::make_unique<KtMenuTestApp>();
        KtTheLastMenu().Delete();
    }
    void TearDown() override
    {
        KtTheLastMenu().Delete();
        KtTheMenu().SetDefinition(nullptr, 0);
        app.reset();
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }

    std::unique_ptr<KtMenuTestApp> app;
};

// A menu as text, for comparing with what a test expects: items separated
// by " ", a separator as "-", a command as its id, a popup as
// "<id>[...]" (its popup id, 0 when unknown) or, for the bar, the top level
// only.
inline std::string KtMenuShape(const PfMenu& menu)
{
    std::string shape;
    for (int i = 0; i < menu.GetItemCount(); ++i) {
        const PfMenu::Item& item = *menu.ItemAt(i);
        if (!shape.empty())
            shape += ' ';
        if (item.IsSeparator())
            shape += '-';
        else if (item.IsPopup())
            shape += std::to_string(KtMenu::PopupId(item.popup.get())) + "[" + KtMenuShape(*item.popup) + "]";
        else
            shape += std::to_string(item.id);
    }
    return shape;
}
