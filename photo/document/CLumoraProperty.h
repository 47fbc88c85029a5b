#pragma once
// The drawing properties of image components: a reference-counted property
// with a numeric id, the plain colour brush (6000), the full brush (6001)
// with its hatch, pattern and gradient fields, and the pen (6002), whose
// colours come from a brush it owns.
//
// A property is shared by counting: whoever holds it counts it up and lets it
// go through Release, which deletes it when the count falls to 0 or below.
// The records of the brush and pen are written by their Store and read by
// their Load; the property id is not part of them (the component record
// knows which comes first). Texts are UTF-8 in memory; the archive writer
// puts them on disk in its own encoding.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/PfArchive.h"
#include "platform/PfGdiTypes.h"
#include "platform/PfGraphics.h"

class PfBitmap;

class CLumoraProperty : public PfSerializable {
public:
    static constexpr int kPlainBrushId = 6000;
    static constexpr int kBrushId = 6001;
    static constexpr int kPenId = 6002;

    static const PfSerialClass kClass;

    explicit CLumoraProperty(int id = 0) : m_nId(id) {}
    // Takes the other's id; the count starts at 0.
    CLumoraProperty(const CLumoraProperty& other) : PfSerializable(), m_nId(other.m_nId) {}
    CLumoraProperty& operator=(const CLumoraProperty&) = delete;
    ~CLumoraProperty() override = default;

    const PfSerialClass& GetSerialClass() const override { return kClass; }
    // The id as a 4-byte int. The brush and pen records do not contain it.
    void Store(PfArchiveWriter& ar) const override;
    void Load(PfArchiveReader& ar) override;

    // Counts down and deletes the property when the count reaches 0 or below;
    // the pointer must not be used after the last Release.
    virtual void Release();
    // A new property of the same kind and values, with count 0.
    virtual CLumoraProperty* Clone() const;
    virtual bool QueryFlag() const { return false; }

    int GetId() const { return m_nId; }
    int GetRefCount() const { return m_nRefCount; }
    void SetRefCount(int count) { m_nRefCount = count; }

protected:
    int m_nId;
    int m_nRefCount = 0;
};

// A plain colour brush: the fill colour and the alpha that colours given as
// colour references take.
class CLumoraBasicBrushProperty : public CLumoraProperty {
public:
    static const PfSerialClass kClass;

    CLumoraBasicBrushProperty() : CLumoraBasicBrushProperty(kPlainBrushId) {}
    explicit CLumoraBasicBrushProperty(int id) : CLumoraProperty(id) {}

    const PfSerialClass& GetSerialClass() const override { return kClass; }
    // The colour: alpha, red, green, blue.
    void Store(PfArchiveWriter& ar) const override;
    void Load(PfArchiveReader& ar) override;

    CLumoraProperty* Clone() const override;
    // Copies the fill colour only.
    virtual void CopyFrom(const CLumoraProperty* source);
    // The brush the component fills with, owned by the caller; null when none
    // can be made. rect is the component's rectangle, path its outline (or
    // null), picture the component's picture (or null), which a pattern
    // brush fills from its file when it is empty.
    virtual std::unique_ptr<PfBrush> CreateBrush(const tagRECT& rect, const PfPath* path,
                                                 std::unique_ptr<PfBitmap>* picture) const;

    virtual PfColor GetColor() const { return m_color; }
    virtual void SetColor(PfColor colour) { m_color = colour; }
    virtual void SetColorRGB(PfColorRef colour);
    virtual PfColor GetSecondColor() const { return m_color; }
    virtual void SetSecondColor(PfColor) {}
    virtual void SetSecondColorRGB(PfColorRef) {}
    virtual int GetBrushType() const { return 0; }
    virtual void SetBrushType(int) {}
    virtual int GetGradientMode() const { return 0; }
    virtual void SetGradientMode(int) {}
    virtual int GetHatchStyle() const { return 0; }
    virtual void SetHatchStyle(int) {}
    virtual int GetPatternMode() const { return 0; }
    virtual void SetPatternMode(int) {}
    virtual std::string GetPatternFile() const { return std::string(); }
    virtual void SetPatternFile(const std::string&) {}
    virtual uint8_t GetAlpha() const { return m_nAlpha; }
    // Stores the alpha and gives it to the fill colour; a second colour
    // keeps its own.
    virtual void SetAlpha(uint8_t alpha);
    virtual uint8_t GetTile() const { return 1; }
    virtual void SetTile(uint8_t) {}
    virtual uint8_t GetStretch() const { return 1; }
    virtual void SetStretch(uint8_t) {}

protected:
    PfColor m_color = PfColor(255, 0, 0, 0);
    uint8_t m_nAlpha = 255;
};

// The full brush: solid, hatch, texture pattern, path gradient or linear
// gradient. A new one is white with alpha 40 over an opaque black second
// colour.
class CLumoraBrushProperty : public CLumoraBasicBrushProperty {
public:
    static constexpr int kSolid = 0;
    static constexpr int kHatch = 1;
    static constexpr int kPattern = 2;
    static constexpr int kPathGradient = 3;
    static constexpr int kLinearGradient = 4;
    // The pattern mode that draws the picture once.
    static constexpr int kPatternMask = 4;

    static const PfSerialClass kClass;

    CLumoraBrushProperty();

    const PfSerialClass& GetSerialClass() const override { return kClass; }
    // Colour, second colour, type, gradient mode, hatch style, pattern mode
    // and alpha as bytes, the pattern file as a string, stretch and tile.
    void Store(PfArchiveWriter& ar) const override;
    void Load(PfArchiveReader& ar) override;

