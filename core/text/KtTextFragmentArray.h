#pragma once
// The run list of a text entity: lines, places, formulas and plain text.
// See KtTextFragment.h for text positions and characters.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/text/KtTextFragment.h"

class KtGeSize2d;

class KtTextFragmentArray {
public:
    KtTextFragmentArray() = default;
    KtTextFragmentArray(const KtTextFragmentArray& other);
    // Copies the runs and the owner; each copied run belongs to this list.
    KtTextFragmentArray& operator=(const KtTextFragmentArray& other);

    KtTextOwner* Parent() const { return m_owner; }
    void SetParent(KtTextOwner* owner) { m_owner = owner; }

    int GetSize() const { return static_cast<int>(m_runs.size()); }
    // Indices outside the list throw std::out_of_range.
    KtTextFragment& operator[](int index);
    const KtTextFragment& operator[](int index) const;
    int Add(const KtTextFragment& run);
    void InsertAt(int index, const KtTextFragment& run);
    void RemoveAt(int index, int count = 1);
    void SetSize(int size);
    void RemoveAll() { m_runs.clear(); }

    void SetToText(const char* text, const KtTextFragment& format);
    // Size the plain text needs with its terminator; out (may be null) gets
    // as much of it as size bytes hold.
    int GetText(char* out, int size) const;
    std::string GetText() const;
    int GetLineSize(int first, KtGeSize2d& size);
    void RecalcWidths();
    int SetFormat(unsigned run, unsigned from, unsigned to, const KtTextFragment& format,
                  unsigned long mask);
    unsigned TextPosToCharacter(std::uint32_t pos) const;
    // 0 also for a place that a text position cannot name.
    std::uint32_t CharacterToTextPos(unsigned n) const;
    void CheckFormulas();
    void ClearFormulas();
    int FindEndOfFormula(int& run, int& pos) const;
    // The runs as RTF, the first run at 12 points and the others in
    // proportion; none without a drawing, without runs or when the first
    // run has no usable height.
    std::optional<std::string> RTFString(KtDbDrawing* dwg, int layer) const;
    // Replaces the runs by those of an RTF text, 12 points becoming the
    // drawing's text height; an RTF that yields no runs, or cannot be read,
    // leaves the runs as they are. format is not used.
    void SetRTFString(KtDbDrawing* dwg, const char* rtf, const KtTextFragment& format);

private:
    void CheckIndex(int index) const;

    std::vector<KtTextFragment> m_runs;
    KtTextOwner* m_owner = nullptr;
};

// The number, from 1, of the last non-empty line of a plain text (lines of at
// most 255 bytes); 0 when no line has text.
int CAD_TextLineCount(const char* text);

inline constexpr std::uint32_t KtTextPos(unsigned run, unsigned character)
{
    return (static_cast<std::uint32_t>(run) << 16) | (character & 0xFFFFu);
}
