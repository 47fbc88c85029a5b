#pragma once
// The object catalogue as the start-up opens it: a small layer over the
// catalogue facade with the calls made at start-up. Its error state is 1 when
// the file opened.
#include <memory>
#include <string>
#include <vector>

class HvDbObject;

namespace pictavo {

class CDbLandscape_ex {
public:
    static constexpr int kSuccess = 1;

    explicit CDbLandscape_ex(const std::string& databaseFile);
    ~CDbLandscape_ex();
    CDbLandscape_ex(const CDbLandscape_ex&) = delete;
    CDbLandscape_ex& operator=(const CDbLandscape_ex&) = delete;

    int Error() const { return m_error; }
    const std::string& GetFileName() const { return m_fileName; }
    HvDbObject* Facade() const { return m_db.get(); }
    // The first run's picture folder from the shared settings under key; the
    // catalogue's pictures are found through the shared settings already.
    void initImagePathFromSetupRegistry(const std::string& key);
    // Whether the catalogue's categories carry display names.
    bool CategoriesHaveDisplayNames() const;
    // Subcategory ids of category whose names contain word, without regard to case.
    std::vector<int> SubcategoriesContaining(int category, const std::string& word) const;

private:
    std::string m_fileName;
    std::unique_ptr<HvDbObject> m_db;
    int m_error = 0;
};

} // namespace pictavo
