#pragma once
// Aids of the text entity tests: a text host with named alignment rows, two
// fonts of which one is an outline font, a formula expansion that answers
// from a table, and texts built from plain strings. Character widths come
// from the fake text services: one em per character (so a character of a
// run of height 1 is 1 wide), 'W' two ems.
#include <map>
#include <string>
#include <vector>

#include "core/entities/KtDbText.h"
#include "core/text/tests/KtFakeTextServices.h"

class KtFakeTextHost : public KtTextEntityHost {
public:
    static constexpr std::int32_t kOutlineFont = 0; // "Arial" of the fake services
    static constexpr std::int32_t kVectorFont = 1;  // "Gothic"

    KtFakeTextHost() : m_before(KtSetTextEntityHost(this)) {}
    ~KtFakeTextHost() override { KtSetTextEntityHost(m_before); }
    KtFakeTextHost(const KtFakeTextHost&) = delete;
    KtFakeTextHost& operator=(const KtFakeTextHost&) = delete;

    std::string AlignmentName(std::int32_t row) override
    {
        static const char* names[9] = {"Bottom Left", "Bottom Center", "Bottom Right", "Middle Left",
                                       "Middle Center", "Middle Right", "Top Left", "Top Center", "Top Right"};
        return row >= 0 && row < 9 ? names[row] : std::string();
    }
    std::string FontName(std::int32_t row) override
    {
        if (row == kOutlineFont)
            return outlineFamily;
        return row == kVectorFont ? "Gothic" : std::string();
    }
    bool IsTrueTypeFont(std::int32_t row) override { return row == kOutlineFont; }
    std::int32_t MapVectorFonts(KtDbDrawing*, const char* name, std::int32_t number, const char* text, int& flags,
                                double& widthFactor) override
    {
        mapped.push_back({name ? name : "", number, text ? text : ""});
        if (name && std::string(name) == "ROMANS") {
            flags |= 0x1;
            widthFactor = 0.8;
            return kOutlineFont;
        }
        return -1;
    }
    double DrawingTabWidth(KtDbDrawing*) override { return drawingTab; }
    bool ChangeFont(KtDbDrawing*) override { return changeFont; }
    std::size_t FormulaSize(KtDbDrawing*, KtDbEntity* context, const std::string& formula) override
    {
        contexts.push_back(context);
        auto it = values.find(formula);
        return it == values.end() ? 0 : it->second.size() + 1;
    }
    std::string FormulaValue(KtDbDrawing*, KtDbEntity*, const std::string& formula) override
    {
        auto it = values.find(formula);
        return it == values.end() ? formula : it->second;
    }
    std::string ColorName(KtDbDrawing*, std::int32_t color) override
    {
        return color == -1 ? "ByLayer" : color == -2 ? "ByPen" : "Colour " + std::to_string(color);
    }

    bool IsACADPalette(KtDbDrawing*) override { return acadPalette; }
    int AcadColorIndex(std::int32_t color) override { return color * 10; }

    struct Mapped {
        std::string name;
        std::int32_t number;
        std::string text;
    };
    std::string outlineFamily = "Liberation Sans";
    double drawingTab = 0.25;
    bool changeFont = false;
    bool acadPalette = false;
    std::map<std::string, std::string> values;
    std::vector<KtDbEntity*> contexts;
    std::vector<Mapped> mapped;

private:
    KtTextEntityHost* m_before;
};

// A run of that height in the outline font, colour 0.
inline KtTextFragment TextRun(double height, std::uint32_t flags = 0)
{
    KtTextFragment run;
    run.SetHeight(height);
    run.SetFont(KtFakeTextHost::kOutlineFont);
    run.SetFlags(flags);
    return run;
}

// A text of the plain string (lines at "\r\n") with runs of that height.
inline void SetText(KtDbText& t, const char* text, double height = 1.0)
{
    t.SetTextString(text, TextRun(height));
}

// The runs' texts in order, with "|" after a run with a line end and "/"
// after one with a wrap end.
inline std::string RunTexts(const KtTextFragmentArray& runs)
{
    std::string out;
    for (int i = 0; i < runs.GetSize(); ++i) {
        out += "[" + runs[i].TextString() + "]";
        if (runs[i].Flags() & KtTextFragment::kLineEnd)
            out += "|";
        if (runs[i].Flags() & KtTextFragment::kWrapEnd)
            out += "/";
    }
    return out;
}

#include <cstdio>

#include "core/entities/KtCurveServices.h"

// The inquiry list as texts by label: numbers with %g, points as "x, y, z".
class KtTextInquiry : public KtDlg_InquireProperties {
public:
    int AddPointRow(int id, const KtGePoint3d& p, std::uint32_t, int row) override
    {
        return Put(id, Number(p.x) + ", " + Number(p.y) + ", " + Number(p.z), row);
    }
    int AddNumberRow(int id, double v, std::uint32_t, int row) override { return Put(id, Number(v), row); }
    int AddIntegerRow(int id, std::int32_t v, int row) override { return Put(id, std::to_string(v), row); }
    int AddLabelRow(int id, const std::string& text, int row) override { return Put(id, text, row); }
    int AddBlankRow(int row) override { return Put(0, "", row); }
    int AddPropertyRows(KtDbEntity*, int row, std::uint32_t selection) override
    {
        propertySelections.push_back(selection);
        return row + 1;
    }
    // The value of the first row of that label; "(none)" without one.
    std::string Value(int id) const
    {
        for (const auto& r : rows)
            if (r.first == id)
                return r.second;
        return "(none)";
    }
    std::vector<int> Labels() const
    {
        std::vector<int> ids;
        for (const auto& r : rows)
            ids.push_back(r.first);
        return ids;
    }

    std::vector<std::pair<int, std::string>> rows;
    std::vector<std::uint32_t> propertySelections;

private:
    static std::string Number(double v)
    {
        char b[32];
        std::snprintf(b, sizeof b, "%g", v);
        return b;
    }
    int Put(int id, const std::string& text, int row)
    {
        rows.emplace_back(id, text);
        return row + 1;
    }
};
