#pragma once
// The tool box tests' application: built-in button images that name their
// command and size code, command names "Cmd<id>", commands disabled on
// request, controls of a test kind, and the commands posted to the main frame.
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/app/KtApp.h"
#include "core/bars/KtBar.h"
#include "core/bars/KtToolBar.h"
#include "core/entities/KtCtlData.h"

// A button image whose bytes say which command and size code it is for.
inline std::unique_ptr<std::vector<uint8_t>> KtTestImage(int id, int code)
{
    auto image = std::make_unique<std::vector<uint8_t>>(8, uint8_t{0});
    std::memcpy(image->data(), &id, 4);
    std::memcpy(image->data() + 4, &code, 4);
    return image;
}

inline std::pair<int, int> KtTestImageOf(const std::vector<uint8_t>* image)
{
    if (!image || image->size() != 8)
        return { -1, -1 };
    int id = 0, code = 0;
    std::memcpy(&id, image->data(), 4);
    std::memcpy(&code, image->data() + 4, 4);
    return { id, code };
}

// A control of a given kind and width that records what the bar told it.
class KtTestToolControl : public KtCtl, public KtToolControl {
public:
    KtTestToolControl(int id, int kind, int width) : KtCtl(id), m_kind(kind), m_width(width) {}
    int GetControlKind() const override { return m_kind; }
    bool CreateOnBar(void* parentWindow, int windowId) override
    {
        parent = parentWindow;
        created = windowId;
        return !failCreate;
    }
    void InitOnBar() override { ++inits; }
    using KtCtl::SetControlRect;
    using KtCtl::SetSideDock;
    void SetSideDock(bool side) override { sideDock = side; }
    void SetControlRect(int l, int t, int r, int b) override { rect = { l, t, r, b }; }
    int GetControlWidth() const override { return m_width; }
    void ShowControl(bool show) override { shown = show; }
    void UpdateState() override { ++states; }
    void UpdateOnChange() override { ++changes; }

    bool failCreate = false;
    void* parent = nullptr;
    int created = 0, inits = 0, states = 0, changes = 0;
    bool sideDock = false, shown = false;
    std::vector<int> rect;

private:
    int m_kind;
    int m_width;
};

class KtToolTestApp : public KtApp {
public:
    std::unique_ptr<std::vector<uint8_t>> GetButtonBitmap(int id, int code) override
    {
        if (withoutImage.count(id))
            return nullptr;
        if (auto it = dibs.find(id); it != dibs.end())
            return std::make_unique<std::vector<uint8_t>>(it->second);
        return KtTestImage(id, code);
    }
    int GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance module, int context) override
    {
        if (kind != 0)
            return KtApp::GetCommandString(id, kind, buffer, size, module, context);
        std::snprintf(buffer, size, "Cmd%d", id);
        return 1;
    }
    int IsCommandDisabled(int id, int) override { return disabled.count(id) ? 1 : 0; }
    uint32_t GetCommandFlags(int id) override
    {
        auto it = commandFlags.find(id);
        return it == commandFlags.end() ? KtApp::GetCommandFlags(id) : it->second;
    }
    bool IsToolPressed(int id) override { return toolPressed.count(id) != 0; }
    void PostCommand(int id, int code, int where) override { posted.push_back({ id, code, where }); }
    void PostCommandWithKeys(int id, int code, int where, uint32_t keys) override
    {
        posted.push_back({ id, code, where, keys });
    }
    KtCtl* GetControlObject(int id) override
    {
        auto it = controls.find(id);
        if (it == controls.end())
            return nullptr;
        auto* c = new KtTestToolControl(id, it->second.first, it->second.second);
        c->failCreate = failCreate.count(id) != 0;
        made.push_back(c);
        return c;
    }

    std::set<int> withoutImage;
    std::map<int, std::vector<uint8_t>> dibs; // real packed bitmaps by command
    std::set<int> disabled;
    std::set<int> failCreate;
    std::map<int, uint32_t> commandFlags; // answered instead of the table's
    std::set<int> toolPressed;
    std::map<int, std::pair<int, int>> controls; // id -> kind, width
    std::vector<KtTestToolControl*> made;        // owned by the bars
    struct Posted {
        int id, code, where;
        uint32_t keys = 0;
    };
    std::vector<Posted> posted;
};

// The bar's window as a tool box drives it: docked into a dock bar of a given
// length, or floating.
class KtTestToolWindow : public KtBarWindow {
public:
    // A stand-in for the toolkit's window, only compared, never used.
    wxWindow* Handle() const override { return handle; }
    void SetText(const std::string&, bool) override {}
    bool IsShown() const override { return true; }
    bool HasDockBar() const override { return true; }
    bool IsFloating() const override { return floating; }
    int DockBarId() const override { return floating ? 0 : dockId; }
    PfRect WindowRect() const override { return rect; }
    bool DockBarOrigin(int, PfPoint& origin) const override
    {
        origin = {};
        return true;
    }
    void ShowBar(bool, bool) override {}
    void FloatAt(PfPoint screen) override
    {
        floating = true;
        floatedAt.push_back(screen);
    }
    void DockAt(int id, const PfRect& r) override
    {
        floating = false;
        dockId = id;
        rect = r;
    }
    void SetCloseBox(bool) override {}
    void RaiseFloating() override {}
    void FrameChanged() override {}
    void Invalidate() override { ++invalidated; }
    void CaptureMouse() override {}
    void ReleaseMouse() override {}
    void ShowOutline(const PfRect&) override {}
    void HideOutline() override {}
    void DestroyBarWindow() override {}
    int DockBarLength() const override { return dockLength; }

    wxWindow* handle = nullptr;
    bool floating = false;
    int dockId = kBarDockTop;
    int dockLength = 0;
    PfRect rect{ 0, 0, 200, 30 };
    int invalidated = 0;
    std::vector<PfPoint> floatedAt;
};
