#pragma once
// The base of the catalogue editor's panes: a child placed once at a fixed
// spot of its parent, then shown or hidden as the tree selection changes.
// The window layer draws a pane from what it holds here and follows its
// changes through the change callback.
#include <functional>
#include <string>

#include "platform/PfGdiTypes.h"

// What receives a pane's commands: the editor, or the pane a pane sits in.
class COECommandTarget {
public:
    virtual ~COECommandTarget() = default;
    virtual void OnCommand(int id) = 0;
};

class CSubPane : public COECommandTarget {
public:
    explicit CSubPane(int templateId, COECommandTarget* parent = nullptr);
    ~CSubPane() override;
    CSubPane(const CSubPane&) = delete;
    CSubPane& operator=(const CSubPane&) = delete;

    // Creates the pane as a child of parent at rect's left and top (its
    // right and bottom are not used: the pane keeps its own size), shown
    // when show is true.
    virtual bool CreateSubPane(COECommandTarget* parent, int templateId, PfRect rect, bool show);
    // Each pane's own form, on its own template.
    virtual bool CreateSubPane(COECommandTarget* parent, PfRect rect, bool show);
    // Work before the window exists too: then only the flag changes.
    virtual void Hide();
    virtual void Show();
    bool IsVisible() const { return m_visible; }

    // The default-button command (Enter) goes to the parent first, then the
    // pane handles it as any other command.
    void OnCommand(int id) override;

    bool IsCreated() const { return m_created; }
    int GetTemplateId() const { return m_templateId; }
    // Left and top in the parent's client pixels.
    PfPoint GetPlace() const { return m_place; }
    COECommandTarget* GetParent() const { return m_parent; }

    // What the pane shows while its own controls are a later work: the text
    // of the node it was given.
    const std::string& GetShownText() const { return m_shownText; }
    void SetShownText(const std::string& text);

    // Called after every change of what the pane shows.
    void SetOnChange(std::function<void()> changed) { m_changed = std::move(changed); }

protected:
    // A command the pane handles itself; the base handles none.
    virtual void HandleCommand(int /*id*/) {}
    void Changed() const
    {
        if (m_changed)
            m_changed();
    }

private:
    int m_templateId;
    COECommandTarget* m_parent;
    bool m_visible = false;
    bool m_created = false;
    PfPoint m_place;
    std::string m_shownText;
    std::function<void()> m_changed;
};
