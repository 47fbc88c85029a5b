#pragma once
// A payment term as the accounting program lists it.
#include <cstdint>
#include <string>

// The accounting program's kinds of terms; only stored and given back here.
enum ENORTermsRet : int32_t { ortrStandardTerms = 0, ortrDateDrivenTerms = 1 };

class CQBTerm {
public:
    CQBTerm() = default;
    virtual ~CQBTerm() = default;
    CQBTerm(const CQBTerm&) = default;
    CQBTerm& operator=(const CQBTerm&) = default;

    std::string GetListID() const { return m_listID; }
    void SetListID(const std::string& id) { m_listID = id; }
    std::string GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    std::string GetEditSequence() const { return m_editSequence; }
    void SetEditSequence(const std::string& sequence) { m_editSequence = sequence; }
    ENORTermsRet GetType() const { return m_type; }
    void SetType(ENORTermsRet type) { m_type = type; }

private:
    std::string m_listID;
    std::string m_name;
    std::string m_editSequence;
    ENORTermsRet m_type = ortrStandardTerms;
};
