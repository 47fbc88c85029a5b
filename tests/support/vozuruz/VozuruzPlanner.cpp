/*
 * Reads screenshots of the planner pixel by pixel and turns them into boxes, counts and places
 * that a window test can click or check. FindSheet gives the sheet that SheetContent and
 * InkAboveSheet then measure, while RuledPane bounds the search of EditBar through AboveRulers,
 * and the band EditBar returns is what WhiteFields searches. ButtonImage cuts a command's picture
 * from the resources for the image searches to look for. The functions share no state, and a
 * search that fails returns an empty box or found false, which callers test before using the
 * numbers.
 */
#include "tests/support/vozuruz/VozuruzPlanner.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/PfImageCodec.h"
#include "tests/support/xinput/PfXZonePicker.h"

namespace vozuruz_tests {

std::vector<Box> ButtonFaces(const PfImage& shot, PfRgba face)
{
    std::vector<Box> found;
    for (const PfXRect& r : PfXButtonFaces(shot, face))
        found.push_back({ r.x, r.y, r.width, r.height });
    return found;
}

int InkColumns(const PfImage& shot, const Box& b, PfRgba face)
{
    return PfXInkColumns(shot, { b.x, b.y, b.width, b.height }, face);
}

namespace {

// The longest run of black pixels along row y of shot: its length and the
// column of its last pixel.
void LongestBlackRun(const PfImage& shot, int y, int& length, int& end)
{
    const PfRgba black = PfRgba::Opaque(0, 0, 0);
    int run = 0;
    length = end = 0;
    for (int x = 0; x < shot.Width(); ++x) {
        run = shot.Pixel(x, y) == black ? run + 1 : 0;
        // The strict comparison keeps the leftmost of equally long runs. Black in columns 3 to 7
        // gives length 5 and end 7, from which callers get the first column as 7 - 5 + 1 = 3; a
        // row without black leaves both at 0.
        if (run > length)
            length = run, end = x;
    }
}

} // namespace

Sheet FindSheet(const PfImage& shot)
{
    const PfRgba black = PfRgba::Opaque(0, 0, 0);
    for (int y = 0; y < shot.Height(); ++y) {
        int bestRun = 0, bestEnd = 0;
        LongestBlackRun(shot, y, bestRun, bestEnd);
        // In a picture 800 wide a run under 400 is passed over, which skips words, icons and short
        // frame lines.
        if (bestRun < shot.Width() / 2)
            continue;
        const int left = bestEnd - bestRun + 1, middle = left + bestRun / 2;
        // Paper lies under the sheet's edge (a grid line may run along one
        // of its rows); under the pane's ruler, whose shadow edge is as long
        // and as black, lies the desk.
        if (y + 4 >= shot.Height())
            return {};
        // The best of the three rows counts, so one row darkened by a grid line does not hide the
        // paper.
        int paper = 0;
        for (int below = y + 2; below <= y + 4; ++below) {
            int light = 0;
            for (int x = left + 1; x < bestEnd; ++x)
                light += IsPaper(shot.Pixel(x, below));
            paper = std::max(paper, light);
        }
        if (paper * 2 < bestRun)
            continue;
        // The first black pixel down the middle column is taken for the bottom edge, so this needs
        // a sheet with no black drawing across that column. A gap under 20 rows is not accepted as
        // a sheet.
        int bottom = y + 1;
        while (bottom < shot.Height() && shot.Pixel(middle, bottom) != black)
            ++bottom;
        if (bottom >= shot.Height() || bottom - y < 20)
            return {};
        // The inside leaves out the black edge on all four sides: a run of 600 from column 100 in
        // row 50, with the bottom edge in row 450, gives x 101, y 51, width 598 and height 399.
        return { { left + 1, y + 1, bestRun - 2, bottom - y - 1 }, true };
    }
    return {};
}

Box RuledPane(const PfImage& shot)
{
    const PfRgba black = PfRgba::Opaque(0, 0, 0);
    for (int y = 0; y + 1 < shot.Height(); ++y) {
        int bestRun = 0, bestEnd = 0;
        LongestBlackRun(shot, y, bestRun, bestEnd);
        if (bestRun < shot.Width() / 2)
            continue;
        const int left = bestEnd - bestRun + 1;
        int bottom = y + 1;
        // The ruler's line stands one column left of the row's black run. With the run starting at
        // column 0 there is no such column, the height stays 0 and the row is passed over below.
        while (left > 0 && bottom < shot.Height() && shot.Pixel(left - 1, bottom) == black)
            ++bottom;
        // In a picture 600 high the column must run down at least 200 rows; a long black line
        // without it, such as a sheet's top edge, is skipped and the search goes on.
        if ((bottom - y - 1) * 3 < shot.Height())
            continue;
        return { left, y + 1, bestRun, bottom - y - 1 };
    }
    return {};
}

int AboveRulers(const PfImage& shot, int aboveY)
{
    const Box pane = RuledPane(shot);
    // A pane starting at row 150 puts the limit at 150 - 17 = 133, unless aboveY is already higher
    // up. Without a pane aboveY is returned unchanged.
    return pane.width > 0 ? std::min(aboveY, pane.y - kRulerBand) : aboveY;
}

void SheetContent(const PfImage& shot, const Sheet& sheet, int& ink, int& paper)
{
    ink = paper = 0;
    const Box& in = sheet.inside;
    for (int y = in.y; y < in.y + in.height; ++y)
        for (int x = in.x; x < in.x + in.width; ++x) {
            const PfRgba c = shot.Pixel(x, y);
            // Dark means that the three channels average below 128. A light grey grid pixel is
            // neither dark nor pure white and so enters neither count.
            ink += int(c.r) + c.g + c.b < 3 * 128;
            paper += c == PfRgba::Opaque(255, 255, 255);
        }
}

int InkAboveSheet(const PfImage& shot, const Sheet& sheet)
{
    int ink = 0;
    // The sheet's black top edge is row inside.y - 1 and is left out, since it would swamp the
    // count of the words. A sheet that was not found has inside.y 0, so the loop does not run and
    // the count is 0.
    for (int y = 0; y < sheet.inside.y - 1; ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            const PfRgba c = shot.Pixel(x, y);
            ink += int(c.r) + c.g + c.b < 3 * 128;
        }
    return ink;
}

int ShapeInkNear(const PfImage& shot, int x, int y, int reach)
{
    int ink = 0;
    for (int py = std::max(0, y - reach); py <= std::min(shot.Height() - 1, y + reach); ++py)
        for (int px = std::max(0, x - reach); px <= std::min(shot.Width() - 1, x + reach); ++px) {
            const PfRgba c = shot.Pixel(px, py);
            const int spread = std::max({ c.r, c.g, c.b }) - std::min({ c.r, c.g, c.b });
            // A pixel counts once, for a strong colour or for darkness: pure red has a spread of
            // 255 and counts, a grey of 200 has spread 0 and sum 600 and does not.
            ink += spread > 80 || int(c.r) + c.g + c.b < 3 * 128;
        }
    return ink;
}

bool IsColour(const PfRgba& p)
{
    const int high = std::max({ p.r, p.g, p.b }), low = std::min({ p.r, p.g, p.b });
    return high - low >= 40;
}

std::vector<Box> ColourPatches(const PfImage& shot, const Box& area)
{
    std::vector<Box> patches;
    std::vector<char> seen(static_cast<size_t>(area.width) * area.height, 0);
    auto at = [&](int x, int y) -> char& { return seen[static_cast<size_t>(y - area.y) * area.width + (x - area.x)]; };
    auto inside = [&](int x, int y) { return x >= area.x && y >= area.y && x < area.x + area.width && y < area.y + area.height; };
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) {
            if (at(x, y) || !IsColour(shot.Pixel(x, y)))
                continue;
            int x0 = x, y0 = y, x1 = x, y1 = y;
            std::vector<std::pair<int, int>> pending{ { x, y } };
            // A pixel is marked when it is put on the list, not when it is taken off, so that its
            // neighbours cannot add it again.
            at(x, y) = 1;
            while (!pending.empty()) {
                const auto [px, py] = pending.back();
                pending.pop_back();
                x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
                // Colour in column 10 joins colour in column 13 across two plain columns, but not
                // column 14. This keeps the parts of one picture together.
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -3; dx <= 3; ++dx) {
                        const int nx = px + dx, ny = py + dy;
                        if (inside(nx, ny) && !at(nx, ny) && IsColour(shot.Pixel(nx, ny))) {
                            at(nx, ny) = 1;
                            pending.emplace_back(nx, ny);
                        }
                    }
            }
            // Patches come in the order the scan meets their first pixel, top row first, so they
            // are not sorted left to right.
            patches.push_back({ x0, y0, x1 - x0 + 1, y1 - y0 + 1 });
        }
    return patches;
}

