#pragma once
// Flat lists whose entries carry a nesting level, and the hierarchies built
// from them, free of any window: the plan of a popup menu (which entry heads
// a submenu, which is a separator), and a tree of named nodes built from such
// a list or from slash-separated paths, with the path of a node.
#include <memory>
#include <string>
#include <vector>

class CHvUIMenuItem {
public:
    using Proc = void (*)();

    CHvUIMenuItem() = default;
    CHvUIMenuItem(std::string name, int level, Proc proc, long param)
        : m_name(std::move(name)), m_level(level), m_proc(proc), m_param(param)
    {
    }

    int Id() const { return m_id; }
    void setId(int id) { m_id = id; }
    const std::string& Name() const { return m_name; }
    int Level() const { return m_level; }
    void setLevel(int level) { m_level = level; }
    // Carried for the owner; never called here.
    Proc GetProc() const { return m_proc; }
    long Param() const { return m_param; }

private:
    int m_id = 0;
    std::string m_name;
    int m_level = 0;
    Proc m_proc = nullptr;
    long m_param = 0;
};

// One row of a popup menu's plan, in list order.
struct HvMenuPlanRow {
    enum class Kind { kItem, kSeparator, kSubmenu };
    Kind kind = Kind::kItem;
    int item = 0;  // index into the list
    int level = 0; // 0 to 255; the submenu a row goes into is that of its level
};

// Levels run from 0 to 255: a level below 0 is placed at 0 and one above
// 255 at 255; an entry heads a submenu when the next entry is deeper and its
// own level is at most 254.
std::vector<HvMenuPlanRow> HvMenuPlan(const std::vector<CHvUIMenuItem>& items);
// The first entry whose id is chosen; null for 0 (no choice) or an unknown id.
const CHvUIMenuItem* HvMenuChoice(const std::vector<CHvUIMenuItem>& items, int chosen);

// "/" splits a path into the text before the first separator and the rest;
// without one the head is the whole path and the tail empty.
void HvSplitPath(const std::string& path, std::string& head, std::string& tail);

// A tree of named nodes with a long of the owner's each, in the order made.
class CHvPathTree {
public:
    struct Node {
        std::string name;
        long data = 0;
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
    };

    // Adds the missing part of path below start (the roots when null); the
    // last node made, or null when the whole path existed.
    Node* addItem(Node* start, const std::string& path);
    // Appends a node at the end of parent's children (a root when null).
    Node* append(Node* parent, const std::string& name, long data);
    // The node of path below start, or null.
    Node* find(Node* start, const std::string& path) const;
    // Deletes the node with everything below it.
    void remove(Node* node);
    void clear() { m_roots.clear(); }

    // Builds from paths: one node per new path, its value stored (0 without
    // values, or where the values run out); a path that exists takes none.
    // The nodes made, in order.
    std::vector<Node*> buildFromPaths(const std::vector<std::string>& paths, const std::vector<long>* values);
    // Builds from a list whose levels start at 1, one node per entry with its
    // index in the list as data: a level-1 entry is a root, a level-2 entry a
    // child of the last level-1 entry before it. The nodes made, in order.
    std::vector<Node*> buildFromItems(const std::vector<CHvUIMenuItem>& items);

    const std::vector<std::unique_ptr<Node>>& Roots() const { return m_roots; }
    // The names from the root down to node joined by "/".
    static std::string Path(const Node* node);

private:
    std::vector<std::unique_ptr<Node>>& siblings(Node* parent) { return parent ? parent->children : m_roots; }
    // The first of a level's nodes named name, or null.
    static Node* MatchSibling(const std::vector<std::unique_ptr<Node>>& level, const std::string& name);
    // The deepest node of path that exists, and the missing rest.
    Node* findDeepest(Node* start, const std::string& path, Node*& deepest, std::string& head,
                      std::string& tail) const;

    std::vector<std::unique_ptr<Node>> m_roots;
};
