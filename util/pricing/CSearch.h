#pragma once
// The catalogue search ("Search", dialog 8203): criteria on names, categories,
// height, sunlight, flower season, flower colour and climate zones become one
// statement on Objects; the rows it gives are refined by exact zone numbers
// and a height range, and the found objects go back to the caller's holders.
// The criteria are kept in the shared settings between uses. The window is
// shown by the installed pricing views and calls the handlers below; the
// logic has no toolkit.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/hv/HvArray.h"
#include "platform/PfWindow.h"
#include "util/sql/CSql.h"

class CSearch {
public:
    enum : int { IDD = 8203, IDOK = 1, IDCANCEL = 2 };
    // The search category every caller passes.
    enum kSearchCategory : int { kSearchObjects = 4 };
    enum eControl : int {
        kIdcName = 7349,
        kIdcContains = 7376,
        kIdcBeginsWith = 7374,
        kIdcEndsWith = 7375,
        kIdcMatchExact = 7373,
        kIdcAllSizes = 7405,
        kIdcHeightFrom = 7406,
        kIdcHeightTo = 7407,
        kIdcAllCategories = 7372,
        kIdcAllPlants = 7377,
        kIdcCategories = 7144,
        kIdcSunAll = 7379,
        kIdcFullSun = 7378,
        kIdcLiteShade = 7380,
        kIdcMostlyShade = 7381,
        kIdcFullShade = 7382,
        kIdcColorAll = 7383,
        kIdcRed = 7384,
        kIdcOrange = 7385,
        kIdcMixed = 7386,
        kIdcWhite = 7387,
        kIdcPink = 7388,
        kIdcBlue = 7389,
        kIdcYellow = 7390,
        kIdcLavender = 7391,
        kIdcPurple = 7392,
        kIdcSeasonAll = 7393,
        kIdcEarlySpring = 7394,
        kIdcSpring = 7395,
        kIdcLateSpring = 7396,
        kIdcEarlySummer = 7397,
        kIdcSummer = 7398,
        kIdcLateSummer = 7399,
        kIdcEarlyFall = 7400,
        kIdcFall = 7401,
        kIdcLateFall = 7403,
        kIdcZoneAll = 7404,
        kIdcCurrentSettings = 7419,
        kIdcZone1 = 7353, // zones 1 to 10 are 7353 to 7362
        kIdcSelectAll = 7364,
        kIdcClearAll = 7365,
    };
    // Name comparisons as the settings keep them.
    enum eComparison : int { kContains = 0, kBeginsWith = 1, kEndsWith = 2, kMatchExact = 3 };
    // The typed name is read up to this many characters.
    static constexpr size_t kNameLimit = 1024;
    // Subcategories collected for the checked categories, at most.
    static constexpr size_t kSubcategoryLimit = 1000;
    // The height list: index 0 and the last index together are the full range.
    static constexpr int kHeightCount = 14;

    // One criterion box: the column it tests and the code it looks for.
    struct Criterion {
        int control;
        int code;
        const char* caption;
    };
    // The boxes of one criterion group in dialog order; bit i of the group's
    // saved selection is entry i.
    struct Group {
        const char* column; // Objects column; null for the zones
        int allControl;
        std::vector<Criterion> boxes;
    };
    static const Group& SunGroup();
    static const Group& ColorGroup();
    static const Group& SeasonGroup();
    static const Group& ZoneGroup();

    struct Height {
        const char* label;
        int inches;
    };
    static const std::vector<Height>& HeightList();

    // Opens the connection to the object database; a failure is thrown.
    CSearch(PfWindow* parent = nullptr, int category = kSearchObjects, int value = 1,
            std::vector<std::string>* commonNames = nullptr, std::vector<std::string>* botanicalNames = nullptr,
            std::vector<std::string>* spanishNames = nullptr, std::string* statement = nullptr,
            HvIntArray* objectIDs = nullptr);

