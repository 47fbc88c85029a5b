/*
 * Stores a graph as one singly linked list of outgoing links per node and runs its searches over
 * those lists. The net owns the links: they are created in AppendLink and freed through FreeLinks,
 * RemoveFirstLink or DeleteNode, each of which keeps m_linkCount in step. A node's number is its
 * index in m_nodes, and links refer to nodes by number, so they stay valid when the array moves.
 * The mode decides only how AddLink and DeleteLink store a pair; the searches follow links as
 * stored.
 */
#include "geometry/primitives/KtGeNet.h"

#include <algorithm>
#include <cstring>
#include <new>

KtGeNet::KtGeNet(int32_t mode, uint32_t flags, uint32_t nodeCount) : m_mode(mode), m_flags(flags)
{
    // With no nodes every number is out of range, so the node and link calls on such a net fail.
    if (mode < 0 || mode > 2)
        return;
    m_nodes.resize(nodeCount);
}

// KtGeNode does not free its links itself, so they must be released before the vector goes.
KtGeNet::~KtGeNet()
{
    for (KtGeNode& node : m_nodes)
        FreeLinks(node);
}

KtGeNode* KtGeNet::GetNodePtr(uint32_t number)
{
    return number < NodeCount() ? &m_nodes[number] : nullptr;
}

const KtGeNode* KtGeNet::GetNodePtr(uint32_t number) const
{
    return number < NodeCount() ? &m_nodes[number] : nullptr;
}

void KtGeNet::FreeLinks(KtGeNode& node)
{
    KtGeLink* link = node.links;
    while (link) {
        // The successor has to be read before the link is deleted.
        KtGeLink* next = link->next;
        delete link;
        --m_linkCount;
        link = next;
    }
    node.links = nullptr;
}

// Fills a slot that already exists; the array does not grow. The node's own links are dropped,
// while links from other nodes to it stay. The name is ignored unless kKeepNames is set, and a
// null name is stored as empty.
bool KtGeNet::AddNode(uint32_t number, const char* name, int32_t data)
{
    KtGeNode* node = GetNodePtr(number);
    if (!node)
        return false;
    node->data = data;
    if (m_flags & kKeepNames)
        node->name = name ? name : "";
    FreeLinks(*node);
    return true;
}

bool KtGeNet::SetNodeData(uint32_t number, int32_t value)
{
    KtGeNode* node = GetNodePtr(number);
    if (!node)
        return false;
    node->data = value;
    return true;
}

// An unknown number gives 0, which can also be a node's real value; a node that was never given
// data returns kNoData.
int32_t KtGeNet::GetNodeData(uint32_t number) const
{
    const KtGeNode* node = GetNodePtr(number);
    return node ? node->data : 0;
}

bool KtGeNet::GetNodeName(uint32_t number, char* buffer, size_t size) const
{
    const KtGeNode* node = GetNodePtr(number);
    const bool ok = node && (m_flags & kKeepNames);
    if (!buffer || size == 0)
        return false;
    // A usable buffer is terminated even on failure, so the caller can print it either way.
    if (!ok) {
        buffer[0] = '\0';
        return false;
    }
    // Longer names are cut without a failure: "north" in a buffer of 4 gives "nor" and true.
    const size_t n = std::min(node->name.size(), size - 1);
    std::memcpy(buffer, node->name.data(), n);
    buffer[n] = '\0';
    return true;
}

// Links go to the end of the list, which keeps them in the order added. The searches try them in
// that order, so their results depend on it. Callers must have checked that from is in range.
void KtGeNet::AppendLink(uint32_t from, uint32_t to, int32_t value)
{
    auto* link = new KtGeLink{to, value, nullptr};
    KtGeLink** tail = &m_nodes[from].links;
    while (*tail)
        tail = &(*tail)->next;
    *tail = link;
    ++m_linkCount;
}

// Duplicate links are not looked for and are stored again. In mode 0 one call raises LinkCount by
// 2, also when a equals b.
bool KtGeNet::AddLink(uint32_t a, uint32_t b, int32_t value)
{
    if (a >= NodeCount() || b >= NodeCount())
        return false;
    if (m_mode == 0) {
        AppendLink(a, b, value);
        AppendLink(b, a, value);
    } else if (m_mode == 1) {
        AppendLink(b, a, value);
    } else {
        AppendLink(a, b, value);
    }
    return true;
}

