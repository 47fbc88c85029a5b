#pragma once
// Cuts lines and circular arcs into the dashes of an entity's line style, for
// an output that only knows solid strokes. The walker keeps its place in the
// dash pattern between calls, so a polyline walked segment by segment gets
// one continuous pattern over its vertices. Derived walkers receive the
// dashes through EmitLine and EmitArc.
#include <cstdint>

#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoint.h"

class KtDwg;
class KtDbEntity;
class KtLineStyle;

class KtLinePattern {
public:
    static constexpr std::uint32_t kPlain = 0x1;
    static constexpr std::uint32_t kCarry = 0x2;
    // Styles below this are the built-in ones, drawn by the output's own
    // patterns.
    static constexpr int kFirstUserStyle = 9;

    // Prepares the walker for entity: a built-in style (or one that cannot
    // make progress) sets the plain flag and answers 0; a style of the
    // drawing's "Style" table answers 1 with the scale of the entity's
    // style scale, the drawing's global line scale and scale.
    virtual int Init(KtDwg* dwg, KtDbEntity* entity, double scale);
    // The same for a style given directly (null: plain); 1 when dashed.
    int InitStyle(const KtLineStyle* style, double scale);
    virtual int WalkArc(const KtGeCircArc2d& arc);
    virtual int WalkLine(const KtGePoint3d& from, const KtGePoint3d& to);
    virtual int EmitArc(const KtGeCircArc2d& arc) = 0;
    virtual int EmitLine(const KtGePoint3d& from, const KtGePoint3d& to) = 0;

    bool IsPlain() const { return (m_flags & kPlain) != 0; }
    std::uint32_t Flags() const { return m_flags; }
    int SegmentIndex() const { return m_index; }
    double Carry() const { return m_carry; }
    double Scale() const { return m_scale; }

protected:
    KtLinePattern() = default;
    ~KtLinePattern() = default;

private:
    // The step of the current entry: the carry left over, else its length.
    double Step(double length);
    void Advance();
    // Walks length along the pattern from the current entry: piece(gap,
    // take) for every dash or gap in turn, take its length along the walk;
    // the part of the last one past the end is carried to the next walk.
    template <class Piece>
    void WalkPieces(double length, Piece piece);

    std::uint32_t m_flags = 0;
    double m_scale = 0;
    const KtLineStyle* m_style = nullptr;
    int m_index = 0;
    double m_carry = 0;
};
