#pragma once
// The outlines of characters, for turning text into polylines: each
// character laid out alone with Pango, its glyph path flattened by Cairo
// into closed contours of straight segments.
#include <string>
#include <vector>

#include "geometry/ge/AcGePoint.h"

// One closed contour of a character, in ems: x along the base line from the
// character's start (stretched by the width factor), y up from the base line.
using KtTextContour = std::vector<AcGePoint2d>;

// The contours of the first character of text in the family; none for a
// character without ink (a blank). False for an empty family, a width factor
// that is no positive number, text that is not UTF-8, or when Pango cannot
// lay the character out.
bool KtTextOutlineCharacter(const std::string& family, bool bold, bool italic, double widthFactor,
                            const std::string& text, std::vector<KtTextContour>& contours);
