// The output's header variables and its line type, layer and text style
// tables, written from the drawing before its entities. Lengths, points and
// dashes of the built-in line types go out in file units (times the unit
// factor); so do the extents, the sheet limits and the user line types, so
// that every coordinate of a file is in one unit.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "core/document/KtDwg.h"
#include "core/dxf/AcDbDatabase.h"
#include "core/exchange/DwgExport.h"
#include "core/exchange/DwgExportMaps.h"
#include "core/render/KtLineStyle.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblStyle.h"
#include "core/util/KtGrammar.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/primitives/KtGeBox.h"
#include "resources/kt2/Kt2StringIds.h"

namespace {

constexpr double kQuarterTurn = 1.5707963267948966;
constexpr std::size_t kLayerNameChars = 249;
constexpr std::size_t kDescriptionChars = 32;
constexpr int kMaxDashes = 12;
constexpr unsigned kNameBytes = 1024;

// Cuts text to at most count characters (UTF-8 code points).
std::string CutChars(const std::string& text, std::size_t count)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == count)
                return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

// A layer name the file can hold: the characters that other programs
// refuse in a table name (< > / \ " : ; ? * | = `) become "_". A character
// Windows-1252 lacks stays: releases before 2010 write it as its "\U+XXXX"
// escape, which readers turn back into the character.
std::string FileLayerName(const std::string& name)
{
    static const std::string kRefused = "<>/\\\":;?*|=`";
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        std::size_t n = 1;
        const auto lead = static_cast<unsigned char>(name[i]);
        if (lead >= 0xF0)
            n = 4;
        else if (lead >= 0xE0)
            n = 3;
        else if (lead >= 0xC0)
            n = 2;
        const std::string ch = name.substr(i, n);
        i += n;
        if (ch.size() == 1 && kRefused.find(ch[0]) != std::string::npos)
            out += '_';
        else
            out += ch;
    }
    return out;
}

// A line type record from its dashes; scaled or as stored.
std::unique_ptr<AcDbLinetypeTableRecord> MakeLinetype(const std::string& name, const std::string& description,
    const std::vector<double>& dashes, double factor)
{
    auto record = std::make_unique<AcDbLinetypeTableRecord>();
    if (record->setName(name) != Acad::eOk)
        return nullptr;
    record->setComments(description);
    const int count = std::min(int(dashes.size()), kMaxDashes);
    double length = 0.0;
    if (count >= 2) {
        record->setNumDashes(count);
        for (int i = 0; i < count; ++i) {
            const double dash = dashes[std::size_t(i)] * factor;
            record->setDashLengthAt(i, dash);
            length += std::fabs(dash);
        }
    }
    record->setPatternLength(length);
    return record;
}

// The name a layer's line style goes out with.
std::string LayerLinetypeName(KtDwg& drawing, std::int32_t style)
{
    if (style == -1 || style == -2)
        return "CONTINUOUS";
    if (style >= 0 && style <= kLastBuiltInStyleRow)
        return DwgExportBuiltInLinetypeName(style);
    KtTbl* styles = drawing.GetTablePtr(kTblIdStyle);
    return styles ? styles->GetRowName(style) : std::string();
}

} // namespace

int DwgExportHeader(KtDwg& drawing, AcDbDatabase& db)
{
    const double f = DwgExportCurrentState().factor;
    KtGeBox2d extent;
    if (drawing.GetExtent(extent, false)) {
        db.setExtmin(AcGePoint3d(extent.Min().x * f, extent.Min().y * f, 0.0));
        db.setExtmax(AcGePoint3d(extent.Max().x * f, extent.Max().y * f, 0.0));
    }
    const KtGeBox3d sheet = drawing.DrawingSheet();
    db.setLimmin(AcGePoint2d(sheet.Min().x * f, sheet.Min().y * f));
    db.setLimmax(AcGePoint2d(sheet.Max().x * f, sheet.Max().y * f));
    db.setCecolor(DwgExportColorIndex(drawing, drawing.PenColor()));
    db.setLtscale(drawing.GlobalLineScaleFactor());
    db.setCeltscale(drawing.LineScaleFactor());
    if (drawing.UnitAnglesCompass()) {
        db.setAngbase(kQuarterTurn);
        db.setAngdir(true);
    } else {
        db.setAngbase(0.0);
        db.setAngdir(drawing.UnitAnglesCW() != 0);
    }
    db.setAttmode(1);
    db.setAunits(DwgExportAngularUnits(drawing.UnitAngularType()));
    db.setAuprec(drawing.UnitAngularDecPrec());
    db.setChamfera(drawing.ChamferDistance1() * f);
    db.setChamferb(drawing.ChamferDistance2() * f);
    db.setFilletrad(drawing.FilletRadius() * f);
    db.setMeasurement(KtNumberSetting(kMeasurementSystem) ? 0 : 1);
    db.setLunits(DwgExportLinearUnits(drawing.UnitLinearType()));
    db.setLuprec(drawing.UnitLinearDecPrec());
    db.setOrthomode(drawing.SnapLockMode() == 4);
    db.setTextsize(drawing.TextHeight() * f);
    db.setDimunit(DwgExportDimensionUnits(drawing.DimLinearUnitType()));
    db.setDimdec(drawing.DimLinearUnitPrec() == -1 ? drawing.UnitLinearDecPrec() : drawing.DimLinearUnitPrec());
    db.setHeaderInt("$DIMAUNIT", DwgExportAngularUnits(drawing.DimAngularUnitType()));
    db.setHeaderInt("$DIMADEC",
        drawing.DimAngularUnitPrec() == -1 ? drawing.UnitAngularDecPrec() : drawing.DimAngularUnitPrec());
    db.setHeaderDouble("$DIMTXT", drawing.DimTextHeight());
    return 1;
}

