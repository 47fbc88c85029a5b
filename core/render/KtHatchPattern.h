#pragma once
// A named hatch: families of parallel lines (KtHatchLine), or a picture
// laid as tiles. The pattern owns its families.
#include <memory>
#include <string>
#include <vector>

#include "core/render/KtBitmap.h"
#include "core/render/KtLineStyle.h"

class KtHatchPattern {
public:
    virtual ~KtHatchPattern() = default;

    const std::string& name() const { return m_name; }
    const std::string& description() const { return m_description; }
    const std::string& fileName() const { return m_fileName; }
    int hatchLineCount() const { return m_count; }
    // Set when the pattern came from a standard hatch-pattern file.
    int isACADHatch() const { return m_acad; }
    KtBitmap& bitmap() { return m_bitmap; }
    const KtBitmap& bitmap() const { return m_bitmap; }
    void setName(const std::string& name) { m_name = name; }
    void setDescription(const std::string& text) { m_description = text; }
    void setFileName(const std::string& name) { m_fileName = name; }
    void setHatchLineCount(int count) { m_count = count; }
    void setACADHatch(int flag) { m_acad = flag; }

    // No families and a picture with rows.
    int isBitmap() const { return m_lines.empty() && m_bitmap.Height() != 0 ? 1 : 0; }
    // Family i; std::invalid_argument outside the families.
    KtHatchLine* hatchLinePtr(int i) const;
    // Puts line in the place of family i, which the caller then owns (the
    // same index check).
    void setHatchLine(int i, KtHatchLine* line);
    // Appends a family, which the pattern then owns.
    void AddHatchLine(KtHatchLine* line);
    // Turns the pattern into a picture pattern of that file: its families go.
    void setBitmap(const std::string& path);
    // Families, a name and every family valid; a picture pattern never is.
    bool isValid() const;

    // Name, description, file name, the flag and the family count; then the
    // families, or without them the picture's size in bytes and its bytes.
    // Reading throws on a count or a size the bytes left cannot hold.
    virtual void Save_CAD3D(KtSaveContext& context) const;
    virtual void Load_CAD3D(KtLoad& load);

private:
    std::string m_name;
    std::string m_description;
    int m_count = 0;
    int m_acad = 0;
    std::vector<std::unique_ptr<KtHatchLine>> m_lines;
    KtBitmap m_bitmap;
    // The picture block as read from a file. One that holds no bitmap this
    // code reads is written back as it came while the pattern has no picture
    // of its own; one that held the bitmap goes back whole (with any bytes
    // after its rows) while the bitmap is unchanged.
    std::vector<uint8_t> m_unreadPicture;
    bool m_pictureRead = false;
    std::string m_fileName;
};
