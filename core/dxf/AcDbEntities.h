#pragma once
// The entity kinds of the drawing database. Each has the class name callers
// dispatch on (isA()->name()) and reads and writes its own DXF groups.
// Angles are radians here and degrees in the file (arcs, texts, inserts,
// points); an ellipse's start and end are its parameters, radians in both.
// Points are handed out and taken as world points. The planar kinds keep
// them as the file holds them, in the object coordinate system of their
// extrusion (AcDbOcs), so that what was read is written unchanged; their
// angles count in that system. A new normal keeps their world points. The
// polylines hand out their vertices as the file holds them (see there).
#include "core/dxf/AcDbObject.h"
#include "core/dxf/AcDbOcs.h"

#include <array>
#include <memory>

// Declares the run-time class of an entity kind.
#define KT2_DXF_CLASS(ClassName)                                    \
public:                                                             \
    static const AcRxClass kClass;                                  \
    const AcRxClass* isA() const override { return &kClass; }

class AcDbLine : public AcDbEntity {
    KT2_DXF_CLASS(AcDbLine)
    AcDbLine() = default;
    AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : m_start(start), m_end(end) {}
    AcGePoint3d startPoint() const { return m_start; }
    AcGePoint3d endPoint() const { return m_end; }
    void setStartPoint(const AcGePoint3d& p) { m_start = p; }
    void setEndPoint(const AcGePoint3d& p) { m_end = p; }
    AcGeVector3d normal() const { return m_normal; }
    void setNormal(const AcGeVector3d& n) { m_normal = n; }
    double thickness() const { return m_thickness; }
    void setThickness(double t) { m_thickness = t; }
    bool getGeomExtents(AcGePoint3d& lo, AcGePoint3d& hi) const override;
    bool readPair(const DxfPair& pair) override;
    void writeFields(DxfWriter& out) const override;

private:
    AcGePoint3d m_start, m_end;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    double m_thickness = 0.0;
};

// A ray (from the base point along the direction) and a construction line
// (both ways): R2000 on; not written to R12.
class AcDbRay : public AcDbEntity {
    KT2_DXF_CLASS(AcDbRay)
    AcGePoint3d basePoint() const { return m_base; }
    void setBasePoint(const AcGePoint3d& p) { m_base = p; }
    AcGeVector3d unitDir() const { return m_dir; }
    void setUnitDir(const AcGeVector3d& v) { m_dir = v; }
    bool readPair(const DxfPair& pair) override;
    void writeFields(DxfWriter& out) const override;
    bool isValidAfterRead() const override;

protected:
    AcGePoint3d m_base;
    AcGeVector3d m_dir = AcGeVector3d::kXAxis;
};

class AcDbXline : public AcDbRay {
    KT2_DXF_CLASS(AcDbXline)
    void writeFields(DxfWriter& out) const override;
};

class AcDbCircle : public AcDbEntity {
    KT2_DXF_CLASS(AcDbCircle)
    AcDbCircle() = default;
    AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
    AcGePoint3d center() const;
    void setCenter(const AcGePoint3d& p);
    double radius() const { return m_radius; }
    void setRadius(double r) { m_radius = r; }
    AcGeVector3d normal() const { return m_normal; }
    void setNormal(const AcGeVector3d& n);
    double thickness() const { return m_thickness; }
    void setThickness(double t) { m_thickness = t; }
    bool getGeomExtents(AcGePoint3d& lo, AcGePoint3d& hi) const override;
    bool readPair(const DxfPair& pair) override;
    void writeFields(DxfWriter& out) const override;
    bool isValidAfterRead() const override; // radius >= 0, finite

protected:
    AcGePoint3d m_center; // in the extrusion's system
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    double m_radius = 0.0;
    double m_thickness = 0.0;
};

class AcDbArc : public AcDbCircle {
    KT2_DXF_CLASS(AcDbArc)
    AcDbArc() = default;
    AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle, double endAngle)
        : AcDbCircle(center, normal, radius), m_startAngle(startAngle), m_endAngle(endAngle) {}
    double startAngle() const { return m_startAngle; }
    double endAngle() const { return m_endAngle; }
    void setStartAngle(double a) { m_startAngle = a; }
    void setEndAngle(double a) { m_endAngle = a; }
    bool readPair(const DxfPair& pair) override;
    void writeFields(DxfWriter& out) const override;