    // ---- What the window shows ---------------------------------------------
    struct Box {
        bool checked = false;
        bool enabled = true;
    };
    struct CategoryEntry {
        int categoryID = 0;
        std::string text;
        bool checked = false;
    };
    // Every check box and radio button by control id.
    std::map<int, Box> m_boxes;
    std::vector<CategoryEntry> m_categories;
    bool m_categoriesEnabled = true;
    // Selected height indexes; -1: none selected.
    int m_heightFrom = 0;
    int m_heightTo = kHeightCount - 1;
    bool m_heightsEnabled = true;
    std::string m_name;

    Box& At(int control) { return m_boxes[control]; }
    bool Checked(int control) const;

    // ---- Handlers the window calls -----------------------------------------
    // Reads the categories, restores the saved selections. A database
    // failure is shown and the list keeps what was read.
    void OnInitDialog();
    // A click on a box or button; the window has already toggled an auto box
    // in m_boxes. False for a control that has no click handler.
    bool OnClicked(int control);
    // IDOK when a search ran (the holders filled), none to stay open.
    std::optional<int> OnOK();
    int OnCancel();
    int DoModal();

    // ---- Steps ---------------------------------------------------------------
    void SaveSettings();
    // The statement with its bound values.
    // The name is no condition of the statement: the rows' names are
    // compared with it as they are read, both folded by Unicode rules
    // (PfTextCodec::FoldForSearch), so that case and accents count alike on
    // every engine and in every server locale.
    struct Query {
        std::string sql;
        std::vector<std::pair<std::string, std::string>> texts;
        std::vector<std::pair<std::string, int>> numbers;
        bool byName = false;
        std::string foldedName; // the name folded
        int comparison = 0;     // kContains, kBeginsWith, kEndsWith or kMatchExact
    };
    // Whether a name folded for the search meets the folded name of the
    // query by its comparison.
    static bool NameMatches(const std::string& folded, const Query& query);
    // Builds the statement from the controls (reads the subcategories of the
    // checked categories).
    Query BuildSQL();
    // Runs the query and refines its rows into the holders; throws on a
    // database failure before a holder is touched.
    void RunSearch(const Query& query);

    // The name as a LIKE pattern of the comparison, wildcards of the text
    // taken literally (escape '!').
    static std::string NamePattern(const std::string& name, int comparison);
    // The whole numbers of a zone text split at "{", "," and "}"; pieces
    // that are no whole number that fits 32 bits are passed over.
    static std::vector<int> Parse(const std::string& zones);
    // The same into out, whose room is used again.
    static void Parse(const std::string& zones, std::vector<int>& out);
    // Inches of a height text: its leading decimal number times the factor
    // of its unit (the text from the first letter, quote or apostrophe, in
    // lower case); without a known unit the number is taken as inches.
    static double ParseLength(const std::string& text);
    // Whether a row passes the height range (inches; from/to of the list).
    static bool InHeightRange(double typical, double maximum, int from, int to);

    PfWindow* m_parent;
    PfWindow* m_window = nullptr; // the window while it is shown

private:
    bool AppendName(Query& q);
    bool AppendCategory(Query& q);
    bool AppendGroup(Query& q, const Group& group, const char* prefix);
    bool AppendSunlight(Query& q) { return AppendGroup(q, SunGroup(), "Sun"); }
    bool AppendSeason(Query& q) { return AppendGroup(q, SeasonGroup(), "Season"); }
    bool AppendColor(Query& q) { return AppendGroup(q, ColorGroup(), "Color"); }
    bool AppendZones(Query& q) { return AppendGroup(q, ZoneGroup(), "Zone"); }
    void Open(Query& q);
    void SetGroup(const Group& group, bool checked, bool enabled);
    void SetZoneBoxes(bool checked, bool enabled);
    void SetCategoryChecks(size_t from, size_t to, bool checked);
    uint32_t GroupBits(const Group& group) const;
    void RestoreGroup(const Group& group, uint32_t bits);
    int Comparison() const;
    void SelectComparison(int comparison);
    int HeightInches(int index, int fallback) const;
    PfWindow* Owner() const { return m_window ? m_window : m_parent; }
    void ShowInvalid(unsigned text);

    CSqlConnection m_connection;
    bool m_where = false;
    std::vector<std::string>* m_common;
    std::vector<std::string>* m_botanical;
    std::vector<std::string>* m_spanish;
    std::string* m_statement;
    HvIntArray* m_ids;
};
