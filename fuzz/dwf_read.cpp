// The DWF reader under any bytes. Whatever reads is written again by the
// writer, in the form the input's last byte picks (ASCII, binary, binary
// compressed); that file must read back with the same header, attributes and
// drawables.
#include "fuzz/support/FuzzSeeds.h"

#include <cstdlib>
#include <string>

#include "core/dwf/DwfReader.h"
#include "core/dwf/WT_File.h"

namespace {

// Replays a document through the writer, both to make the seeds and for the second write of the
// fuzz run. Form 0 is ASCII, 1 binary and 2 binary compressed.
std::string Write(const DwfDocument& doc, int form)
{
    std::string bytes;
    WT_File file;
    // The action holds bytes by reference, so the string is declared before the file and outlives
    // it.
    file.set_write_action([&bytes](const void* data, std::size_t size) {
        bytes.append(static_cast<const char*>(data), size);
        return true;
    });
    file.set_binary(form != 0);
    file.open();
    if (doc.has_info)
        file.write_drawing_info(doc.info);
    if (doc.has_view)
        file.write_view(doc.view);
    if (doc.has_background)
        file.write_background(doc.background);
    // Compression is switched on only after the information, view and background, so in form 2 the
    // colour map and the drawables are what follows it.
    file.set_compressed(form == 2);
    if (doc.color_map.size() > 0)
        file.set_color_map(doc.color_map);
    for (const DwfDrawable& d : doc.drawables) {
        // This is a reference to the writer's own state, so a value set for one drawable can still
        // be there for the next. The attributes are therefore set again each time. The font is the
        // exception: it is set for texts alone, and SameDrawable compares it for texts alone.
        WT_Rendition& r = file.desired_rendition();
        r.m_layer = d.layer;
        const auto layer = doc.layers.find(d.layer);
        r.m_layer_name = layer == doc.layers.end() ? std::string() : layer->second;
        // The index is used only while the map still gives the drawable's own colour at that
        // place. With entry 1 red, a red drawable of index 1 goes out by index, but a blue one
        // with the same index goes out as plain colour with index -1.
        if (d.color_index >= 0 && d.color_index < doc.color_map.size() &&
            doc.color_map.map(d.color_index) == d.color) {
            file.set_color_index(d.color_index);
        } else {
            r.m_color_index = -1;
            r.m_color = d.color;
        }
        r.m_line_pattern = d.line_pattern;
        r.m_fill = d.fill;
        r.m_urls = d.urls;
        switch (d.kind) {
        case DwfDrawable::Kind::Polyline: file.write_polyline(d.points); break;
        case DwfDrawable::Kind::Polygon: file.write_polygon(d.points); break;
        case DwfDrawable::Kind::Polymarker: file.write_polymarker(d.points); break;
        case DwfDrawable::Kind::Ellipse:
            // Points are taken by position without a check here: an ellipse needs one, a text its
            // position and the bounds after it, an image two corners.
            file.write_outline_ellipse(d.points[0], d.major, d.minor, d.start, d.end, d.tilt);
            break;
        case DwfDrawable::Kind::ContourSet: file.write_contour_set(d.counts, d.points); break;
        case DwfDrawable::Kind::Text:
            r.m_font = d.font;
            file.write_text(d.points[0], d.text, &d.points[1]);
            break;
        case DwfDrawable::Kind::Image:
            file.write_image(d.rows, d.columns, d.format, d.identifier, &d.image_map, d.data, d.points[0], d.points[1]);
            break;
        }
    }
    file.write_end_of_dwf();
    return bytes;
}

bool SameDrawable(const DwfDocument& doc, const DwfDrawable& a, const DwfDrawable& b)
{
    // An index into a colour map the file replaced later goes out as its
    // colour.
    const bool byIndex = a.color_index >= 0 && a.color_index < doc.color_map.size() &&
                         doc.color_map.map(a.color_index) == a.color;
    // The colour has to match in either case, but the index only where Write sent one, which is
    // the same test on the same document.
    return a.kind == b.kind && a.points == b.points && a.counts == b.counts && a.major == b.major &&
           a.minor == b.minor && a.start == b.start && a.end == b.end && a.tilt == b.tilt && a.text == b.text &&
           (a.kind != DwfDrawable::Kind::Text || a.font == b.font) && a.rows == b.rows && a.columns == b.columns &&
           a.format == b.format && a.data == b.data && a.color == b.color && (!byIndex || a.color_index == b.color_index) &&
           a.line_pattern == b.line_pattern && a.fill == b.fill && a.urls == b.urls && a.layer == b.layer;
}

// The first argument is the document that was written, since its colour map decides which indices
// went out. Comparing the counts first keeps the loop within b.
void Check(const DwfDocument& a, const DwfDocument& b)
{
    if (a.drawables.size() != b.drawables.size() || !(a.color_map == b.color_map) || a.has_view != b.has_view ||
        !(a.view == b.view) || !(a.background == b.background) || a.info.m_author != b.info.m_author ||
        a.info.m_named_views != b.info.m_named_views || a.info.m_units.m_text != b.info.m_units.m_text)
        std::abort();
    for (std::size_t i = 0; i < a.drawables.size(); ++i)
        if (!SameDrawable(a, a.drawables[i], b.drawables[i]))
            std::abort();
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::vector<std::string> seeds;
    // Each form gets the same document, which holds one drawable of every kind that Write handles.
    for (int form = 0; form < 3; ++form) {
        DwfDocument doc;
        doc.has_info = true;
        doc.info.m_author = "Vozuruz";
        doc.info.m_named_views = {{{{0, 0}, {100, 100}}, "Patio"}};
        doc.info.m_units.m_text = "Feet";
        doc.has_view = true;
        doc.view = {{0, 0}, {536870912, 300000000}};
        doc.has_background = true;
        doc.background = WT_RGBA32(255, 255, 255);
        doc.color_map = WT_Color_Map({WT_RGBA32(0, 0, 0), WT_RGBA32(255, 0, 0), WT_RGBA32(0, 255, 0)});
        doc.layers[2] = "Trees";
        DwfDrawable line;
        // The last point lies at both ends of the 32-bit range. From there to the 0 where the next
        // drawable starts is a step of 2147483648 in y, one more than a signed 32-bit number
        // holds. The lowest value is written as a subtraction because 2147483648 alone does not
        // fit an int.
        line.points = {{0, 0}, {1000, -1000}, {2147483647, -2147483647 - 1}};
        line.color_index = 1;
        line.color = WT_RGBA32(255, 0, 0);
        line.layer = 2;
        line.line_pattern = WT_Line_Pattern::Dash_Dot;
        line.urls = {WT_URL_Item{0, "http://example.org", "example"}};
        doc.drawables.push_back(line);
        // The later drawables start as copies, so they keep the line's layer, pattern and link
        // unless they set their own.
        DwfDrawable polygon = line;
        polygon.kind = DwfDrawable::Kind::Polygon;
        polygon.fill = true;
        doc.drawables.push_back(polygon);
        DwfDrawable ellipse = line;
        ellipse.kind = DwfDrawable::Kind::Ellipse;
        ellipse.points = {{5, 5}};
        ellipse.major = ellipse.minor = 40;
        ellipse.end = 65535;
        doc.drawables.push_back(ellipse);
        DwfDrawable contours = line;
        contours.kind = DwfDrawable::Kind::ContourSet;
        // The counts share out the points in order and must add up to their number: three for the
        // first contour and one for the second, four in all.
        contours.counts = {3, 1};
        contours.points = {{0, 0}, {9, 0}, {9, 9}, {4, 4}};
        doc.drawables.push_back(contours);
        DwfDrawable text = line;
        text.kind = DwfDrawable::Kind::Text;
        text.text = u"Eiche \u00FC";
        text.font.m_name = "Arial";
        text.points = {{1, 1}, {1, 1}, {9, 1}, {9, 4}, {1, 4}};
        doc.drawables.push_back(text);
        DwfDrawable image = line;
        image.kind = DwfDrawable::Kind::Image;
        image.rows = 1;
        image.columns = 2;
        image.format = WT_Image_Format::RGB;
        // One row of two pixels at three bytes each makes six bytes.
        image.data = {1, 2, 3, 4, 5, 6};
        image.points = {{0, 0}, {20, 10}};
        // With no index and a colour the map does not hold, the image and the marker copied from
        // it take the plain colour path in Write.
        image.color_index = -1;
        image.color = WT_RGBA32(1, 2, 3, 4);
        doc.drawables.push_back(image);
        DwfDrawable marker = image;
        marker.kind = DwfDrawable::Kind::Polymarker;
        marker.points = {{7, 7}};
        doc.drawables.push_back(marker);
        std::string bytes = Write(doc, form);
        // This is the byte the fuzz run reads back as the form, so each seed is written again in
        // the form it already has.
        bytes.push_back(char(form));
        seeds.push_back(bytes);
    }
    // The smallest whole file, without drawables. No form byte is added, so the closing bracket
    // serves as one: 41 % 3 gives form 2.
    seeds.push_back("(DWF V06.00)(EndOfDWF)");
    // The drawing information as earlier files of ours wrote it.
    seeds.push_back("(DWF V06.00)(DrawingInfo (CreationTime 7 c) (SourceModificationTime 6 b) "
                    "(Units m (2.5 0 0 7 0 2.5 0 0 0 0 2.5 0 0 0 0 2.5)))\n(EndOfDWF)");
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Both passes below share this document, so a failed second read has to clear away the
    // drawables that the first one left.
    DwfDocument doc;
    std::string why;
    // The last byte picks the form of the second write; the rest is the file
    // (the trailing byte after "(EndOfDWF)" makes such a file damaged, so the
    // reader is run on the bytes before it as well).
    const int form = size > 0 ? data[size - 1] % 3 : 0;
    for (const std::size_t length : {size, size > 0 ? size - 1 : 0}) {
        // Refusing the bytes is a fair answer, but it has to leave no drawables behind and give a
        // reason.
        if (!DwfRead(data, length, doc, &why)) {
            if (!doc.drawables.empty() || why.empty())
                std::abort();
            continue;
        }
        std::string again;
        try {
            again = Write(doc, form);
        } catch (const WT_Exception&) {
            // What the reader accepts the writer may still refuse (a colour
            // index read before a larger map was replaced): no crash is all.
            continue;
        }
        DwfDocument second;
        // Once the writer has taken the document without an exception, its output has to be
        // readable, so a refusal here is a failure and not a skip.
        if (!DwfRead(reinterpret_cast<const uint8_t*>(again.data()), again.size(), second, &why))
            std::abort();
        Check(doc, second);
    }
    return 0;
}
