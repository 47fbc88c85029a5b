// The name forms of a catalogue object, from a table of names.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "planner/app/LvObjectNames.h"

namespace {

// Object 1 has all three names, 2 no botanical name, 3 only a botanical
// and a Spanish one, 4 none.
std::string Names(int id, int kind)
{
    // Keyed by object and kind: 0 is the common name, 1 the botanical, 2 the Spanish. A pair that
    // is not here gives an empty string, which is how the forms learn that a name is missing.
    static const std::map<std::pair<int, int>, std::string> names = {
        { { 1, 0 }, "Red Maple" }, { { 1, 1 }, "Acer rubrum" }, { { 1, 2 }, "Arce rojo" },
        { { 2, 0 }, "Boxwood" },
        { { 3, 1 }, "Salvia nemorosa" }, { { 3, 2 }, "Salvia" },
    };
    const auto it = names.find({ id, kind });
    return it != names.end() ? it->second : std::string();
}

TEST(LvObjectNames, TheFormsOfAnObjectInTheirOrder)
{
    struct Row {
        int id;
        std::vector<std::string> forms;
    };
    // A missing botanical name falls back on the common one, as object 2 shows, but a missing
    // common name does not: object 3 loses its empty first form and keeps the combined ones with
    // an empty part. Without a Spanish name the last two forms drop out.
    const Row rows[] = {
        { 1, { "Red Maple", "Acer rubrum", "Red Maple (Acer rubrum)", "Acer rubrum (Red Maple)", "Arce rojo",
                 "Arce rojo (Red Maple)" } },
        { 2, { "Boxwood", "Boxwood", "Boxwood (Boxwood)", "Boxwood (Boxwood)" } },
        { 3, { "Salvia nemorosa", " (Salvia nemorosa)", "Salvia nemorosa ()", "Salvia", "Salvia ()" } },
        { 4, {} },
        { -1, {} },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        // The old entry must be gone afterwards, even for an object without any forms.
        std::vector<std::string> list = { "left from before" };
        EXPECT_EQ(LvObjectNameForms(Names, r.id, list), int(r.forms.size()));
        EXPECT_EQ(list, r.forms);
    }
}

TEST(LvObjectNames, OneFormByNumber)
{
    // For an object with all its names the number is the place in the list above; any number
    // outside 0 to 5 gives the caller's fallback text.
    const char* expected[] = { "Red Maple", "Acer rubrum", "Red Maple (Acer rubrum)", "Acer rubrum (Red Maple)",
        "Arce rojo", "Arce rojo (Red Maple)" };
    for (int form = 0; form < 6; ++form)
        EXPECT_EQ(LvObjectNameForm(Names, 1, form, "Undefined"), expected[form]) << form;
    for (int form : { -1, 6, 99 })
        EXPECT_EQ(LvObjectNameForm(Names, 1, form, "Undefined"), "Undefined") << form;
}

} // namespace
