/*
 * Decides how a catalogue object is placed and what its information tip says. The drawing method
 * comes from a constant table matched by page and category text, with a caller-supplied reader for
 * the user's preference. For the tip, one function gathers the fields from the catalogue and
 * another turns them into text, so the text can be built without a database. Assembly positions
 * are plain arithmetic on 64-bit sums, cut back to int at the end. Nothing here keeps state
 * between calls.
 */
#include "photo/catalogue/ContentPlacing.h"

#include <algorithm>
#include <cstdint>

#include "photo/catalogue/CCatalogueReads.h"
#include "photo/catalogue/CDbLandscape_ex.h"
#include "photo/catalogue/CHvDatabase_ex.h"
#include "photo/catalogue/CatalogueColumns.h"
#include "photo/document/CObjectData.h"

namespace pictavo {

namespace {

// One preference and the drawing methods its values select; the fifth method catches values
// outside 0 to 3.
struct QuickDesignRow {
    int page;
    const char* category; // contained in the bar's category text
    const char* preference;
    int methods[5]; // for the values 0, 1, 2, 3 and any other
};

// Searched from the top, and the first row that fits wins, so a text holding both "Grass" and
// "Mulch" reads the grass preference.
constexpr QuickDesignRow kQuickDesignRows[] = {
    {kQuickDesignGroundcoverPage, "Grass", "DefaultWizardToolGrass", {1003, 1103, 1004, 1104, 1003}},
    {kQuickDesignGroundcoverPage, "Mulch", "DefaultWizardToolMulch", {1003, 1103, 1004, 1104, 1004}},
    {kQuickDesignPaverPage, "Paver Patterns", "DefaultWizardToolPaver", {1003, 1103, 1004, 1104, 1103}},
    {kQuickDesignPaverPage, "Wall Patterns", "DefaultWizardToolWall", {2020, 2022, 2021, 2020, 2020}},
    {kQuickDesignPaverPage, "Edging Patterns", "DefaultWizardToolEdging", {2020, 2022, 2021, 2021, 2021}},
};

std::int32_t Saturate(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

int QuickDesignMethod(int page, const std::string& toolName,
                      const std::function<int(const std::string&)>& readPreference, bool& matched)
{
    matched = false;
    for (const QuickDesignRow& row : kQuickDesignRows) {
        if (row.page != page || toolName.find(row.category) == std::string::npos)
            continue;
        matched = true;
        // Without a reader the value counts as 0, which picks the row's first method rather than
        // its fallback.
        const int value = readPreference ? readPreference(row.preference) : 0;
        // A mulch preference of 2 gives 1004 and one of 1 gives 1103; 7 or -1 goes to index 4,
        // again 1004.
        return row.methods[value >= 0 && value <= 3 ? value : 4];
    }
    return 0;
}

std::string InfoTipText(const CInfoTipFields& f, const std::string& commonLabel)
{
    constexpr const char* kEnd = "\r\n";
    std::string text;
    text += commonLabel + ": " + f.common + kEnd;
    text += "Botanical: " + f.botanical + kEnd;
    text += "Spanish: " + f.spanish + kEnd;
    text += "Climate Zone(s): " + f.climateZones + kEnd;
    text += "Default Size: " + f.defaultSize + kEnd;
    text += "Price: " + f.price + kEnd;
    if (!f.contributor.empty())
        text += f.contributor + kEnd;
    if (!f.website.empty())
        text += f.website + kEnd;
    text += "Object ID: " + std::to_string(f.objectId) + kEnd;
    // Any index outside 1 to 6, such as the default 0, leaves the line out.
    if (f.pictureIndex >= 1 && f.pictureIndex <= 6)
        text += "PictureIndex: " + std::to_string(f.pictureIndex) + kEnd;
    return text;
}

CInfoTipFields ReadInfoTipFields(CCatalogueReads& reads, int objectId, int pictureIndex)
{
    CInfoTipFields f;
    f.objectId = objectId;
    f.pictureIndex = pictureIndex;
    CObjectData record;
    reads.GetObjectData(objectId, record, 1);
    f.common = record.CommonName;
    f.botanical = record.BotanicalName;
    f.spanish = record.SpanishName;
    f.climateZones = reads.GetObjectField(objectId, kObjClimateZones);
    PfArray<std::string> sizes;
    // Has to run before the price lookup, which takes the default size; the list of sizes itself
    // is not used.
    reads.GetPlantSizes(objectId, sizes, f.defaultSize);
    if (CDbLandscape_ex* db = reads.Catalogue(); db && db->IsDBOpen()) {
        const int priceId = db->PriceID(objectId, f.defaultSize);
        CHvOpenTable t(*db, FormatQuery("Select ListPrice from Prices where PriceID = %d", {priceId}));
        if (t.IsOpen() && t.Rows() == 1)
            f.price = t.Text(0, 0);
    }
    f.contributor = reads.GetObjectField(objectId, kObjImageContributor);
    f.website = reads.GetObjectField(objectId, kObjContributorWebSite);
    return f;
}

std::vector<tagPOINT> AssemblyMemberPositions(const std::vector<tagPOINT>& offsets, tagPOINT base, tagSIZE view)
{
    std::vector<tagPOINT> positions;
    positions.reserve(offsets.size());
    if (offsets.empty())
        return positions;
    // Only the first member decides for all: a first offset of (0, 5) keeps every member on its
    // own offset.
    const bool spread = offsets.front().x != 0 && offsets.front().y != 0;
    const std::int64_t n = static_cast<std::int64_t>(offsets.size());
    for (std::int64_t i = 0; i < n; ++i) {
        const tagPOINT& o = offsets[static_cast<size_t>(i)];
        // With three members and a view 800 wide, the members stand 200, 400 and 600 right of the
        // base. Dividing by n + 1 leaves a gap at both edges, and multiplying before dividing
        // keeps the rounding from adding up.
        if (spread)
            positions.push_back(tagPOINT{Saturate(base.x + (i + 1) * std::int64_t{view.cx} / (n + 1)),
                                         Saturate(base.y + std::int64_t{view.cy} / 4)});
        else
            positions.push_back(tagPOINT{Saturate(std::int64_t{base.x} + o.x), Saturate(std::int64_t{base.y} + o.y)});
    }
    return positions;
}

} // namespace pictavo
