#pragma once
// The Information tab of an object: heights, growth speed, width,
// classification, climate zones, sunlight, flower season and colour, colour,
// soil, web site, contributor, Horticopia id and care text. Every change is
// written to the object's row at once. The four multi-valued fields show
// their Info texts in the user's language and store InfoIDs.
//
// The logic holds what each control shows; the window layer draws it,
// hands the user's choices and typing to the handlers below and redraws on
// the change callback.
#include <functional>
#include <string>
#include <vector>

#include "platform/PfWindow.h"
#include "util/editor/COEIds.h"
#include "util/editor/CSubPane.h"
#include "util/sql/CSql.h"

class CategoryNodeInfo;

class COEInformation : public CSubPane {
public:
    enum eControl : int {
        kMaximumHeight = 7221,
        kDisplayHeight = 7223,
        kGrowthSpeed = 7224,
        kWidth = 7102,
        kClassification = 7101,
        kClimateZones = 7225,
        kSunlight = 7093,
        kFlowerSeason = 7094,
        kFlowerColor = 7095,
        kColor = 7097,
        kSoil = 7096,
        kWebSite = 7099,
        kGo = 7316,
        kContributor = 7098,
        kHorticopiaID = 7107,
        kCareInformation = 7100,
        kObjectID = 7318,
    };
    // The Info kinds of the pane.
    enum eInfoType : int {
        kTypeClimateZones = 1,
        kTypeFlowerSeasons = 2,
        kTypeFlowerColors = 3,
        kTypeSunlight = 4,
        kTypeHeights = 10,
        kTypeGrowthSpeeds = 11
    };

    // Opens the pane's connection to the object database of the shared
    // settings; one that does not open makes each step report its failure.
    COEInformation();
    ~COEInformation() override;
    using CSubPane::CreateSubPane;
    bool CreateSubPane(COECommandTarget* parent, PfRect rect, bool show) override;
    // Fills the lists; once.
    bool OnInitDialog();
    // The owner of the pane's message boxes and choosers.
    void SetWindow(PfWindow* window) { m_window = window; }

    // Shows the object's information; writes nothing.
    void SetObject(CategoryNodeInfo* node);

    // Stored InfoIDs as shown texts, and back.
    std::string TranslateCodes(int infoType, const std::string& ids);
    std::string UntranslateCodes(int infoType, const std::string& texts);

    // ---- Handlers the window calls ------------------------------------------
    // The user chose entry index of a drop-down list.
    void OnSelChange(int control, int index);
    // The user typed in an edit, an editable list or the care text.
    void OnEditChange(int control, const std::string& text);
    // The pick button of an edit picker (climate zones, sunlight, flower
    // season and colour, care information).
    void OnPickerClick(int control);
    // "Go": opens the web site in the desktop's browser, or says that the
    // text is no web address.
    void OnGo();

    // ---- What the window shows ------------------------------------------------
    struct List {
        std::vector<std::string> entries;
        int selected = -1;  // -1: none
        std::string text;   // an editable list's text
    };
    // The list of a drop-down control; an empty one for any other id.
    const List& GetList(int control) const;
    // The text of an edit, an edit picker, an editable list or label 7318.
    std::string GetText(int control) const;
    bool IsGoEnabled() const { return m_goEnabled; }
    CategoryNodeInfo* GetNode() const { return m_node; }
    // The number of growth speed entry index (-1 for the none entry).
    int GrowthSpeedOf(int index) const;

    // How "Go" opens an address (the desktop's xdg-open by default); false
    // when it could not be started. Tests put their own.
    using WebOpener = std::function<bool(const std::string& address)>;
    static WebOpener SetWebOpener(WebOpener opener);

private:
    struct Saved {
        std::string maximumHeight, displayHeight, width, classification, color, soil, webSite, contributor,
            horticopiaID, care;
        int growthSpeed = -1;
    };
    List* ListOf(int control);
    std::string* TextOf(int control);
    std::string* SavedTextOf(int control);
    // Writes column = value (null for an empty text when nullIfEmpty).
    void WriteText(const char* column, const std::string& value, bool nullIfEmpty);
    void ChooseMulti(int control);
    void ChooseCare();
    void ShowError(const std::exception& error) const;
    PfWindow* Owner() const { return m_window; }

    CSqlConnection m_connection;
    PfWindow* m_window = nullptr;
    CategoryNodeInfo* m_node = nullptr;
    bool m_filled = false;
    Saved m_saved;
    List m_maximumHeight, m_displayHeight, m_growthSpeed, m_classification, m_color, m_soil, m_webSite,
        m_contributor;
    std::vector<int> m_growthNumbers;
    std::string m_noneText;      // GH_None: the none entry of heights and classification
    std::string m_growthNone;    // GS_None
    std::string m_width, m_horticopiaID, m_climateZones, m_sunlight, m_flowerSeason, m_flowerColor, m_care,
        m_objectIDText;
    bool m_goEnabled = false;
};