private:
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
};

// R2000 on; not written to R12.
class AcDbEllipse : public AcDbEntity {
    KT2_DXF_CLASS(AcDbEllipse)
    AcDbEllipse() = default;
    AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& majorAxis,
                double radiusRatio, double startParam = 0.0, double endParam = 6.283185307179586)
        : m_center(center), m_normal(normal), m_major(majorAxis), m_ratio(radiusRatio),
          m_start(startParam), m_end(endParam) {}
    AcGePoint3d center() const { return m_center; }
    AcGeVector3d normal() const { return m_normal; }
    AcGeVector3d majorAxis() const { return m_major; }
    AcGeVector3d minorAxis() const; // normal x major, scaled by the ratio
    double radiusRatio() const { return m_ratio; }
    double startAngle() const { return m_start; }
    double endAngle() const { return m_end; }
    Acad::ErrorStatus set(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& majorAxis,
                          double radiusRatio, double startParam, double endParam);
    bool getGeomExtents(AcGePoint3d& lo, AcGePoint3d& hi) const override;
    bool readPair(const DxfPair& pair) override;
    void writeFields(DxfWriter& out) const override;
    bool isValidAfterRead() const override; // ratio in (0, 1], axis not zero

private:
    AcGePoint3d m_center;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    AcGeVector3d m_major = AcGeVector3d::kXAxis;
    double m_ratio = 1.0;
    double m_start = 0.0;
    double m_end = 6.283185307179586;
};

class AcDbPoint : public AcDbEntity {
    KT2_DXF_CLASS(AcDbPoint)
    AcDbPoint() = default;
    explicit AcDbPoint(const AcGePoint3d& p) : m_position(p) {}
    AcGePoint3d position() const { return m_position; }
    void setPosition(const AcGePoint3d& p) { m_position = p; }
    AcGeVector3d normal() const { return m_normal; }
    void setNormal(const AcGeVector3d& n) { m_normal = n; }
    double ecsRotation() const { return m_rotation; }
    void setEcsRotation(double a) { m_rotation = a; }
    bool getGeomExtents(AcGePoint3d& lo, AcGePoint3d& hi) const override;
    bool readPair(const DxfPair& pair) override;
    void writeFields(DxfWriter& out) const override;

private:
    AcGePoint3d m_position;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    double m_rotation = 0.0;
};

// Four corners (groups 10 to 13); a three-cornered one repeats its third.
// A solid's and a trace's lie in their extrusion's system in the file, a 3D
// face's in the world.
class AcDbCornersEntity : public AcDbEntity {
public:
    Acad::ErrorStatus getPointAt(int index, AcGePoint3d& p) const;
    Acad::ErrorStatus setPointAt(int index, const AcGePoint3d& p);
    AcGeVector3d normal() const { return m_normal; }
    void setNormal(const AcGeVector3d& n);
    bool getGeomExtents(AcGePoint3d& lo, AcGePoint3d& hi) const override;
    bool readPair(const DxfPair& pair) override;
    void writeFields(DxfWriter& out) const override;

protected:
    // The system the corners are kept in: the extrusion's, the world's for
    // a 3D face.
    virtual AcDbOcs cornerSystem() const;
    std::array<AcGePoint3d, 4> m_corners{};
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    double m_thickness = 0.0;
};

class AcDbSolid : public AcDbCornersEntity {
    KT2_DXF_CLASS(AcDbSolid)
    void writeFields(DxfWriter& out) const override;
};

class AcDbTrace : public AcDbCornersEntity {
    KT2_DXF_CLASS(AcDbTrace)
    void writeFields(DxfWriter& out) const override;
};

