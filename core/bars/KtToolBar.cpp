/*
 * Turns the bytes of a toolbox file into tool sets and back. The file is a title, a small header
 * with version and counts, and one flat run of fixed-size records; a record's position byte marks
 * where a new set begins. Parsing builds its result aside and hands it over at the end, so input
 * that is refused leaves the caller with an empty list.
 */
#include "core/bars/KtToolBar.h"

#include <algorithm>

#include "core/entities/KtCtlData.h"
#include "platform/PfByteOrder.h"
#include "platform/PfDib.h"

void KtCtlDeleter::operator()(KtCtl* control) const { delete control; }

const KtTool* KtToolSet::CurrentTool() const
{
    if (tools.empty())
        return nullptr;
    // An index out of range falls back to the first tool.
    const int i = (current >= 0 && current < Count()) ? current : 0;
    return &tools[static_cast<size_t>(i)];
}

bool KtToolboxParse(std::span<const uint8_t> bytes, std::vector<KtToolSet>& sets)
{
    sets.clear();
    if (bytes.size() < kToolboxHeaderSize)
        return false;
    const uint8_t* h = bytes.data() + kToolboxTitleSize;
    const auto version = static_cast<int16_t>(PfGetLe16(h));
    const auto setCount = static_cast<int16_t>(PfGetLe16(h + 2));
    const auto toolCount = static_cast<int16_t>(PfGetLe16(h + 4));
    if (version != kToolboxVersion || setCount < 0 || toolCount < 0)
        return false;
    // Every record is checked against the bytes there are before anything is
    // kept, so a count larger than the file allocates nothing.
    const size_t records = static_cast<size_t>(toolCount);
    // Dividing the bytes that remain avoids multiplying a count taken from the file. The size test
    // at the top keeps the subtraction from wrapping.
    if (records > (bytes.size() - kToolboxHeaderSize) / kToolboxRecordSize)
        return false;
    std::vector<KtToolSet> read;
    read.reserve(std::min<size_t>(static_cast<size_t>(setCount), records));
    for (size_t i = 0; i < records; ++i) {
        const uint8_t* r = bytes.data() + kToolboxHeaderSize + i * kToolboxRecordSize;
        const auto id = static_cast<int16_t>(PfGetLe16(r));
        const uint8_t position = r[3];
        const uint16_t flags = PfGetLe16(r + 4);
        // The first record opens a set whatever its position says. More sets than the header
        // announces are refused, while fewer are accepted.
        if (position == 0 || read.empty()) {
            if (read.size() >= static_cast<size_t>(setCount))
                return false;
            read.emplace_back();
        }
        KtToolSet& set = read.back();
        if (set.Count() >= kToolsPerSetInFile)
            return false;
        KtTool tool;
        tool.id = id;
        tool.flags = flags & ~kToolFromFile;
        if (flags & kToolKeepDefault)
            set.flags |= kSetKeepDefault;
        if (flags & kToolSeparator)
            set.flags |= kSetSeparator;
        // Count is taken before the tool is added, so it is this tool's own index: 2 for the
        // third. If several tools carry a flag, the last one wins.
        if (flags & (kToolKeepDefault | kToolShown))
            set.current = set.Count();
        set.tools.push_back(std::move(tool));
    }
    sets = std::move(read);
    return true;
}

std::vector<uint8_t> KtToolboxBytes(const std::vector<KtToolSet>& sets, const std::string& title)
{
    const size_t setCount = std::min<size_t>(sets.size(), kMaxToolSets);
    size_t toolCount = 0;
    for (size_t i = 0; i < setCount; ++i)
        toolCount += sets[i].tools.size();
    // The buffer starts as zeros and the title is cut one byte short of its field, so a zero
    // always ends it.
    std::vector<uint8_t> out(kToolboxHeaderSize + toolCount * kToolboxRecordSize, 0);
    std::copy_n(title.begin(), std::min(title.size(), kToolboxTitleSize - 1), out.begin());
    uint8_t* h = out.data() + kToolboxTitleSize;
    PfPutLe16(h, static_cast<uint16_t>(kToolboxVersion));
    PfPutLe16(h + 2, static_cast<uint16_t>(setCount));
    PfPutLe16(h + 4, static_cast<uint16_t>(toolCount));
    uint8_t* r = out.data() + kToolboxHeaderSize;
    for (size_t i = 0; i < setCount; ++i) {
        const KtToolSet& set = sets[i];
        for (size_t j = 0; j < set.tools.size(); ++j, r += kToolboxRecordSize) {
            const KtTool& tool = set.tools[j];
            // The first tool of each set is written as the shown one, whatever the set's current
            // index is. The set's separator is stored on that tool too, where parsing turns it
            // back into a flag of the set.
            uint32_t flags = j == 0 ? (tool.flags | kToolShown) : (tool.flags & ~kToolShown);
            flags &= 0xFF;
            if (j == 0 && (set.flags & kSetSeparator))
                flags |= kToolSeparator;
            PfPutLe16(r, static_cast<uint16_t>(tool.id));
            r[2] = static_cast<uint8_t>(i);
            r[3] = static_cast<uint8_t>(j);
            PfPutLe16(r + 4, static_cast<uint16_t>(flags));
        }
    }
    return out;
}
