#pragma once
// The life cycle of the pages of a tab control, free of any window: which
// page is initialised, activated and deactivated when, which page validates
// before a tab change and before OK, and which pages hear the commands. The
// tab control window turns its events into these calls.
#include <string>
#include <vector>

#include "platform/PfGdiTypes.h"

class PfWindow;

// The calls a page receives, in this order of slots; all do nothing by
// default and a page validates.
class CHvTabPageCalls {
public:
    virtual ~CHvTabPageCalls() = default;
    virtual void onInit(PfPoint /*tabSize*/) {}
    virtual void onExit() {}
    virtual void onSize(PfPoint /*tabSize*/) {}
    virtual void onActivate(bool /*shown*/) {}
    // False refuses: message (when not empty) is shown and focus (when set)
    // takes the keyboard.
    virtual bool onValidate(PfWindow** /*focus*/, std::string* /*message*/) { return true; }
    virtual void onUpdateUI() {}
    virtual void onCommand(int /*id*/, int /*code*/) {}
};

class CHvTabPages {
public:
    // What a refused validation asks the window to do.
    struct Refusal {
        int page = -1;
        PfWindow* focus = nullptr;
        std::string message;
    };

    // Appends a page (borrowed); its index.
    int add(CHvTabPageCalls* page);
    int Count() const { return static_cast<int>(m_pages.size()); }
    CHvTabPageCalls* Page(int index) const;
    bool Created(int index) const;
    int LastChosen() const { return m_last; }

    // The tab at index shown: first time it initialises, then it activates.
    // False for an index outside the pages.
    bool show(int index, PfPoint tabSize);
    // The selected page asked before another tab is chosen (only with
    // validation asked for); false with the refusal when it refuses.
    bool changing(int selected, bool validate, Refusal& refusal) const;
    // Another tab was chosen: the last one deactivates, the new one shows.
    void changed(int selected, PfPoint tabSize);
    // OK: the initialised pages validate in tab order, stopping at the
    // first refusal; true when all agree.
    bool validateForOk(Refusal& refusal) const;
    // A refused OK: the selected page deactivates and the failing one shows.
    void showRefusal(int selected, const Refusal& refusal, PfPoint tabSize);
    // Every command reaches every initialised page.
    void command(int id, int code) const;
    void size(PfPoint tabSize) const;
    void updateUI() const;
    // The tab goes: every initialised page exits, once.
    void exit();

private:
    std::vector<CHvTabPageCalls*> m_pages;
    std::vector<bool> m_created;
    int m_last = 0;
};

// The first control id from 100 upward that used does not hold.
int HvFirstFreeControlId(const std::vector<int>& used);
