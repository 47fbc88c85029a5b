#pragma once
// The picture commands: inserting a picture by two corners (455) that keep
// the image's proportions unless Shift is held, fitting a selected picture
// to two pairs of corresponding points (993), browsing for the picture file
// (456) and making a selected picture follow its image's proportions by
// height (457) or by width (458); and the five bar controls of the file
// name, the embed option, the two flips and the embed button, which serve
// both the insert command's bar and a selected picture's.
#include <string>

#include "core/commands/KtCmd.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlSimple.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGePoint.h"

class KtDbPicture;

// The picture file name the insert command uses, kept from one insertion to
// the next (at most 260 characters); setting it forgets the cached header.
const std::string& KtPictureFileName();
void KtSetPictureFileName(const std::string& name);

// The corner of a rectangle from s0 towards p that keeps an image of W x H
// pixels in proportion, growing the rectangle; p itself for an image
// without size.
KtGePoint3d KtPictureProportionalCorner(const KtGePoint3d& s0, const KtGePoint3d& p, double W, double H);

// The placement of picture fitted so that image point s0 lands on drawing
// point s1 and s2 on s3, in the picture's own axes; false (placement
// untouched) when the pairs' directions disagree, a factor is zero or a
// point is no number.
bool KtPictureAlignFit(const KtGeInstance& placement, const KtGePoint3d s[4], KtGeInstance& fitted);

class KtCmd_Picture : public KtCmd {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    KtDbEntity* AddEntity(KtEvent* event, unsigned flags) override;
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;
    void Move(KtEvent* event) override;
    void LBDown(KtEvent* event) override;
    void LBDrag(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

    const KtGeBox2d& Box() const { return m_box; }

private:
    // The second corner for cursor p: the proportional one unless Shift.
    KtGePoint3d SecondCorner(const KtGePoint3d& p, const KtEvent* event);
    KtGeBox2d m_box;
};

class KtCmd_PictureAlign : public KtCmd {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void LBUp(KtEvent* event) override;

private:
    void Prompt(unsigned id);
    KtDbPicture* m_picture = nullptr;
};

// ---- Controls ----

// 3414: the file name of the bar's picture, or the insert command's.
class KtCtl_PictureFilename : public KtCtlData {
public:
    KtCtl_PictureFilename();
    bool Init() override;
    void ApplyString(const char* text) override;
    void UpdateOnChange() override;
};

// 3415: embed the image of the picture being inserted.
class KtCtl_PictureEmbedCheck : public KtCtlCheckBox {
public:
    KtCtl_PictureEmbedCheck();
    bool Init() override;
};

// 3416 and 3417: the picture's horizontal and vertical flips.
class KtCtl_PictureFlip : public KtCtlCheckBox {
public:
    bool Init() override;
    void ApplyState(int state) override;
    void UpdateOnChange() override;

protected:
    KtCtl_PictureFlip(int id, bool horizontal) : KtCtlCheckBox(id), m_horizontal(horizontal) {}

private:
    bool m_horizontal;
};

class KtCtl_PictureFlipH : public KtCtl_PictureFlip {
public:
    KtCtl_PictureFlipH();
};

class KtCtl_PictureFlipV : public KtCtl_PictureFlip {
public:
    KtCtl_PictureFlipV();
};

// 3418: embeds the bar's picture's linked image; enabled while it is linked.
class KtCtl_PictureEmbedCmd : public KtCtlCommand {
public:
    KtCtl_PictureEmbedCmd();
    bool Init() override;
    void Apply() override;
    void UpdateOnChange() override;
};