// A 3D face; invisible edges in bits 1, 2, 4, 8.
class AcDbFace : public AcDbCornersEntity {
    KT2_DXF_CLASS(AcDbFace)
    int invisibleEdges() const { return m_edges; }
    void setInvisibleEdges(int flags) { m_edges = flags & 15; }
    bool readPair(const DxfPair& pair) override;
    void writeFields(DxfWriter& out) const override;

protected:
    AcDbOcs cornerSystem() const override;

private:
    int m_edges = 0;
};

// Single-line text. Horizontal mode (72): 0 left, 1 centre, 2 right,
// 3 aligned, 4 middle, 5 fit; vertical mode (73): 0 baseline, 1 bottom,
// 2 middle, 3 top.
class AcDbText : public AcDbEntity {
    KT2_DXF_CLASS(AcDbText)
    AcGePoint3d position() const;
    void setPosition(const AcGePoint3d& p);
    AcGePoint3d alignmentPoint() const;
    void setAlignmentPoint(const AcGePoint3d& p);
    bool hasAlignmentPoint() const { return m_hasAlignment; }
    // UTF-8; "\U+XXXX" and "\M+nXXXX" of the file already decoded.
    const std::string& textString() const { return m_text; }
    void setTextString(std::string text) { m_text = std::move(text); }
    double height() const { return m_height; }
    void setHeight(double h) { m_height = h; }
    double rotation() const { return m_rotation; }
    void setRotation(double a) { m_rotation = a; }
    double widthFactor() const { return m_widthFactor; }
    void setWidthFactor(double f) { m_widthFactor = f; }
    double oblique() const { return m_oblique; }
    void setOblique(double a) { m_oblique = a; }
    // The text style's name ("STANDARD" by default).
    const std::string& textStyle() const { return m_style; }
    void setTextStyle(std::string name) { m_style = std::move(name); }
    int horizontalMode() const { return m_hmode; }
    void setHorizontalMode(int mode) { m_hmode = mode; }
    int verticalMode() const { return m_vmode; }
    void setVerticalMode(int mode) { m_vmode = mode; }
    int generationFlags() const { return m_generation; } // 2 backwards, 4 upside down
    void setGenerationFlags(int flags) { m_generation = flags; }
    AcGeVector3d normal() const { return m_normal; }
    void setNormal(const AcGeVector3d& n);
    bool getGeomExtents(AcGePoint3d& lo, AcGePoint3d& hi) const override;
    bool readPair(const DxfPair& pair) override;
    void writeFields(DxfWriter& out) const override;

protected:
    void writeTextFields(DxfWriter& out, const char* subclass2) const;
    AcGePoint3d m_position, m_alignment; // in the extrusion's system
    bool m_hasAlignment = false;
    std::string m_text;
    double m_height = 1.0, m_rotation = 0.0, m_widthFactor = 1.0, m_oblique = 0.0, m_thickness = 0.0;
    std::string m_style = "STANDARD";
    int m_hmode = 0, m_vmode = 0, m_generation = 0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};

// Attribute definition (ATTDEF) and attribute (ATTRIB, owned by an insert).
class AcDbAttributeDefinition : public AcDbText {
    KT2_DXF_CLASS(AcDbAttributeDefinition)
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    const std::string& prompt() const { return m_prompt; }
    void setPrompt(std::string p) { m_prompt = std::move(p); }
    int flags() const { return m_flags; } // 1 invisible, 2 constant, 4 verify, 8 preset
    void setFlags(int f) { m_flags = f; }
    bool readPair(const DxfPair& pair) override;
    void writeFields(DxfWriter& out) const override;

protected:
    std::string m_tag, m_prompt;
    int m_flags = 0;
};

class AcDbAttribute : public AcDbAttributeDefinition {
    KT2_DXF_CLASS(AcDbAttribute)
    void writeFields(DxfWriter& out) const override;
};

