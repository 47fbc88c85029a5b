/*
 * Turns plant records into call-out groups and composes the texts for plants and areas.
 * LvGroupSymbolCallouts takes the mean centre of each name, gives every measurable plant a reserve
 * box from CalloutReserveBox, and lets a free plant gather others of its name whose boxes touch.
 * It writes the cluster numbers into the caller's records and returns one group per number that
 * has an extent. The text functions depend on their arguments alone, while LvCallouts hands out
 * the one shared options object.
 */
#include "planner/app/LvCallouts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "geometry/ge/AcGeTol.h"

LvCalloutOptions& LvCallouts()
{
    static LvCalloutOptions options;
    return options;
}

// Plants without an extent are left out of the mean, and the origin is the answer when none is
// left. LvGroupSymbolCallouts works out the same mean for all names in one pass, so a change to
// the rule belongs in both.
KtGePoint3d NameCentre(const std::vector<LvCalloutSymbol>& plants, int j)
{
    double x = 0, y = 0;
    int n = 0;
    for (const LvCalloutSymbol& p : plants)
        if (p.hasExtent && p.symbolName == plants[size_t(j)].symbolName) {
            const KtGePoint3d c = p.extent.Center();
            x += c.x;
            y += c.y;
            ++n;
        }
    return n ? KtGePoint3d(x / n, y / n, 0) : KtGePoint3d(0, 0, 0);
}

// A plant from (0,0) to (40,40) with a 60 by 10 label and centre (100,20) gets m = 20 and the box
// (0,-8) to (100,48): 60 to the right for the label, 0.4 * 20 above and below.
KtGeBox3d CalloutReserveBox(const LvCalloutSymbol& plant, const KtGePoint3d& c, const LvCalloutOptions& options)
{
    double left = plant.extent.Min().x, bottom = plant.extent.Min().y;
    double right = plant.extent.Max().x, top = plant.extent.Max().y;
    const double h = (right - left) / 2;
    double extra = 0;
    if (options.includeName) {
        if (top - bottom < plant.textHeight)
            top += plant.textHeight - (top - bottom);
        extra = plant.textWidth;
    }
    if (options.includeImage) {
        const double room = options.largeImage ? kLvCalloutLargeImage : kLvCalloutSmallImage;
        extra = std::max(extra, room);
        // The picture's room comes off before bottom is compared with c.y, so it can decide which
        // margin is used below.
        bottom -= room;
    }
    right += extra;
    const double m = std::min(h, 30.0);
    // The sides facing the centre get the wider margin, so that plants of a name reach towards
    // each other.
    if (left > c.x)
        left -= m / 2;
    bottom -= bottom > c.y ? m : 0.4 * m;
    top += top < c.y ? m : 0.4 * m;
    return KtGeBox3d(left, bottom, 0, right, top, 0);
}

namespace {

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

KtGeBox3d Union(const KtGeBox3d& a, const KtGeBox3d& b)
{
    return KtGeBox3d(std::min(a.Min().x, b.Min().x), std::min(a.Min().y, b.Min().y), 0,
        std::max(a.Max().x, b.Max().x), std::max(a.Max().y, b.Max().y), 0);
}

} // namespace

// An empty size on either side counts as a match.
bool SizesDiffer(bool includeSize, const std::string& size, const std::string& k)
{
    if (!includeSize || size.empty() || k.empty())
        return false;
    return !EqualNoCase(size, k);
}

