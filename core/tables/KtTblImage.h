#pragma once
// The image table (109) of a drawing: one row per picture file, named by the
// file name as given and found without regard to case, owning the shared
// KtImage. Its block in the drawing file is a count and one image record per
// row; rows read from it keep their embedded pixels.
#include "core/tables/KtImage.h"
#include "core/tables/KtTbl.h"

class KtTbl_IMAGE : public KtTbl {
public:
    // The shared image of name, loaded from its file on first use; one more
    // reference. None when the file cannot be read (no row is kept).
    KtImage* LoadImageA(const char* name, int embedded);
    // One reference given back; the last one deletes the row. Always 1.
    int ReleaseImage(const char* name, int embedded);
    // Counts a user wanting (non-zero) or no longer wanting (0) the pixels
    // stored in the drawing; always 1.
    int SetImageEmbedded(const char* name, int embedded);
    // The image of the row named name; none for an empty or unknown name.
    KtImage* FindImage(const char* name);

    // Writes the count and every image's record; nothing at all without rows,
    // so drawings without pictures carry no image record.
    void Save_CAD3D(KtSaveContext& context) override;
    // Reads the block into rows: an image with embedded pixels becomes a row
    // (or gives them to a row of that name still without pixels), counted as
    // embedded and held by the drawing until it closes; linked pictures are
    // not read from disk here. Texture items
    // that found no picture before the block was read take theirs after it.
    int Load_CAD3D(KtLoad& load) override;

private:
    KtImage* GetImage(const char* name);
    KtImage* GetImage(int row);
};