    CLumoraProperty* Clone() const override;
    void CopyFrom(const CLumoraProperty* source) override;
    std::unique_ptr<PfBrush> CreateBrush(const tagRECT& rect, const PfPath* path,
                                         std::unique_ptr<PfBitmap>* picture) const override;

    void SetColorRGB(PfColorRef colour) override;
    PfColor GetSecondColor() const override { return m_color2; }
    void SetSecondColor(PfColor colour) override { m_color2 = colour; }
    void SetSecondColorRGB(PfColorRef colour) override;
    int GetBrushType() const override { return m_nBrushType; }
    void SetBrushType(int type) override { m_nBrushType = type; }
    int GetGradientMode() const override { return m_nGradientMode; }
    void SetGradientMode(int mode) override { m_nGradientMode = mode; }
    int GetHatchStyle() const override { return m_nHatchStyle; }
    void SetHatchStyle(int style) override { m_nHatchStyle = style; }
    int GetPatternMode() const override { return m_nPatternMode; }
    void SetPatternMode(int mode) override { m_nPatternMode = mode; }
    std::string GetPatternFile() const override { return m_strPatternFile; }
    void SetPatternFile(const std::string& file) override { m_strPatternFile = file; }
    uint8_t GetTile() const override { return m_bTile; }
    void SetTile(uint8_t tile) override { m_bTile = tile; }
    uint8_t GetStretch() const override { return m_bStretch; }
    void SetStretch(uint8_t stretch) override { m_bStretch = stretch; }

private:
    int m_nBrushType = kSolid;
    PfColor m_color2 = PfColor(255, 0, 0, 0);
    int m_nGradientMode = 0;
    int m_nHatchStyle = 0;
    std::string m_strPatternFile;
    int m_nPatternMode = 0;
    uint8_t m_bTile = 0;
    uint8_t m_bStretch = 1;
};

// The pen: width, dash style and dash cap; its colours and brush type are
// those of the brush it owns (a plain colour brush when made with
// plainBrush set).
class CLumoraPenProperty : public CLumoraProperty {
public:
    static const PfSerialClass kClass;

    explicit CLumoraPenProperty(uint8_t plainBrush = 1);
    ~CLumoraPenProperty() override;
    CLumoraPenProperty(const CLumoraPenProperty&) = delete;

    const PfSerialClass& GetSerialClass() const override { return kClass; }
    // Plain-brush flag, dash style, dash cap, reserved value and width as
    // bytes, then the inner brush's record.
    void Store(PfArchiveWriter& ar) const override;
    // A record that ends early leaves the pen as it was.
    void Load(PfArchiveReader& ar) override;

    CLumoraProperty* Clone() const override;
    // Copies the pen's own values and a copy of the source's inner brush.
    virtual void CopyFrom(const CLumoraProperty* source);
    // The pen the component's outline is drawn with, owned by the caller.
    virtual std::unique_ptr<PfPen> CreatePen(const tagRECT& rect) const;

    virtual PfColor GetColor() const { return m_pBrush->GetColor(); }
    virtual void SetColor(PfColor colour) { m_pBrush->SetColor(colour); }
    virtual void SetColorRGB(PfColorRef colour) { m_pBrush->SetColorRGB(colour); }
    virtual PfColor GetSecondColor() const { return m_pBrush->GetSecondColor(); }
    virtual void SetSecondColor(PfColor colour) { m_pBrush->SetSecondColor(colour); }
    virtual void SetSecondColorRGB(PfColorRef colour) { m_pBrush->SetSecondColorRGB(colour); }
    virtual int GetBrushType() const { return m_pBrush->GetBrushType(); }
    virtual void SetBrushType(int type) { m_pBrush->SetBrushType(type); }
    virtual int GetGradientMode() const { return m_pBrush->GetGradientMode(); }
    virtual void SetGradientMode(int mode) { m_pBrush->SetGradientMode(mode); }
    virtual int GetHatchStyle() const { return m_pBrush->GetHatchStyle(); }
    virtual void SetHatchStyle(int style) { m_pBrush->SetHatchStyle(style); }
    virtual int GetPatternMode() const { return m_pBrush->GetPatternMode(); }
    virtual void SetPatternMode(int mode) { m_pBrush->SetPatternMode(mode); }
    virtual std::string GetPatternFile() const { return m_pBrush->GetPatternFile(); }
    virtual void SetPatternFile(const std::string& file) { m_pBrush->SetPatternFile(file); }

    uint8_t GetWidth() const { return m_nWidth; }
    void SetWidth(uint8_t width) { m_nWidth = width; }
    int GetDashStyle() const { return m_nDashStyle; }
    void SetDashStyle(int style) { m_nDashStyle = style; }
    int GetDashCap() const { return m_nDashCap; }
    void SetDashCap(int cap) { m_nDashCap = cap; }
    int GetReserved() const { return m_nReserved; }
    void SetReserved(int value) { m_nReserved = value; }
    uint8_t GetPlainBrush() const { return m_bPlainBrush; }
    // The brush that gives the pen its colours; the pen keeps it.
    CLumoraBasicBrushProperty* GetInnerBrush() const { return m_pBrush; }

private:
    static CLumoraBasicBrushProperty* MakeBrush(uint8_t plainBrush);
    void ReplaceBrush(CLumoraBasicBrushProperty* brush);

    CLumoraBasicBrushProperty* m_pBrush = nullptr; // count 1, never shared
    int m_nDashStyle = 0;
    int m_nDashCap = 0;
    int m_nReserved = 0;
    uint8_t m_nWidth = 1;
    uint8_t m_bPlainBrush;
};
