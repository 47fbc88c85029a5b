#pragma once
// A bar that records the sets a command opens and makes its controls with
// the command's own factory, as the edit bar does, so that the command finds
// them by id: "begin <set>", "<id>" for each control, "end". open is what the
// set's start answers.
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtCtl.h"

class KtEditControlsBar : public KtControlBarFace {
public:
    using Factory = KtCtl* (*)(int id);
    explicit KtEditControlsBar(Factory factory) : m_factory(factory) {}

    bool BeginControlSet(int id) override
    {
        calls.push_back("begin " + std::to_string(id));
        controls.clear();
        return open;
    }
    bool AddControl(int id, unsigned, bool) override
    {
        calls.push_back(std::to_string(id));
        std::unique_ptr<KtCtl> control(m_factory(id));
        if (!control || !control->Init())
            return false;
        controls.push_back(std::move(control));
        return true;
    }
    bool EndControlSet() override
    {
        calls.push_back("end");
        return true;
    }
    KtCtl* FindData(int id) override { return Find(id); }
    KtCtl* FindTable(int id) override { return Find(id); }
    KtCtl* Find(int id)
    {
        for (auto& c : controls)
            if (c->GetControlID() == id)
                return c.get();
        return nullptr;
    }

    bool open = true;
    std::vector<std::string> calls;
    std::vector<std::unique_ptr<KtCtl>> controls;

private:
    Factory m_factory;
};
