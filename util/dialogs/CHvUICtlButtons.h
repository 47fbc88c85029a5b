#pragma once
// The image list of the picture-drawing controls, and the controls that sit
// directly on the control base: bitmap buttons with a mouse-over picture and
// caption, a framed bitmap push button, a bitmap check box, an etched bevel,
// and thin combo-box and edit wrappers.
//
// Bound controls are plain windows of the dialog that the toolkit leaves
// for their wrapper to paint. The mouse-over caption lies on the dialog
// itself, so the dialog paints it: the button hooks the dialog's paint
// events while it lives.
#include <functional>
#include <memory>
#include <string>

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include "platform/PfBitmap.h"
#include "platform/PfImage.h"
#include "util/dialogs/CHvUICtl.h"

class wxComboBox;
class wxDC;
class wxPaintEvent;
class wxTextCtrl;

class CHvUIImageList {
public:
    // Takes the bitmap over and appends it; its index, or -1 for none or
    // for a size other than the list's. With a transparent colour, pixels
    // of that colour are left out when drawn.
    int addBitmap(std::unique_ptr<PfBitmap> bitmap, const PfColorRef* transparent);
    void deleteImageList();
    void setSize(wxSize size)
    {
        m_width = size.GetWidth();
        m_height = size.GetHeight();
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    wxSize Size() const { return wxSize(m_width, m_height); }
    int Count() const { return m_list.GetImageCount(); }
    const PfImage* Get(int index) const { return m_list.Get(index); }
    // Draws image index with its top-left at p; false outside the list.
    bool Draw(wxDC& dc, int index, wxPoint p) const;

private:
    PfImageList m_list;
    int m_width = 0;
    int m_height = 0;
};

// The disabled look: where the picture over white is dark the brush colour
// shows, where it is white the background stays (the raster operation
// 0xB8074A, dest = P ^ (S & (D ^ P)) per colour bit).
PfImage HvUIDisabledLook(const PfImage& picture, PfRgba brush, PfRgba background);

class CHvUICtlMMButton : public CHvUICtl {
public:
    using Callback = std::function<void(wxWindow*)>;

    CHvUICtlMMButton() = default;
    ~CHvUICtlMMButton() override;

    bool init(wxWindow* parent, int id, const wxPoint& position, std::unique_ptr<PfBitmap> normal,
              std::unique_ptr<PfBitmap> over, const PfColorRef* transparent, bool fit);
    // The picture index (0 normal, 1 mouse-over); repaints.
    void setImage(bool over);
    // A caption at captionAt over the background picture at imageAt.
    void setMouseOverData(const char* text, PfColorRef colour, wxPoint captionAt, std::unique_ptr<PfBitmap> image,
                          wxPoint imageAt, Callback callback);
    // A caption at the top-left of rect, over rect filled with fill.
    void setMouseOverData(const char* text, PfColorRef colour, PfColorRef fill, wxRect rect, Callback callback);
    // Shows the caption on the dialog (and calls the callback); hides it.
    void onMouseOver();
    void maskMouseOver();
    bool CaptionShown() const { return m_captionShown; }
    // Paints the caption (when shown) onto the dialog's context.
    void PaintCaption(wxDC& dc) const;

    // Paints the control into dc as its paint event does.
    virtual void Paint(wxDC& dc);
    const CHvUIImageList& Images() const { return m_images; }

    // Sends the parent a plain command with the control's id.
    virtual void onClick();

protected:
    void onPaint() override;
    void onLButtonUp(int keys, wxPoint& p) override;
    void onLButtonDown(int, wxPoint&) override {}
    void onLButtonDblClick(int, wxPoint&) override {}
    void onMouseMove(int keys, wxPoint& p) override;
    void onMouseEnter(wxPoint& p) override;
    void onMouseLeave(unsigned wParam, long lParam) override;

    // The picture to draw now.
    virtual int ImageIndex() const;
    // The picture drawn greyed while disabled: the normal one.
    virtual int DisabledIndex() const { return 0; }
    // Where the disabled picture goes across.
    virtual int DisabledLeft() const { return 0; }
    void PaintPicture(wxDC& dc);
    void HookParent();
    void Released() override;

    CHvUIImageList m_images;
    std::string m_caption;
    PfColorRef m_captionColour = 0;
    wxPoint m_captionAt;
    CHvUIImageList m_captionImages;
    wxPoint m_captionImageAt;
    Callback m_callback;
    PfColorRef m_fill = 0;
    wxRect m_fillRect;
    bool m_captionShown = false;

private:
    void OnParentPaint(wxPaintEvent& event);
    wxWindow* m_hooked = nullptr;
};

class CHvUICtlButton : public CHvUICtlMMButton {
public:
    // At the control's present place, without a mouse-over picture.
    bool init(wxWindow* parent, int id, std::unique_ptr<PfBitmap> picture, const PfColorRef* transparent, bool fit);
    void Paint(wxDC& dc) override;

protected:
    void onLButtonDown(int, wxPoint&) override { invalidate(); }
};

class CHvUICtlMMCheckBox : public CHvUICtlMMButton {
public:
    bool init(wxWindow* parent, int id, const wxPoint& position, std::unique_ptr<PfBitmap> unchecked,
              std::unique_ptr<PfBitmap> checked, bool initially, std::unique_ptr<PfBitmap> over,
              const PfColorRef* transparent);
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);

protected:
    void onLButtonUp(int keys, wxPoint& p) override;
    int ImageIndex() const override;
    int DisabledIndex() const override { return ImageIndex(); }
    int DisabledLeft() const override { return 15; }

private:
    bool m_checked = false;
};

class CHvUICtlBevel : public CHvUICtl {
public:
    bool init(wxWindow* parent, int id) { return Init(parent, id); }
    // The caption as drawn, with its blanks; empty for a vertical bevel.
    std::string CaptionText() const;
    void Paint(wxDC& dc);

protected:
    void onPaint() override;
};

class CHvUICtlComboBox : public CHvUICtl {
public:
    bool init(wxWindow* parent, int id);
    operator wxComboBox*() const { return m_combo; }
    virtual void onSelChange() {}

protected:
    int onWMCommand(int code, int id, wxWindow* sender) override;
    void onLButtonDown(int keys, wxPoint& p) override;

private:
    wxComboBox* m_combo = nullptr;
};

class CHvUICtlEdit : public CHvUICtl {
public:
    bool init(wxWindow* parent, int id);
    bool isReadOnly() const;
    void setMaxChars(int count);
    void setReadOnly(bool readOnly);
    void selectAll();

private:
    wxTextCtrl* m_edit = nullptr;
};