int DwgExportLinetypes(KtDwg& drawing, AcDbDatabase& db)
{
    AcDbSymbolTable* table = db.getLinetypeTable();
    if (!table)
        return 0;
    const double f = DwgExportCurrentState().factor;
    const int current = drawing.PenStyle();
    const auto& builtIns = DwgExportBuiltInLinetypes();
    for (std::size_t row = 0; row < builtIns.size(); ++row) {
        const std::string name = KtCoreText(builtIns[row].nameId);
        auto record = MakeLinetype(name, KtCoreText(builtIns[row].descriptionId), builtIns[row].dashes, f);
        // A name the database has already (CONTINUOUS) keeps its own record.
        if (record)
            table->add(std::move(record));
        if (int(row) == current)
            db.setCeltype(name);
    }
    KtTbl* styles = drawing.GetTablePtr(kTblIdStyle);
    auto* userStyles = dynamic_cast<KtTbl_STYLE*>(styles);
    if (!styles || !userStyles)
        return 1;
    // The rows run from the table's base (the "by layer" row is -1), so
    // the last one is base + count - 1, not count - 1.
    int first = 0;
    unsigned count = 0;
    styles->GetRange(&first, &count);
    const int64_t end = int64_t(first) + count;
    for (int row = std::max(first, kFirstUserStyleRow); row < end; ++row) {
        const KtLineStyle* style = userStyles->UserStyle(row);
        const std::string name = styles->GetRowName(row);
        if (!style || name.empty())
            continue;
        std::vector<double> dashes;
        for (int i = 0; i < style->segmentCount(); ++i)
            dashes.push_back(style->segment(i));
        auto record = MakeLinetype(name, CutChars(style->description(), kDescriptionChars), dashes, f);
        if (record)
            table->add(std::move(record));
        if (row == current)
            db.setCeltype(name);
    }
    return 1;
}

int DwgExportLayers(KtDwg& drawing, AcDbDatabase& db)
{
    AcDbSymbolTable* table = db.getLayerTable();
    auto* layers = dynamic_cast<KtTbl_LAYER*>(drawing.GetLayerPtr());
    if (!table || !layers)
        return 0;
    AcDbSymbolTable* linetypes = db.getLinetypeTable();
    const int rows = layers->GetCount();
    const int passes = DwgExportLayerPasses(drawing);
    for (int pass = 0; pass < passes; ++pass) {
        // The pass beyond the drawing's layers (there when none is named
        // "0") stands for no drawing layer: it writes nothing.
        if (pass >= rows)
            continue;
        const int handle = layers->RowToLayer(pass);
        KtLayer layer;
        char buffer[kNameBytes] = {};
        if (!layers->GetLayer(handle, layer) || !layers->GetRowName(pass, buffer, sizeof buffer))
            continue;
        const std::string drawingName = buffer;
        std::string fileName = CutChars(FileLayerName(DwgExportCleanName(drawingName)), kLayerNameChars);
        if (fileName.empty())
            fileName.assign(1, '0');
        std::unique_ptr<AcDbLayerTableRecord> fresh;
        AcDbLayerTableRecord* record = nullptr;
        if (fileName == "0") {
            record = table->getAt<AcDbLayerTableRecord>("0");
        }
        if (!record) {
            fresh = std::make_unique<AcDbLayerTableRecord>();
            record = fresh.get();
        }
        const int colour = DwgExportColorIndex(drawing, layer.colour);
        // A layer's colour is one of 1 ... 255: by layer or by block has no
        // meaning for the layer itself.
        record->setColorIndex(colour >= 1 && colour <= 255 ? colour : 7);
        const std::string linetype = LayerLinetypeName(drawing, layer.style);
        if (linetypes && !linetype.empty() && linetypes->has(linetype))
            record->setLinetype(linetype);
        record->setIsFrozen((layer.state & KtLayer::kMasked) != 0);
        record->setIsLocked((layer.state & KtLayer::kBackground) != 0);
        record->setIsPlottable((layer.state & KtLayer::kFurther) == 0);
        if (fresh) {
            // A name the table holds already (the file's names ignore case)
            // takes the first free number.
            std::string candidate = fileName;
            for (unsigned n = 1; table->has(candidate); ++n) {
                char suffix[16];
                std::snprintf(suffix, sizeof suffix, "_%u", n);
                candidate = fileName + suffix;
            }
            if (fresh->setName(candidate) != Acad::eOk)
                return 0;
            if (table->add(std::move(fresh)) != Acad::eOk)
                continue;
            fileName = candidate;
        }
        if (layer.state & KtLayer::kCurrent)
            db.setClayer(fileName);
        DwgExportLayerMapAdd(drawingName, fileName, false);
    }
    return 1;
}

int DwgExportTextStyles(KtDwg& /*drawing*/, AcDbDatabase& db)
{
    AcDbSymbolTable* table = db.getTextStyleTable();
    if (!table)
        return 0;
    static const unsigned kStyles[][2] = {
        {kKt2IdsAcadStyleStandard, kKt2IdsAcadFontTxt},
        {kKt2IdsAcadStyleItalic, kKt2IdsAcadFontItalic},
        {kKt2IdsAcadStyleSimplex, kKt2IdsAcadFontSimplex},
        {kKt2IdsAcadStyleComplex, kKt2IdsAcadFontComplex},
    };
    for (const auto& row : kStyles) {
        const std::string name = KtCoreText(row[0]);
        // A name the database has (STANDARD) keeps the database's style.
        if (table->has(name))
            continue;
        auto record = std::make_unique<AcDbTextStyleTableRecord>();
        if (record->setName(name) != Acad::eOk)
            continue;
        record->setFileName(KtCoreText(row[1]));
        table->add(std::move(record));
    }
    return 1;
}