// Multi-line text; contents keep the file's formatting codes ("\P" ...)
// with "\U+XXXX" decoded. Attachment (71) 1 ... 9 (top left ... bottom right).
class AcDbMText : public AcDbEntity {
    KT2_DXF_CLASS(AcDbMText)
    AcGePoint3d location() const { return m_location; }
    void setLocation(const AcGePoint3d& p) { m_location = p; }
    const std::string& contents() const { return m_contents; }
    void setContents(std::string text) { m_contents = std::move(text); }
    double textHeight() const { return m_height; }
    void setTextHeight(double h) { m_height = h; }
    double width() const { return m_width; }
    void setWidth(double w) { m_width = w; }
    int attachment() const { return m_attachment; }
    void setAttachment(int a) { m_attachment = a; }
    int flowDirection() const { return m_direction; }
    void setFlowDirection(int d) { m_direction = d; }
    double rotation() const { return m_rotation; }
    void setRotation(double a) { m_rotation = a; m_hasDirection = false; }
    AcGeVector3d direction() const;
    void setDirection(const AcGeVector3d& v) { m_xdir = v; m_hasDirection = true; }
    double lineSpacingFactor() const { return m_spacing; }
    void setLineSpacingFactor(double f) { m_spacing = f; }
    const std::string& textStyle() const { return m_style; }
    void setTextStyle(std::string name) { m_style = std::move(name); }
    AcGeVector3d normal() const { return m_normal; }
    void setNormal(const AcGeVector3d& n) { m_normal = n; }
    bool getGeomExtents(AcGePoint3d& lo, AcGePoint3d& hi) const override;
    bool readPair(const DxfPair& pair) override;
    void writeFields(DxfWriter& out) const override;

private:
    AcGePoint3d m_location;
    std::string m_contents, m_style = "STANDARD";
    double m_height = 1.0, m_width = 0.0, m_rotation = 0.0, m_spacing = 1.0;
    int m_attachment = 1, m_direction = 1;
    AcGeVector3d m_xdir = AcGeVector3d::kXAxis;
    bool m_hasDirection = false;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};

// One vertex of a polyline of any kind.
struct AcDbPolylineVertex {
    AcGePoint3d point;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    int flags = 0;                       // VERTEX group 70 (64 mesh vertex, 128 face record ...)
    std::array<int, 4> faceIndices{};    // a polyface record's 71 ... 74
    bool operator==(const AcDbPolylineVertex&) const = default;
};

// The light-weight polyline (LWPOLYLINE, R2000 on); written to R12 as a 2D
// POLYLINE. Its vertices are the file's: x and y in the extrusion's system,
// at the elevation; getPointAt gives a vertex in the world.
class AcDbPolyline : public AcDbEntity {
    KT2_DXF_CLASS(AcDbPolyline)
    const std::vector<AcDbPolylineVertex>& vertices() const { return m_vertices; }
    std::vector<AcDbPolylineVertex>& vertices() { return m_vertices; }
    unsigned numVerts() const { return static_cast<unsigned>(m_vertices.size()); }
    void addVertexAt(const AcGePoint2d& p, double bulge = 0.0, double startWidth = 0.0, double endWidth = 0.0);
    // Vertex index in world coordinates; eInvalidInput past the last.
    Acad::ErrorStatus getPointAt(unsigned index, AcGePoint3d& point) const;
    bool isClosed() const { return (m_flags & 1) != 0; }
    void setClosed(bool yes) { m_flags = yes ? (m_flags | 1) : (m_flags & ~1); }
    int flags() const { return m_flags; } // 1 closed, 128 line-type generation
    double elevation() const { return m_elevation; }
    void setElevation(double z) { m_elevation = z; }
    double constantWidth() const { return m_constantWidth; }
    void setConstantWidth(double w) { m_constantWidth = w; }
    AcGeVector3d normal() const { return m_normal; }
    void setNormal(const AcGeVector3d& n) { m_normal = n; }
    bool getGeomExtents(AcGePoint3d& lo, AcGePoint3d& hi) const override;
    bool readPair(const DxfPair& pair) override;
    void writeFields(DxfWriter& out) const override;

private:
    std::vector<AcDbPolylineVertex> m_vertices;
    int m_flags = 0;
    double m_elevation = 0.0, m_constantWidth = 0.0, m_thickness = 0.0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};

