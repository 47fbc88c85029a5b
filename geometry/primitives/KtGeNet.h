#pragma once
// A small graph of numbered nodes joined by valued links: in-degrees, a
// topological order, a loop search and a depth-first tree walk.
#include <cstdint>
#include <string>
#include <vector>

struct KtGeLink {
    uint32_t target = 0;
    int32_t value = 0;
    KtGeLink* next = nullptr;
};

struct KtGeNode {
    // The smallest 32-bit value marks a node without data.
    static constexpr int32_t kNoData = INT32_MIN;

    KtGeLink* links = nullptr;
    int32_t data = kNoData;
    std::string name;
};

class KtGeNet {
public:
    // Flag bit that keeps node names.
    static constexpr uint32_t kKeepNames = 0x4;

    // One step of the loop search path: a node and its next link to try.
    struct CADNS {
        uint32_t node = 0;
        const KtGeLink* next = nullptr;
    };

    // mode 0 undirected, 1 and 2 directed (see AddLink); any other mode
    // gives a network without nodes.
    KtGeNet(int32_t mode, uint32_t flags, uint32_t nodeCount);
    ~KtGeNet();
    KtGeNet(const KtGeNet&) = delete;
    KtGeNet& operator=(const KtGeNet&) = delete;

    uint32_t NodeCount() const { return static_cast<uint32_t>(m_nodes.size()); }
    uint32_t LinkCount() const { return m_linkCount; }
    int32_t Mode() const { return m_mode; }
    KtGeNode* GetNodePtr(uint32_t number);
    const KtGeNode* GetNodePtr(uint32_t number) const;

    bool AddNode(uint32_t number, const char* name, int32_t data);
    bool SetNodeData(uint32_t number, int32_t value);
    int32_t GetNodeData(uint32_t number) const;
    bool GetNodeName(uint32_t number, char* buffer, size_t size) const;

    // Mode 0 stores a->b and b->a, mode 1 b->a, mode 2 a->b.
    bool AddLink(uint32_t a, uint32_t b, int32_t value);
    bool DeleteLink(uint32_t a, uint32_t b);
    bool DeleteNode(uint32_t number);
    uint32_t GetLinkedCount(uint32_t number) const;
    bool GetLinkedNodes(uint32_t number, uint32_t* targets, uint32_t* count, uint32_t maximum) const;
    bool ResizeNodeArray(uint32_t newCount);
    // Writes at most maximum roots (nodes without incoming links) in number
    // order and returns how many there are.
    uint32_t GetRoots(uint32_t* numbers, uint32_t maximum) const;

    // Writes the nodes in a topological order (room for every node) and
    // returns how many were written; fewer than NodeCount means a loop.
    uint32_t TopologicSort(uint32_t* numbers, uint32_t count) const;
    // The first loop reached from the roots (node 0 when there are none):
    // the repeated node stands first and last.
    bool FindLoop(uint32_t* numbers, uint32_t* length) const;
    // Depth-first walk from start writing each node reached with its level
    // (start 0, its targets 2, then one more per step down); a node is
    // written once per path that reaches it. A link back to a node on the
    // current path is written but not followed, so a loop ends the walk's
    // branch. numbers and levels need room for every node written; when
    // maximum is given the walk stops writing at maximum entries.
    bool Tree(uint32_t start, uint32_t* levels, uint32_t* numbers, uint32_t* count,
              uint32_t maximum = UINT32_MAX) const;

private:
    bool RemoveFirstLink(uint32_t from, uint32_t to);
    void AppendLink(uint32_t from, uint32_t to, int32_t value);
    void FreeLinks(KtGeNode& node);
    std::vector<uint32_t> InDegrees() const;

    int32_t m_mode = 0;
    uint32_t m_flags = 0;
    uint32_t m_linkCount = 0;
    std::vector<KtGeNode> m_nodes;
};
