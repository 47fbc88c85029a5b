#pragma once
// The pictures a drawing uses, held once per drawing and file name: an image
// owns its pixels as one packed device-independent bitmap block (information
// header, colours, rows), shared by every user in its drawing, who count
// themselves in and out. Images are owned by the rows of the drawing's image
// table; KtImageLib is how picture users reach that table.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/tables/KtTblObject.h"
#include "platform/PfGdiTypes.h"

class HvLoad;
class HvSave;
class KtTblDrawing;

class KtImage : public KtTblObject {
public:
    KtImage() = default;
    explicit KtImage(const char* fileName);
    ~KtImage() override = default;

    // Stores path and answers 1 when a file is there, else 0 (the name is
    // kept either way).
    int SetFileName(const char* path);
    std::string FileName() const { return m_fileName; }
    // Case-sensitive equality of the file name.
    int IsEqual(const char* name) const;

    // Replaces the pixels by block; width and height are not changed.
    void SetDib(std::vector<uint8_t> block)
    {
        m_dib = std::move(block);
        TouchPixels();
    }
    const std::vector<uint8_t>& Dib() const { return m_dib; }
    // Changes whenever the pixels do (set, read, freed), and two pixel
    // changes, of one image or of two, never give the same value: a user that keeps something made from the pixels
    // (a decoded surface) checks it before using that again.
    uint64_t PixelRevision() const { return m_pixelRevision; }
    bool HasPixels() const { return !m_dib.empty(); }
    void SetWidth(unsigned width) { m_width = width; }
    void SetHeight(unsigned height) { m_height = height; }
    unsigned Width() const { return m_width; }
    unsigned Height() const { return m_height; }

    void SetOrigin(tagPOINT origin) { m_origin = origin; }
    tagPOINT Origin() const { return m_origin; }
    void SetWorldSize(double width, double height);
    double ActualWidth() const { return m_worldWidth; }
    double ActualHeight() const { return m_worldHeight; }

    // A non-zero flag also counts one more user wanting the pixels stored.
    void SetEmbedded(int embedded);
    int IsEmbedded() const { return m_embedded; }

    // Each answers the count before (AddRef...) or after (Release...).
    unsigned AddRef() { return m_refs++; }
    unsigned Release();
    unsigned AddRefEmbedded() { return m_embeddedRefs++; }
    unsigned ReleaseEmbedded();
    unsigned RefCount() const { return m_refs; }
    unsigned EmbeddedRefCount() const { return m_embeddedRefs; }

    // Expires when the image is deleted: a holder that outlives the image's
    // drawing checks it before giving the image back.
    std::weak_ptr<void> LifeToken() const { return m_life; }

    // Reads the picture file; 1 when the image holds pixels afterwards.
    int Load(const char* path);
    // Frees the pixels and the GL buffer.
    void FreeAll();

    // Red, green, blue and alpha bytes of the pixels, converted on demand;
    // conversion of pictures into GL buffers is not provided, so none.
    const uint8_t* GLImage(int transparent, PfColorRef key);
    unsigned GLWidth() const { return m_glWidth; }
    unsigned GLHeight() const { return m_glHeight; }
    void SetGLWidth(unsigned width) { m_glWidth = width; }
    void SetGLHeight(unsigned height) { m_glHeight = height; }
    void SetGLImage(void*, int) {}

    // The image record: file name, embedded byte, and when embedded the
    // block's size and bytes.
    void Save_CAD3D(HvSave& save) const;
    // Reads one record; -1. An embedded block whose size or header does not
    // agree with itself is passed over and no pixels are kept; a linked
    // picture is read from its file unless the reader skips pictures.
    int Load_CAD3D(HvLoad& load);

private:
    void TouchPixels();

    std::string m_fileName;
    std::vector<uint8_t> m_dib;
    uint64_t m_pixelRevision = 0;
    unsigned m_width = 0;
    unsigned m_height = 0;
    std::vector<uint8_t> m_gl;
    unsigned m_glWidth = 0;
    unsigned m_glHeight = 0;
    tagPOINT m_origin{0, 0};
    double m_worldWidth = 25.0;
    double m_worldHeight = 25.0;
    int m_embedded = 0;
    unsigned m_refs = 0;
    unsigned m_embeddedRefs = 0;
    int m_lastTransparent = 0;
    PfColorRef m_lastKey = 0;
    std::shared_ptr<void> m_life = std::make_shared<int>(0);
};

// Whether block is a packed bitmap whose header agrees with its size: the
// pixel decoder accepts it and the width and height at offsets 4 and 8 are
// the size it decodes.
bool KtImageDibIsSound(const std::vector<uint8_t>& block);

class KtImageLib {
public:
    // The drawing's shared image of name (one more reference), none for an
    // empty name, no drawing, no image table or a picture that cannot be read.
    static KtImage* LoadImageA(const std::string& name, KtTblDrawing* dwg, int embedded);
    // Gives one reference back; always 1.
    static int ReleaseImage(const char* name, KtTblDrawing* dwg, int embedded);
    // 0 without a drawing, else what the image table answers.
    static int SetImageEmbedded(const char* name, KtTblDrawing* dwg, int embedded);
};