bool KtGeNet::RemoveFirstLink(uint32_t from, uint32_t to)
{
    // Walking the address of each pointer rather than the links lets the first link be taken out
    // like any other. Of several links to the same target the oldest goes.
    for (KtGeLink** at = &m_nodes[from].links; *at; at = &(*at)->next) {
        if ((*at)->target != to)
            continue;
        KtGeLink* gone = *at;
        *at = gone->next;
        delete gone;
        --m_linkCount;
        return true;
    }
    return false;
}

bool KtGeNet::DeleteLink(uint32_t a, uint32_t b)
{
    if (a >= NodeCount() || b >= NodeCount())
        return false;
    if (m_mode == 0) {
        // Both removals run before the results are combined, so a missing a->b does not keep b->a
        // from being removed.
        const bool ab = RemoveFirstLink(a, b);
        const bool ba = RemoveFirstLink(b, a);
        return ab && ba;
    }
    return m_mode == 1 ? RemoveFirstLink(b, a) : RemoveFirstLink(a, b);
}

// Removes the links from and to the node but keeps its slot, data and name, so the other nodes
// keep their numbers and NodeCount stays the same.
bool KtGeNet::DeleteNode(uint32_t number)
{
    if (number >= NodeCount())
        return false;
    FreeLinks(m_nodes[number]);
    for (KtGeNode& node : m_nodes) {
        KtGeLink** at = &node.links;
        while (*at) {
            // After a removal the pointer already holds the next link, so it is not advanced; this
            // way two matching links in a row are both caught.
            if ((*at)->target == number) {
                KtGeLink* gone = *at;
                *at = gone->next;
                delete gone;
                --m_linkCount;
            } else {
                at = &(*at)->next;
            }
        }
    }
    return true;
}

uint32_t KtGeNet::GetLinkedCount(uint32_t number) const
{
    const KtGeNode* node = GetNodePtr(number);
    uint32_t n = 0;
    for (const KtGeLink* link = node ? node->links : nullptr; link; link = link->next)
        ++n;
    return n;
}

// The count written is capped at maximum; GetLinkedCount gives the full number. Either output
// pointer may be null.
bool KtGeNet::GetLinkedNodes(uint32_t number, uint32_t* targets, uint32_t* count, uint32_t maximum) const
{
    const KtGeNode* node = GetNodePtr(number);
    if (!node)
        return false;
    uint32_t n = 0;
    for (const KtGeLink* link = node->links; link && n < maximum; link = link->next) {
        if (targets)
            targets[n] = link->target;
        ++n;
    }
    if (count)
        *count = n;
    return true;
}

