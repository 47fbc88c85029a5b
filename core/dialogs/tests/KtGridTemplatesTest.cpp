// The templates of "Sort Entries" (98) and "Report Print Options" (97), read
// from their XRC file by another XML reader: each dialog holds exactly its
// controls, each of its kind under its id and with its text, the group boxes
// around the controls they hold, and no two controls of a dialog overlap.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace {

struct Control {
    std::string kind;
    std::string label; // "" for lists and fields
};

// A rectangle in dialog units, with x and y at its top left corner.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    // Edges may coincide, so a box holds another of exactly its own size and place.
    bool Holds(const Box& b) const { return b.x >= x && b.y >= y && b.x + b.w <= x + w && b.y + b.h <= y + h; }
    // The comparisons are strict, so boxes that merely touch don't overlap: one from 0 to 10 and
    // one starting at 10 are clear of each other.
    bool Overlaps(const Box& b) const { return b.x < x + w && x < b.x + b.w && b.y < y + h && y < b.y + b.h; }
};

// "x,yd" in dialog units.
bool ParsePair(const char* text, int& a, int& b)
{
    // Counts the numbers read, so "10,20d" gives 2 and passes, while a null or empty text fails
    // and leaves a and b as they were.
    return text && std::sscanf(text, "%d,%dd", &a, &b) == 2;
}

// Controls and places always have the same ids as keys. Group boxes and static texts are kept
// apart by label, since neither takes part in the overlap check.
struct Template {
    std::map<int, Control> controls;
    std::map<int, Box> places;
    std::map<std::string, Box> groups; // by label
    std::map<std::string, Box> statics; // by label
};

Template Read(const pugi::xml_document& doc, const char* id)
{
    Template t;
    // An id that isn't in the file gives an empty node rather than an error. The loop then finds
    // nothing and the template stays empty, which the tests catch by its count or a missing group.
    const pugi::xml_node panel = doc.child("resource").find_child_by_attribute("object", "name", id);
    // Only direct children are looked at, so an object nested in another would not be listed.
    for (pugi::xml_node o : panel.children("object")) {
        Box b;
        ParsePair(o.child_value("pos"), b.x, b.y);
        ParsePair(o.child_value("size"), b.w, b.h);
        const std::string kind = o.attribute("class").value();
        const std::string label = o.child_value("label");
        // A group box surrounds its controls, so among the places it would count as overlapping
        // every one of them.
        if (kind == "wxStaticBox") {
            t.groups[label] = b;
            continue;
        }
        if (kind == "wxStaticText") {
            t.statics[label] = b;
            continue;
        }
        // The control's name is its number in the file; one that doesn't start with a number makes
        // stoi throw and the test fail. Two controls with the same id would share one entry, and
        // the total would come out short.
        const int control = std::stoi(o.attribute("name").value());
        t.controls[control] = {kind, label};
        t.places[control] = b;
    }
    return t;
}

class KtGridTemplates : public ::testing::Test {
protected:
    void SetUp() override
    {
        // RESOURCES is a string literal that joins with the path after it. A fatal failure in
        // SetUp keeps the test body from running on an empty document.
        ASSERT_TRUE(doc.load_file(RESOURCES "/kt2/grid-dialogs.xrc")) << RESOURCES;
    }
    pugi::xml_document doc;
};

TEST_F(KtGridTemplates, EachDialogHoldsItsControlsByIdKindAndText)
{
    const std::map<int, Control> sort = {
        {2876, {"wxChoice", ""}}, {2877, {"wxChoice", ""}}, {2878, {"wxChoice", ""}},
        {2879, {"wxChoice", ""}}, {2880, {"wxChoice", ""}}, {2881, {"wxChoice", ""}},
        {1, {"wxButton", "OK"}}, {2, {"wxButton", "Cancel"}}, {9, {"wxButton", "&Help"}},
    };
    const std::map<int, Control> print = {
        {2874, {"wxTextCtrl", ""}}, {2868, {"wxCheckBox", "Print &Column Headings"}},
        {2870, {"wxPanel", ""}}, {2871, {"wxCheckBox", "Pa&ge Number"}}, {2875, {"wxCheckBox", "&User Text"}},
        {2869, {"wxCheckBox", "&Date/Time"}}, {2872, {"wxChoice", ""}}, {2873, {"wxButton", "P&roperties"}},
        {2977, {"wxButton", "&Print"}}, {2, {"wxButton", "Cancel"}}, {9, {"wxButton", "&Help"}},
    };
    struct Case {
        const char* id;
        const std::map<int, Control>& controls;
        std::set<std::string> statics;
        std::set<std::string> groups;
    } cases[] = {
        {"98", sort, {"&Column:", "&Order:", "&Type:", "Co&lumn:", "O&rder:", "T&ype:"}, {"Primary Key", "Secondary Key"}},
        {"97", print, {"Report &Title:", "Co&lumns to Print:"}, {"Footer", "Printer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Template t = Read(doc, c.id);
        // Equal counts together with finding every wanted id below mean that there are no extra
        // controls either.
        ASSERT_EQ(t.controls.size(), c.controls.size());
        for (const auto& [id, want] : c.controls) {
            auto it = t.controls.find(id);
            ASSERT_NE(it, t.controls.end()) << id;
            EXPECT_EQ(it->second.kind, want.kind) << id;
            EXPECT_EQ(it->second.label, want.label) << id;
        }
        std::set<std::string> statics, groups;
        for (const auto& [label, box] : t.statics)
            statics.insert(label);
        for (const auto& [label, box] : t.groups)
            groups.insert(label);
        EXPECT_EQ(statics, c.statics);
        EXPECT_EQ(groups, c.groups);
        // No two controls share a place.
        for (auto a = t.places.begin(); a != t.places.end(); ++a)
            for (auto b = std::next(a); b != t.places.end(); ++b)
                EXPECT_FALSE(a->second.Overlaps(b->second)) << a->first << " and " << b->first;
    }
}

TEST_F(KtGridTemplates, GroupBoxesHoldTheirKeysFooterAndPrinter)
{
    struct Case {
        const char* dialog;
        const char* group;
        std::set<int> held;
    } cases[] = {
        {"98", "Primary Key", {2876, 2877, 2878}},
        {"98", "Secondary Key", {2879, 2880, 2881}},
        {"97", "Footer", {2871, 2875, 2869}},
        {"97", "Printer", {2872, 2873}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.group);
        const Template t = Read(doc, c.dialog);
        // Stops here if the group is missing, as at() below would throw.
        ASSERT_TRUE(t.groups.count(c.group));
        const Box& group = t.groups.at(c.group);
        // Goes through all the dialog's controls, not just the listed ones, so a stray control
        // inside the group fails as surely as a listed one outside it.
        for (const auto& [id, place] : t.places)
            EXPECT_EQ(group.Holds(place), c.held.count(id) == 1) << id;
    }
}

} // namespace