std::vector<LvCalloutGroup> LvGroupSymbolCallouts(std::vector<LvCalloutSymbol>& plants, const LvCalloutOptions& options)
{
    // New numbers start above the highest one already given, so with clusters 0 and 2 present the
    // first new group is 3.
    int next = -1;
    for (const LvCalloutSymbol& p : plants)
        next = std::max(next, p.cluster);

    // The centre of a name, and the box each plant reserves around it, are
    // the same for every group of the name: worked out once.
    std::unordered_map<std::string, KtGePoint3d> centres;
    {
        std::unordered_map<std::string, std::pair<KtGePoint3d, int>> sums;
        for (const LvCalloutSymbol& p : plants)
            if (p.hasExtent) {
                auto& s = sums[p.symbolName];
                const KtGePoint3d c = p.extent.Center();
                s.first.x += c.x;
                s.first.y += c.y;
                ++s.second;
            }
        for (const auto& [name, s] : sums)
            centres[name] = KtGePoint3d(s.first.x / s.second, s.first.y / s.second, 0);
    }
    std::vector<KtGeBox3d> boxes(plants.size());
    for (size_t i = 0; i < plants.size(); ++i)
        if (plants[i].hasExtent)
            boxes[i] = CalloutReserveBox(plants[i], centres[plants[i].symbolName], options);

    // The free plants of each name, in drawing order.
    std::unordered_map<std::string, std::vector<size_t>> free;
    for (size_t i = 0; i < plants.size(); ++i)
        if (plants[i].cluster == -1)
            free[plants[i].symbolName].push_back(i);

    const AcGeTol& tol = AcGeContext::gTol;
    for (size_t j = 0; j < plants.size(); ++j) {
        if (plants[j].cluster != -1)
            continue;
        plants[j].cluster = ++next;
        // The plant keeps its new number, but its group stays at count 0 and is dropped at the
        // end.
        if (!plants[j].hasExtent)
            continue;
        KtGeBox3d box = boxes[j];
        const std::string& size = plants[j].size;
        // The group is every later free plant of the name whose box reaches
        // the grown box; a box only grows, so taking whichever touches in
        // turn until none is left gives the same group as scanning again
        // from the start after each one.
        std::vector<size_t>& candidates = free[plants[j].symbolName];
        // Dropping indexes up to j for good is right because j only rises.
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                             [&](size_t k) { return k <= j || plants[k].cluster != -1 || !plants[k].hasExtent; }),
            candidates.end());
        // One pass is not enough: a box over 0..10 misses 18..28, then takes 9..19 and now reaches
        // the first one on the next pass.
        bool grew = true;
        while (grew) {
            grew = false;
            size_t kept = 0;
            for (size_t k : candidates) {
                if (!SizesDiffer(options.includeSize, size, plants[k].size) && box.Is2DOverlap(boxes[k], tol)) {
                    plants[k].cluster = next;
                    box = Union(box, boxes[k]);
                    grew = true;
                } else {
                    candidates[kept++] = k;
                }
            }
            candidates.resize(kept);
        }
    }

    // Cluster numbers index this vector, so it needs next + 1 places; with no plants that is zero.
    std::vector<LvCalloutGroup> groups(size_t(next + 1));
    for (size_t i = 0; i < plants.size(); ++i) {
        LvCalloutGroup& g = groups[size_t(plants[i].cluster)];
        if (g.first == -1)
            g.first = int(i);
        if (!plants[i].hasExtent)
            continue;
        // The first extent is copied, as a union with the default box could stretch the group.
        g.extent = g.count ? Union(g.extent, plants[i].extent) : plants[i].extent;
        ++g.count;
    }
    // After this a group's position need no longer equal its cluster number.
    groups.erase(std::remove_if(groups.begin(), groups.end(), [](const LvCalloutGroup& g) { return g.count == 0; }),
        groups.end());
    return groups;
}

// Count 3, label "Rose" and size "5 gal" give "3 - Rose - 5 gal".
std::string LvCalloutText(int count, const std::string& label, const std::string& size, const LvCalloutOptions& options)
{
    std::string text;
    if (!options.includeName)
        return text;
    if (count > 1)
        text = std::to_string(count) + " - ";
    text += label;
    if (options.includeSize && !size.empty())
        text += " - " + size;
    return text;
}

std::string LvPolyCalloutText(const std::string& polyType, bool hasObject, const std::string& objectName,
    const std::string& values, const LvCalloutOptions& options)
{
    if (polyType.empty() && !hasObject)
        return {};
    std::string text = polyType;
    if (hasObject)
        text += " " + objectName;
    // The group type option matters only when values are shown; without values the type and name
    // are returned whatever it says.
    if (options.includeValues)
        text = options.includeGroupType ? text + "\n" + values : values;
    return text;
}

bool LvCalloutHeightValid(double height)
{
    return std::isfinite(height) && height > 0;
}