PfImage ButtonImage(int command)
{
    const std::string folder = std::string(VERDIGO_SOURCE_ROOT) + "/resources/kt2/buttons/";
    std::ifstream list(folder + "commands.txt");
    int cell = 0, found = -1;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        // Only the number at the start of the line is read, and a line that starts with anything
        // else makes stoi throw. If a command is listed twice, the later cell is used.
        if (std::stoi(line) == command)
            found = cell;
        // Blank lines and # lines do not advance the cell, as they have no picture in the sheet.
        // The third command listed is cell 2, cut from columns 32 to 47.
        ++cell;
    }
    std::ifstream png(folder + "buttons-0.png", std::ios::binary);
    const std::vector<uint8_t> bytes{ std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>() };
    PfImage sheet;
    if (found < 0 || PfDecodePng(bytes.data(), bytes.size(), sheet) != PfCodecStatus::Ok)
        return {};
    PfImage image(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.SetPixel(x, y, sheet.Pixel(found * 16 + x, y));
    return image;
}

Place FindImage(const PfImage& shot, const PfImage& image)
{
    return PfFindPicture(shot, image);
}

bool ImageAt(const PfImage& shot, const PfImage& image, int x, int y)
{
    int opaque = 0;
    for (int j = 0; j < image.Height(); ++j)
        for (int i = 0; i < image.Width(); ++i) {
            const PfRgba c = image.Pixel(i, j);
            if (c.a < 128)
                continue;
            const PfRgba s = shot.Pixel(x + i, y + j);
            if (s.r != c.r || s.g != c.g || s.b != c.b)
                return false;
            ++opaque;
        }
    // A picture without opaque pixels would otherwise match everywhere.
    return opaque > 0;
}