// POLYLINE with its VERTEX records and SEQEND. Flags (70): 1 closed, 8 3D,
// 16 polygon mesh, 64 polyface mesh; the kind decides the class. The
// vertices are the file's: a 2D polyline's in the extrusion's system at the
// elevation, the other kinds' in the world; vertexPosition gives the world.
class AcDbPolylineEntity : public AcDbEntity {
public:
    const std::vector<AcDbPolylineVertex>& vertices() const { return m_vertices; }
    virtual AcGePoint3d vertexPosition(const AcDbPolylineVertex& vertex) const { return vertex.point; }
    std::vector<AcDbPolylineVertex>& vertices() { return m_vertices; }
    int flags() const { return m_flags; }
    void setFlags(int f) { m_flags = f; }
    bool isClosed() const { return (m_flags & 1) != 0; }
    bool isSplined() const; // curve fit or spline fit (flags 2, 4)
    // Mesh counts (71, 72) of a polygon mesh; vertex and face counts of a polyface.
    int mCount() const { return m_m; }
    int nCount() const { return m_n; }
    void setCounts(int m, int n) { m_m = m; m_n = n; }
    double elevation() const { return m_elevation; }
    void setElevation(double z) { m_elevation = z; }
    double defaultStartWidth() const { return m_startWidth; }
    double defaultEndWidth() const { return m_endWidth; }
    void setDefaultWidths(double s, double e) { m_startWidth = s; m_endWidth = e; }
    AcGeVector3d normal() const { return m_normal; }
    void setNormal(const AcGeVector3d& n) { m_normal = n; }
    bool getGeomExtents(AcGePoint3d& lo, AcGePoint3d& hi) const override;
    bool readPair(const DxfPair& pair) override;
    void writeFields(DxfWriter& out) const override;
    // A VERTEX record's groups (the reader collects them after the POLYLINE).
    bool readVertexPair(AcDbPolylineVertex& v, const DxfPair& pair) const;
    // The subclass markers a VERTEX of this kind writes.
    virtual const char* vertexSubclass() const = 0;

protected:
    std::vector<AcDbPolylineVertex> m_vertices;
    int m_flags = 0, m_m = 0, m_n = 0;
    double m_elevation = 0.0, m_startWidth = 0.0, m_endWidth = 0.0, m_thickness = 0.0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};

class AcDb2dPolyline : public AcDbPolylineEntity {
    KT2_DXF_CLASS(AcDb2dPolyline)
    const char* vertexSubclass() const override { return "AcDb2dVertex"; }
    AcGePoint3d vertexPosition(const AcDbPolylineVertex& vertex) const override;
};
class AcDb3dPolyline : public AcDbPolylineEntity {
    KT2_DXF_CLASS(AcDb3dPolyline)
    const char* vertexSubclass() const override { return "AcDb3dPolylineVertex"; }
};
class AcDbPolyFaceMesh : public AcDbPolylineEntity {
    KT2_DXF_CLASS(AcDbPolyFaceMesh)
    const char* vertexSubclass() const override { return "AcDbPolyFaceMeshVertex"; }
};
class AcDbPolygonMesh : public AcDbPolylineEntity {
    KT2_DXF_CLASS(AcDbPolygonMesh)
    const char* vertexSubclass() const override { return "AcDbPolygonMeshVertex"; }
};

