/*
 * Opens the object catalogue and turns a failure to open into an error state instead of an
 * exception. A caller checks Error before using the facade, which is null after a failure.
 */
#include "photo/shell/CDbLandscape_ex.h"

#include <algorithm>
#include <cctype>

#include "util/db/HvDbObject.h"
#include "util/sql/CSql.h"

namespace pictavo {

namespace {

// The facade with the window it shows its errors over: none at start-up.
class StartUpCatalogue : public HvDbObject {
public:
    explicit StartUpCatalogue(const std::string& file) : HvDbObject(file) {}
    std::string CommonName(int objectId) override { return Name(objectId, Hv::kCommonName); }
    // There is no main window yet when the catalogue opens, so there is no frame to give.
    PfWindow* GetFrame() override { return nullptr; }
};

std::string Lower(std::string text)
{
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which bytes above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

CDbLandscape_ex::CDbLandscape_ex(const std::string& databaseFile)
    : m_fileName(databaseFile)
{
    try {
        m_db = std::make_unique<StartUpCatalogue>(databaseFile);
        m_error = kSuccess;
    } catch (const std::exception&) {
        m_db.reset();
        m_error = 0;
    }
}

CDbLandscape_ex::~CDbLandscape_ex() = default;

void CDbLandscape_ex::initImagePathFromSetupRegistry(const std::string&)
{
}

bool CDbLandscape_ex::CategoriesHaveDisplayNames() const
{
    return false;
}

std::vector<int> CDbLandscape_ex::SubcategoriesContaining(int /*category*/, const std::string& word) const
{
    std::vector<int> found;
    // Without an open catalogue the answer is an empty list, not an error.
    if (!m_db)
        return found;
    PfArray<int> ids;
    PfArray<std::string> names;
    m_db->Subcategories(ids, names);
    const std::string wanted = Lower(word);
    // Ids and names are parallel lists, and the loop stops at the shorter one.
    for (int i = 0; i < static_cast<int>(ids.GetSize()) && i < static_cast<int>(names.GetSize()); ++i) {
        // Both sides are in lower case, so the word flood finds a name such as Flood Lights.
        if (Lower(names[i]).find(wanted) != std::string::npos)
            found.push_back(ids[i]);
    }
    return found;
}

} // namespace pictavo