bool GreyedImageAt(const PfImage& shot, const PfImage& image, int x, int y, const PfRgba& ground)
{
    int opaque = 0, inked = 0;
    for (int j = 0; j < image.Height(); ++j)
        for (int i = 0; i < image.Width(); ++i) {
            const PfRgba c = image.Pixel(i, j);
            const PfRgba s = shot.Pixel(x + i, y + j);
            const bool isGround = s.r == ground.r && s.g == ground.g && s.b == ground.b;
            if (c.a < 128) {
                // Around the greyed shape the ground must show exactly; one foreign pixel there
                // rules the place out.
                if (!isGround)
                    return false;
                continue;
            }
            ++opaque;
            inked += !isGround;
        }
    // The opaque pixels' colours are not compared, only that more than half differ from the
    // ground: of 100, at least 51.
    return opaque > 0 && 2 * inked > opaque;
}

Place FindImageIn(const PfImage& shot, const PfImage& image, const Box& within)
{
    // The picture must fit whole: 16 rows in a box 25 high are tried at offsets 0 to 9. A box
    // smaller than the picture finds nothing.
    for (int y = within.y; y + image.Height() <= within.y + within.height; ++y)
        for (int x = within.x; x + image.Width() <= within.x + within.width; ++x)
            if (ImageAt(shot, image, x, y))
                return { x, y, true };
    return {};
}

} // namespace vozuruz_tests

