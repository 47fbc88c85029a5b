#pragma once
// The catalogue editor's dialog that deletes a global size from the objects
// of one subcategory. Only what its callers set is declared so far; the
// dialog itself comes with the catalogue editor.

class CDlgDeleteGlobalSize {
public:
    // The subcategory whose sizes the dialog offers.
    void SetSubcategoryID(int id) { m_iSubcategoryID = id; }
    int GetSubcategoryID() const { return m_iSubcategoryID; }

private:
    int m_iSubcategoryID = -1;
};
