#pragma once
// A concrete writer and reader of the native stream for the geometry
// libraries' tests, which sit below the drawing core's own writer: the
// geometry values in their stored layout, little-endian, and a fixed font
// table. Bytes go to and come from memory.
#include <cstdint>
#include <string>
#include <vector>

#include "base/hv/HvFontNames.h"
#include "base/hv/HvLoad.h"
#include "base/hv/HvSave.h"
#include "platform/PfFile.h"

// A font table of named rows; its default font is defaultRow.
class GeTestFonts : public HvFontNames {
public:
    GeTestFonts(std::vector<std::string> names, int32_t defaultRow)
        : m_names(std::move(names)), m_default(defaultRow) {}
    std::string GetRowName(int32_t row) const override;
    bool ParseName(const std::string& name, int32_t& row) const override;
    int32_t GetCount() const override { return static_cast<int32_t>(m_names.size()); }
    int32_t GetDefaultFont() const override { return m_default; }

private:
    std::vector<std::string> m_names;
    int32_t m_default;
};

class GeTestSave : public HvSave {
public:
    using HvSave::HvSave;
    using HvSave::WriteString;
    void WritePoint2d(const AcGePoint2d& v) override;
    void WritePoint3d(const AcGePoint3d& v) override;
    void WriteVector2d(const AcGeVector2d& v) override;
    void WriteVector3d(const AcGeVector3d& v) override;
    void WriteScale2d(const AcGeScale2d& v) override;
    void WriteScale3d(const AcGeScale3d& v) override;
    void WriteSize2d(const KtGeSize2d& v) override;
    void WriteBox2d(const KtGeBox2d& v) override;
    void WriteBox3d(const KtGeBox3d& v) override;
    void WriteMatrix2d(const AcGeMatrix2d& v) override;
    void WriteMatrix3d(const AcGeMatrix3d& v) override;
    void WriteExtent(const KtGeExtent& v) override;
    void WriteAngle(const KtGeAngle& v) override;
    void WriteInstance(const KtGeInstance& v) override;
    void WriteVertex(const KtGeVertex& v) override;

private:
    void doubles(std::initializer_list<double> values);
};

class GeTestLoad : public HvLoad {
public:
    using HvLoad::HvLoad;
    using HvLoad::ReadString;
    void ReadPoint2d(AcGePoint2d& v) override;
    void ReadPoint3d(AcGePoint3d& v) override;
    void ReadVector2d(AcGeVector2d& v) override;
    void ReadVector3d(AcGeVector3d& v) override;
    void ReadScale2d(AcGeScale2d& v) override;
    void ReadScale3d(AcGeScale3d& v) override;
    void ReadSize2d(KtGeSize2d& v) override;
    void ReadBox2d(KtGeBox2d& v) override;
    void ReadBox3d(KtGeBox3d& v) override;
    void ReadMatrix2d(AcGeMatrix2d& v) override;
    void ReadMatrix3d(AcGeMatrix3d& v) override;
    void ReadExtent(KtGeExtent& v) override;
    void ReadAngle(KtGeAngle& v) override;
    void ReadInstance(KtGeInstance& v) override;
    void ReadVertex(KtGeVertex& v) override;

private:
    // n doubles, all read before any is stored.
    void doubles(double* out, int n);
};

// The bytes that write puts into a fresh stream with the font table given
// (may be null).
template <class Write>
std::vector<std::uint8_t> GeWrittenBytes(Write write, const HvFontNames* fonts = nullptr)
{
    PfMemFile file;
    {
        GeTestSave save(&file);
        save.SetFontNames(fonts);
        write(save);
        save.Flush();
    }
    return file.TakeData();
}

// The whole content of a file of a test's data folder (empty when missing).
std::vector<std::uint8_t> GeReadDataFile(const std::string& path);