namespace vozuruz_tests {

void CaptionGreenBounds(const PfImage& shot, int aboveY, int& right, int& top, int& bottom)
{
    // When no green shows, these start values are what the caller gets, so right must be tested
    // before top and bottom are used.
    right = -1, top = 1 << 30, bottom = -1;
    for (int y = 0; y < aboveY; ++y)
        for (int x = 0; x < shot.Width(); ++x)
            if (IsCaptionGreen(shot.Pixel(x, y)))
                right = std::max(right, x);
    // The caption's rows: the green at its end only (the tool bars'
    // pictures have green too, further left).
    for (int y = 0; right >= 0 && y < aboveY; ++y)
        for (int x = std::max(0, right - 40); x <= right; ++x)
            if (IsCaptionGreen(shot.Pixel(x, y))) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
}

Band EditBar(const PfImage& shot, int aboveY)
{
    // The drawing window's rulers lie between the bars and the sheet.
    aboveY = AboveRulers(shot, aboveY);
    int right = -1, top = 1 << 30, bottom = -1;
    CaptionGreenBounds(shot, std::min(shot.Height(), aboveY), right, top, bottom);
    if (right < 0)
        return {};
    // The face runs on from the caption's end; up and down it ends at the
    // bar's edges.
    const int column = std::min(shot.Width() - 1, right + 4), row = (top + bottom) / 2;
    // The bar's colour is taken from the picture itself, and the band grows from here only over
    // pixels of exactly that colour.
    const PfRgba face = shot.Pixel(column, row);
    int y0 = row, y1 = row;
    while (y0 > 0 && shot.Pixel(column, y0 - 1) == face)
        --y0;
    while (y1 + 1 < shot.Height() && shot.Pixel(column, y1 + 1) == face)
        ++y1;
    return { { 0, y0, right + 1, y1 - y0 + 1 }, right, true };
}

std::vector<Box> WhiteFields(const PfImage& shot, const Box& band)
{
    int row = band.y, most = -1;
    for (int y = band.y; y < band.y + band.height; ++y) {
        int white = 0;
        for (int x = band.x; x < band.x + band.width; ++x)
            white += IsWhite(shot.Pixel(x, y));
        // Text darkens the rows it crosses, so the row with the most white runs clear of it and
        // does not split a field into pieces. Equal rows keep the topmost.
        if (white > most)
            most = white, row = y;
    }
    std::vector<Box> fields;
    for (int x = band.x; x < band.x + band.width;) {
        int end = x;
        while (end < band.x + band.width && IsWhite(shot.Pixel(end, row)))
            ++end;
        if (end - x >= 20) {
            // As high as its tallest white column (one the text leaves
            // white).
            int y0 = row, y1 = row;
            for (int at = x; at < end; ++at) {
                int top = row, bottom = row;
                while (top > band.y && IsWhite(shot.Pixel(at, top - 1)))
                    --top;
                while (bottom + 1 < band.y + band.height && IsWhite(shot.Pixel(at, bottom + 1)))
                    ++bottom;
                if (bottom - top > y1 - y0)
                    y0 = top, y1 = bottom;
            }
            fields.push_back({ x, y0, end - x, y1 - y0 + 1 });
        }
        // On a pixel that is not white end equals x, so the step of one is what keeps the loop
        // moving.
        x = std::max(end, x + 1);
    }
    return fields;
}

std::string Letters(const std::string& text)
{
    std::string out;
    // The unsigned type matters: isalnum and tolower are undefined for negative values, which a
    // plain char above 127 may have.
    for (unsigned char c : text)
        if (std::isalnum(c))
            out += char(std::tolower(c));
    return out;
}

size_t EditDistance(const std::string& a, const std::string& b)
{
    // One row of the usual table is enough: after round i, row[j] is the distance from the first i
    // letters of a to the first j of b.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            // The three choices drop a letter, add one, or keep or change one. The last needs the
            // former row[j - 1], which this round has overwritten, hence diagonal. From "cat" to
            // "cart" the result is 1.
            row[j] = std::min({ row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1) });
            diagonal = above;
        }
    }
    return row[b.size()];
}

bool ReadsAs(const std::string& text, const std::string& want)
{
    const std::string b = Letters(want);
    // Up to 23 letters two edits are allowed, from 24 three, and at 40 five. A want without
    // letters or digits matches nothing.
    return !b.empty() && EditDistance(Letters(text), b) <= std::max<size_t>(2, b.size() / 8);
}

bool WritePart(const PfImage& shot, const Box& b, const std::filesystem::path& path)
{
    PfImage part(b.width, b.height);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            part.SetPixel(x, y, shot.Pixel(b.x + x, b.y + y));
    std::vector<uint8_t> png;
    if (!PfEncodePng(part, png))
        return false;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // A file that could not be opened is caught here too, as the failed stream stays failed
    // through the write.
    return bool(file);
}

void KeepPart(const PfImage& shot, const Box& b, const char* name)
{
    const char* out = std::getenv("VERDIGO_TEST_OUTPUT");
    if (!out)
        return;
    // A failed write marks the test as failed but lets it run on.
    EXPECT_TRUE(WritePart(shot, b, std::filesystem::path(out) / name)) << name;
}

} // namespace vozuruz_tests
