#pragma once
// The command buttons the content pages put on the content bar: a 22-pixel
// picture button whose control id is its command id. The subclasses differ
// in what Apply does with the bar's current page.
#include "core/bars/KtPageWindow.h"
#include "core/entities/KtCtlSimple.h"

class KtBar_Content;
class KtContentPage;

class KtCtl_BitmapButton : public KtCtlCommand, public KtPageWindow {
public:
    KtCtl_BitmapButton() = default;
    ~KtCtl_BitmapButton() override;

    // A hidden child window (0, 0, 22, 22) with the command id as window id
    // (null parent: without a toolkit window); the control's command and
    // picture.
    virtual bool Create(wxWindow* parent, int commandId, int pictureId);
    // The bar whose current page the button works on (the window's parent).
    void SetBar(KtBar_Content* bar) { m_bar = bar; }
    KtBar_Content* Bar() const { return m_bar; }

    // The bar's current page; null without a bar or page.
    KtContentPage* CurrentPage() const;

private:
    KtBar_Content* m_bar = nullptr;
};

class KtCtl_ContentBrowse : public KtCtl_BitmapButton {
public:
    void Apply() override;
};
class KtCtl_ContentExplore : public KtCtl_BitmapButton {
public:
    void Apply() override;
};
// The hatch pages' options button: sends 353.
class KtCtl_ContentHatchOptions : public KtCtl_BitmapButton {
public:
    void Apply() override;
};
