#pragma once
// The picture entity: a raster image stretched over a rectangle placed in the
// drawing (origin corner, width and height in drawing units, rotation about
// the origin), optionally mirrored. The image is either linked (the file name
// is kept and the pixels come, shared, from the owning drawing's image table)
// or embedded (the entity owns a packed DIB and writes it into the file).
//
// A packed DIB is a BITMAPINFOHEADER, its colour table and the pixel rows.
// Blocks that come from outside (a drawing record, a caller) are checked
// before anything reads their pixels: a block whose header does not describe
// what it holds is kept as it came (and written back unchanged) but drawn as
// the placeholder and never painted into.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtDbEntity.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGePoint.h"

class KtGeBox3d;
class KtImage;
class KtView;
struct CRect;

// What a packed DIB's header says about the block, when it fits it.
struct KtPictureDibLayout {
    std::int32_t width = 0;       // pixels
    std::int32_t height = 0;      // pixels, absolute value of biHeight
    bool topDown = false;         // biHeight < 0
    std::uint16_t bitCount = 0;   // 1, 4, 8, 16, 24 or 32
    std::uint16_t planes = 0;
    std::uint32_t headerSize = 0; // biSize
    std::uint32_t colours = 0;    // colour-table entries
    std::uint64_t bitsOffset = 0; // header and colour table
    std::uint64_t stride = 0;     // bytes of one pixel row
};

// Whether block holds an uncompressed (or BI_BITFIELDS 16/32-bit) DIB whose
// header, colour table and pixel rows all lie within its size; layout (when
// given) receives what the header says. Never reads past size.
bool KtPictureDibCheck(const std::uint8_t* block, std::size_t size, KtPictureDibLayout* layout = nullptr);

// Source rectangle of a picture's image, in pixels (a mirror exchanges ends).
struct KtPictureSrc {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class KtDbPicture : public KtDbEntity {
public:
    static constexpr std::int32_t kType = 16;
    static constexpr std::int32_t kClass = 9;
    static constexpr int kEditDlg = 2162;
    static constexpr int kEditRows = 7;
    // The quarter turn of the corner walk.
    static constexpr double kQuarterTurn = 1.5707963267948977;
    // The file version from which the placement is stored in instance form.
    static constexpr std::uint32_t kInstanceFormVersion = 413;
    // The largest bitmap a record may carry (bytes); larger sizes are
    // refused as damaged before anything is allocated.
    static constexpr std::uint32_t kMaxRecordBitmap = 0x40000000u;

    static const KtDbClass classKtDbPicture;
    static std::unique_ptr<KtDbEntity> CreateObject() { return std::make_unique<KtDbPicture>(); }
    static const KtDbClass& GetThisClass() { return classKtDbPicture; }

    KtDbPicture();
    // fileName null: an empty name.
    KtDbPicture(const char* fileName, const KtGeInstance& placement);
    KtDbPicture(const KtDbPicture& other);
    KtDbPicture& operator=(const KtDbPicture& other) = delete;
    ~KtDbPicture() override;

    void CopyData(const KtDbPicture& other);

    // ---- Accessors and setters (each setter one recorded change) ------------------
    const KtGeInstance& Instance() const { return m_instance; }
    void SetInstance(const KtGeInstance& instance);
    // "** Embedded **" for an embedded image, else the stored name.
    std::string Filename() const;
    // The stored name as it is.
    const std::string& StoredFilename() const { return m_fileName; }
    void SetFilename(const std::string& name);
    // The bitmap (loaded first when none is held), or a copy of it owned by
    // the caller when copy is non-zero. Null when there is none.
    const std::vector<std::uint8_t>* DIB();
    std::unique_ptr<std::vector<std::uint8_t>> DIBCopy();
    // Frees an owned bitmap, empties the name, keeps a copy of bitmap (copy
    // non-zero) or bitmap itself; the entity owns the result.
    void SetDIB(std::unique_ptr<std::vector<std::uint8_t>> bitmap);
    void SetDIB(const std::vector<std::uint8_t>* bitmap, int copy);
    bool IsImageEmbedded() const { return HasBitmap() && m_fileName.empty(); }
    int IsDibLocal() const { return m_dibLocal; }
    void SetDibLocal(int flag) { m_dibLocal = flag ? 1 : 0; }
    int IsFlippedH() const { return m_flipH; }
    int IsFlippedV() const { return m_flipV; }
    void SetFlipH(int flag);
    void SetFlipV(int flag);
    void EmbedImage();
    void ScaleToBitmap(int byHeight);
    // Paints the owned image under a world extent with the sheet colour, as
    // one recorded change; the rotation is taken into account.
    void Mask(const KtGeBox3d& extent);
    int GetCorners(KtGePoint3d points[4], double margin) const;
    // Loads the linked image from the owning drawing's image table; whether
    // a bitmap is now held.
    bool LoadImageA();
    bool HasBitmap() const { return m_ownDib != nullptr || m_sharedDib != nullptr; }
    // The held block (owned or shared); null when none.
    const std::vector<std::uint8_t>* HeldDib() const;
    // Whether the held block is one that can be drawn and painted.
    bool IsDibSound() const;