// Block reference (INSERT); attributes follow it in the file and are held here.
class AcDbBlockReference : public AcDbEntity {
    KT2_DXF_CLASS(AcDbBlockReference)
    // The block's name as written; blockTableRecord() resolves it.
    const std::string& blockName() const { return m_block; }
    void setBlockName(std::string name) { m_block = std::move(name); }
    AcDbObjectId blockTableRecord() const;
    AcGePoint3d position() const;
    void setPosition(const AcGePoint3d& p);
    AcGeVector3d scaleFactors() const { return m_scale; }
    void setScaleFactors(const AcGeVector3d& s) { m_scale = s; }
    double rotation() const { return m_rotation; }
    void setRotation(double a) { m_rotation = a; }
    AcGeVector3d normal() const { return m_normal; }
    void setNormal(const AcGeVector3d& n);
    const std::vector<std::unique_ptr<AcDbAttribute>>& attributes() const { return m_attributes; }
    void appendAttribute(std::unique_ptr<AcDbAttribute> attribute);
    bool getGeomExtents(AcGePoint3d& lo, AcGePoint3d& hi) const override;
    bool readPair(const DxfPair& pair) override;
    void writeFields(DxfWriter& out) const override;

protected:
    std::string m_block;
    AcGePoint3d m_position; // in the extrusion's system
    AcGeVector3d m_scale{1.0, 1.0, 1.0};
    double m_rotation = 0.0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    int m_columns = 1, m_rows = 1;
    double m_columnSpacing = 0.0, m_rowSpacing = 0.0;
    std::vector<std::unique_ptr<AcDbAttribute>> m_attributes;
};

// An insert of rows and columns (INSERT with 70 or 71 above 1).
class AcDbMInsertBlock : public AcDbBlockReference {
    KT2_DXF_CLASS(AcDbMInsertBlock)
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    double columnSpacing() const { return m_columnSpacing; }
    double rowSpacing() const { return m_rowSpacing; }
    void setArray(int columns, int rows, double columnSpacing, double rowSpacing);
    void writeFields(DxfWriter& out) const override;
};

// Leader (R2000 on; not written to R12).
class AcDbLeader : public AcDbEntity {
    KT2_DXF_CLASS(AcDbLeader)
    const std::vector<AcGePoint3d>& vertices() const { return m_vertices; }
    void appendVertex(const AcGePoint3d& p) { m_vertices.push_back(p); }
    int numVertices() const { return static_cast<int>(m_vertices.size()); }
    AcGePoint3d vertexAt(int i) const { return m_vertices.at(static_cast<std::size_t>(i)); }
    bool hasArrowHead() const { return m_arrow; }
    void enableArrowHead(bool yes = true) { m_arrow = yes; }
    bool isSplined() const { return m_splined; }
    void setSplined(bool yes) { m_splined = yes; }
    const std::string& dimensionStyle() const { return m_dimstyle; }
    AcGeVector3d normal() const { return m_normal; }
    bool getGeomExtents(AcGePoint3d& lo, AcGePoint3d& hi) const override;
    bool readPair(const DxfPair& pair) override;
    void writeFields(DxfWriter& out) const override;
    bool isValidAfterRead() const override; // two vertices at least

private:
    std::vector<AcGePoint3d> m_vertices;
    bool m_arrow = true, m_splined = false;
    std::string m_dimstyle = "Standard";
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};

// Kinds the database keeps without reading their geometry: dimensions,
// hatches, multi-lines, splines, solids, bodies, regions, viewports, shapes,
// tolerances, OLE frames, proxies, and any other record of the ENTITIES
// section ("AcDbEntity"). Their groups are kept as read; they are not written.
class AcDbUnknownEntity : public AcDbEntity {
public:
    explicit AcDbUnknownEntity(const AcRxClass* cls) : m_class(cls) {}
    const AcRxClass* isA() const override { return m_class; }
    const std::vector<DxfPair>& pairs() const { return m_pairs; }
    bool readPair(const DxfPair& pair) override;
    // The class of a DXF record name with its groups read so far (a
    // DIMENSION's kind is in its group 70); AcDbEntity::kClass when unknown.
    static const AcRxClass* classOf(std::string_view dxfName, int dimensionType = 0);
    void setClass(const AcRxClass* cls) { m_class = cls; }

private:
    const AcRxClass* m_class;
    std::vector<DxfPair> m_pairs;
};

// Class names of kinds the file writes as parts of others (a POLYLINE's
// vertices, a block's begin and end): no object of these is stored; they
// exist for callers that dispatch on every name.
namespace AcDbClassNames {
extern const AcRxClass kBlockBegin, kBlockEnd, kSequenceEnd, k2dVertex, k3dPolylineVertex,
    kPolyFaceMeshVertex, kPolygonMeshVertex, kFaceRecord;
} // namespace AcDbClassNames