bool KtGeNet::ResizeNodeArray(uint32_t newCount)
{
    if (newCount == NodeCount())
        return true;
    // Must come before the resize: it frees the links of the nodes about to go and removes links
    // that point to them, so no target is left beyond the new end. DeleteNode does not change
    // NodeCount, so the loop bound holds.
    for (uint32_t n = newCount; n < NodeCount(); ++n)
        DeleteNode(n);
    try {
        m_nodes.resize(newCount);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Parallel links count once each, which TopologicSort relies on when it takes one off per link
// followed.
std::vector<uint32_t> KtGeNet::InDegrees() const
{
    std::vector<uint32_t> degree(NodeCount(), 0);
    for (const KtGeNode& node : m_nodes)
        for (const KtGeLink* link = node.links; link; link = link->next)
            if (link->target < degree.size())
                ++degree[link->target];
    return degree;
}

uint32_t KtGeNet::GetRoots(uint32_t* numbers, uint32_t maximum) const
{
    const std::vector<uint32_t> degree = InDegrees();
    uint32_t total = 0;
    for (uint32_t n = 0; n < degree.size(); ++n) {
        if (degree[n] != 0)
            continue;
        if (numbers && total < maximum)
            numbers[total] = n;
        // Counts on past maximum, so a call with a null array gives the size needed for a second
        // call, as FindLoop does.
        ++total;
    }
    return total;
}

uint32_t KtGeNet::TopologicSort(uint32_t* numbers, uint32_t /*count*/) const
{
    // A node is written once all links into it have been used up. Links 0->1, 0->2, 1->3 and 2->3
    // give the degrees 0, 1, 1, 2 and the order 0, 2, 1, 3, since the stack takes the node pushed
    // last first. Nodes on a loop never reach 0 and stay out.
    std::vector<uint32_t> degree = InDegrees();
    std::vector<uint32_t> stack;
    for (uint32_t n = 0; n < degree.size(); ++n)
        if (degree[n] == 0)
            stack.push_back(n);
    uint32_t written = 0;
    while (!stack.empty()) {
        const uint32_t n = stack.back();
        stack.pop_back();
        if (numbers)
            numbers[written] = n;
        ++written;
        for (const KtGeLink* link = m_nodes[n].links; link; link = link->next) {
            if (link->target >= degree.size())
                continue;
            if (--degree[link->target] == 0)
                stack.push_back(link->target);
        }
    }
    return written;
}

// Follows links depth first with an explicit path instead of recursion, and stops at the first
// link that leads back into the path. The numbers array can need NodeCount + 1 entries, as a loop
// through every node repeats its first one.
bool KtGeNet::FindLoop(uint32_t* numbers, uint32_t* length) const
{
    const uint32_t count = NodeCount();
    if (count == 0)
        return false;
    std::vector<uint32_t> starts(GetRoots(nullptr, 0));
    GetRoots(starts.data(), static_cast<uint32_t>(starts.size()));
    if (starts.empty())
        starts.push_back(0);

    // A node whose every link was tried without closing a loop cannot lead
    // to one, so later paths pass it over; the first loop found stays the
    // one the plain search finds first, without searching a node twice.
    std::vector<uint8_t> done(count, 0);
    std::vector<uint32_t> onPath(count, UINT32_MAX); // position on the path
    std::vector<CADNS> path;
    path.reserve(count + 1);
    for (const uint32_t start : starts) {
        if (done[start])
            continue;
        path.clear();
        path.push_back({start, m_nodes[start].links});
        onPath[start] = 0;
        while (!path.empty()) {
            CADNS& top = path.back();
            if (!top.next) {
                done[top.node] = 1;
                onPath[top.node] = UINT32_MAX;
                path.pop_back();
                continue;
            }
            const uint32_t target = top.next->target;
            // Advanced before the push below, so the search resumes at the following link when it
            // returns to this node, and top is not used once the push may have moved it.
            top.next = top.next->next;
            if (target >= count || done[target])
                continue;
            if (onPath[target] != UINT32_MAX) {
                const uint32_t from = onPath[target];
                // For links 0->1, 1->2 and 2->1 the path is 0, 1, 2 when target 1 turns up at
                // position 1: n is 3 - 1 + 1 = 3 and the result 1, 2, 1. A node linked to itself
                // gives n = 2.
                const uint32_t n = static_cast<uint32_t>(path.size()) - from + 1;
                if (numbers) {
                    for (uint32_t i = from; i < path.size(); ++i)
                        numbers[i - from] = path[i].node;
                    numbers[n - 1] = target;
                }
                if (length)
                    *length = n;
                return true;
            }
            onPath[target] = static_cast<uint32_t>(path.size());
            path.push_back({target, m_nodes[target].links});
        }
    }
    return false;
}

bool KtGeNet::Tree(uint32_t start, uint32_t* levels, uint32_t* numbers, uint32_t* count,
                   uint32_t maximum) const
{
    if (count)
        *count = 0;
    // Count is already 0 at this point, so a refused call leaves a defined value. A maximum of 0
    // is refused because the start node is written without a further check.
    if (m_mode == 0 || start >= NodeCount() || maximum == 0)
        return false;
    uint32_t written = 0;
    auto write = [&](uint32_t node, uint32_t level) {
        if (levels)
            levels[written] = level;
        if (numbers)
            numbers[written] = node;
        ++written;
    };
    write(start, 0);
    std::vector<uint8_t> onPath(NodeCount(), 0);
    std::vector<CADNS> stack;
    stack.push_back({start, m_nodes[start].links});
    onPath[start] = 1;
    while (!stack.empty() && written < maximum) {
        CADNS& top = stack.back();
        if (!top.next) {
            // Leaving the path makes the node available again. With links 0->1, 0->2, 1->3 and
            // 2->3, node 3 is written twice: nodes 0, 1, 3, 2, 3 with levels 0, 2, 3, 2, 3. The
            // output can thus be much longer than NodeCount.
            onPath[top.node] = 0;
            stack.pop_back();
            continue;
        }
        const uint32_t target = top.next->target;
        top.next = top.next->next;
        if (target >= NodeCount())
            continue;
        // The stack holds the path down to the current node, so its size is 1 for targets of the
        // start, which gives level 2.
        write(target, static_cast<uint32_t>(stack.size()) + 1);
        if (onPath[target])
            continue; // a link back into the path: written, not followed
        onPath[target] = 1;
        stack.push_back({target, m_nodes[target].links});
    }
    if (count)
        *count = written;
    return true;
}