    // Clips the world corners to the view and adjusts src; 1 when visible.
    static int ClipPicture(KtView* view, KtGePoint3d corners[4], KtPictureSrc& src, double w, double h,
                           bool upright);
    int ClipPicture(KtView* view, KtGePoint3d corners[4], KtPictureSrc& src, bool upright) const;

    // ---- Entity operations -------------------------------------------------------
    const KtDbClass& GetRuntimeClass() const override;
    std::int32_t GetTYPE(KtSaveContext& ctx) const override;
    std::int32_t GetTYPE() const override { return kType; }
    std::int32_t Type() const override { return kType; }
    std::int32_t Class() const override { return kClass; }
    int IsSelectable(std::int32_t commandId, int flag) override;
    int RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView* view) override;
    int RegionTest3D(int mode, const KtGeBox3d& box, const KtGePoly& poly, KtView* view) override;
    int IsOnFence(KtTransform& transform, const KtGePoint3d* points, int count, KtView* view) override;
    KtStatus Render(KtDC* dc, unsigned renderFlags) override;
    int isHit(KtHit& hit) override;
    int TransformBy(const KtGeMatrix3d& m) override;
    int CanIsoTransform() override { return 0; }
    KtGeMatrix3d ECSMatrix() const override;
    void AddControls(KtControlBarFace* control, int how) override;
    bool GetExtent(KtGeExtent& extent) override;
    std::unique_ptr<KtDbEntity> Copy() const override;
    int GetAbout(KtGePoint3d& point) const override;
    bool Is3D() const override;
    AcGeVector3d normal() const override { return m_normal; }
    void setNormal(const AcGeVector3d& n) override { m_normal = n; }
    void Save_CAD3D(KtSaveContext& ctx) override;
    void Load_CAD3D(KtLoad& load) override;
    void Inquire(KtDlg_InquireProperties* dialog) override;
    int EditDlgID() override { return kEditDlg; }
    // The rows are one table for all pictures: the dialog fills it from
    // each selected picture in turn and applies it to each.
    EDITDLGDATA* EditDlgDataPtr() override;
    int EditDlgDataCount() override { return kEditRows; }
    void EditDlgSetData() override;
    void EditDlgApply() override;

    // The decoded image of the held block, made when first drawn; null when
    // the block is not sound. Dropped whenever the block changes.
    std::shared_ptr<void> ImageSurface() const;

private:
    void DropBitmap();
    void ForgetSurface() const;

    std::string m_fileName;
    std::unique_ptr<std::vector<std::uint8_t>> m_ownDib; // owned bitmap
    const std::vector<std::uint8_t>* m_sharedDib = nullptr; // the image table's
    const KtImage* m_sharedImage = nullptr; // the image holding it
    std::weak_ptr<void> m_sharedLife; // expires with the shared image
    std::string m_sharedPath;         // the name the image table holds it by
    std::int32_t m_flipV = 0;
    std::int32_t m_flipH = 0;
    AcGeVector3d m_normal{0.0, 0.0, 1.0};
    KtGeInstance m_instance;
    std::int32_t m_dibLocal = 0;
    mutable std::shared_ptr<void> m_surface; // cairo image surface of the block
    mutable const void* m_surfaceOf = nullptr;
    mutable std::uint64_t m_surfaceRevision = 0; // of the shared image's pixels

};
