#pragma once
// The tree control the catalogue editor works on, as the calls it makes:
// the window layer implements it over its tree control, and COETreeStore
// keeps the same tree in memory (the editor before its window exists, and
// the tests). Items are handles; 0 is no item.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CategoryNodeInfo;

using OETreeItem = uintptr_t;

class IOETree {
public:
    virtual ~IOETree() = default;
    // Where InsertItem puts the new item among its parent's children.
    static constexpr OETreeItem kFirst = ~OETreeItem(0);
    static constexpr OETreeItem kLast = ~OETreeItem(1);
    // The three images of the tree's image list.
    enum eImage : int { kClosedFolder = 0, kOpenFolder = 1, kObjectImage = 2 };

    // parent 0: a root item. after: kFirst, kLast or a child of parent.
    // askChildren: the tree asks whether the item has children and is told yes.
    virtual OETreeItem InsertItem(OETreeItem parent, OETreeItem after, const std::string& text, int image,
                                  bool askChildren) = 0;
    virtual void DeleteItem(OETreeItem item) = 0;
    // item 0: the first root item.
    virtual OETreeItem GetChildItem(OETreeItem item) const = 0;
    virtual OETreeItem GetNextSiblingItem(OETreeItem item) const = 0;
    virtual OETreeItem GetParentItem(OETreeItem item) const = 0;
    virtual std::string GetItemText(OETreeItem item) const = 0;
    virtual void SetItemText(OETreeItem item, const std::string& text) = 0;
    virtual int GetItemImage(OETreeItem item) const = 0;
    virtual void SetItemImage(OETreeItem item, int image) = 0;
    // The record is the tree's caller's (the editor owns it); the tree keeps the pointer.
    virtual CategoryNodeInfo* GetItemData(OETreeItem item) const = 0;
    virtual void SetItemData(OETreeItem item, CategoryNodeInfo* node) = 0;
    virtual void SetHasChildren(OETreeItem item) = 0;
    virtual bool HasChildrenMark(OETreeItem item) const = 0;
    // Shows the item's children; the editor fills them first.
    virtual void Expand(OETreeItem item) = 0;
    virtual bool IsExpanded(OETreeItem item) const = 0;
    virtual void SelectItem(OETreeItem item) = 0;
    virtual OETreeItem GetSelectedItem() const = 0;
    virtual void EnsureVisible(OETreeItem item) = 0;
};

class COETreeStore : public IOETree {
public:
    COETreeStore();
    ~COETreeStore() override;
    OETreeItem InsertItem(OETreeItem parent, OETreeItem after, const std::string& text, int image,
                          bool askChildren) override;
    void DeleteItem(OETreeItem item) override;
    OETreeItem GetChildItem(OETreeItem item) const override;
    OETreeItem GetNextSiblingItem(OETreeItem item) const override;
    OETreeItem GetParentItem(OETreeItem item) const override;
    std::string GetItemText(OETreeItem item) const override;
    void SetItemText(OETreeItem item, const std::string& text) override;
    int GetItemImage(OETreeItem item) const override;
    void SetItemImage(OETreeItem item, int image) override;
    CategoryNodeInfo* GetItemData(OETreeItem item) const override;
    void SetItemData(OETreeItem item, CategoryNodeInfo* node) override;
    void SetHasChildren(OETreeItem item) override;
    bool HasChildrenMark(OETreeItem item) const override;
    void Expand(OETreeItem item) override;
    bool IsExpanded(OETreeItem item) const override;
    void SelectItem(OETreeItem item) override;
    OETreeItem GetSelectedItem() const override;
    void EnsureVisible(OETreeItem item) override;
    OETreeItem LastVisible() const { return m_visible; }

private:
    struct Item;
    Item* At(OETreeItem item) const;
    std::vector<std::unique_ptr<Item>> m_items; // index + 1 is the handle
    std::vector<OETreeItem> m_roots;
    OETreeItem m_selected = 0;
    OETreeItem m_visible = 0;
};
