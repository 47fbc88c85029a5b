#pragma once
// Helpers of the view's tests: project files in a temporary folder, opened
// into a document with its view.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "photo/view/CDocView.h"
#include "tests/support/platform/PfHexFixture.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"

using Bytes = std::vector<std::uint8_t>;

// A private folder of one test.
class TempFolder {
public:
    std::string File(const std::string& name) const { return (m_folder.Path() / name).string(); }

private:
    PfTestFolder m_folder{"pictavo-view"};
};

inline void WriteFile(const std::string& path, const Bytes& bytes)
{
    PfTestWriteFile(path, std::string(bytes.begin(), bytes.end()));
}

inline Bytes ReadWhole(const std::string& path)
{
    const std::string text = PfTestReadFile(path);
    return Bytes(text.begin(), text.end());
}

// A document with its one view.
struct Project {
    CLumoraEngineDoc doc;
    CDocView view{&doc};
};

// Position of the first occurrence of needle at or after from; fails the
// test when there is none.
inline std::size_t Find(const Bytes& hay, const std::string& needle, std::size_t from = 0)
{
    for (std::size_t i = from; i + needle.size() <= hay.size(); ++i)
        if (std::memcmp(hay.data() + i, needle.data(), needle.size()) == 0)
            return i;
    ADD_FAILURE() << "not in the fixture: " << needle;
    return hay.size();
}

inline void PutLong(Bytes& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); }
inline std::int32_t GetLong(const Bytes& b, std::size_t at)
{
    std::int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

template <class T> T* Nth(CLumoraEngineDoc& doc, std::size_t i)
{
    if (i >= doc.GetComponents().size())
        return nullptr;
    return dynamic_cast<T*>(doc.GetComponents()[i]);
}
