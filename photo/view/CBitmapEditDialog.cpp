/*
 * Hands a picture to a modal editor window through one process-wide runner, and keeps both the
 * flattened copy that goes in and the edited one that comes back.
 */
#include "photo/view/CBitmapEditDialog.h"

namespace {

CBitmapEditRunner* g_runner = nullptr;

} // namespace

void CBitmapEditRunner::Install(CBitmapEditRunner* runner) { g_runner = runner; }

CBitmapEditRunner* CBitmapEditRunner::Get() { return g_runner; }

void CBitmapEditDialog::SetBitmap(const PfBitmap* bitmap)
{
    m_pPicture.reset();
    if (!bitmap)
        return;
    std::unique_ptr<PfBitmap> flat = PfBitmap::Create(bitmap->Width(), bitmap->Height(), PfPixelFormat::Rgb24);
    if (!flat)
        return;
    for (int y = 0; y < bitmap->Height(); ++y)
        for (int x = 0; x < bitmap->Width(); ++x) {
            const PfColor c = bitmap->GetPixel(x, y);
            const int a = c.A();
            // Rounded blend over white: black at alpha 128 gives (0 + 255 * 127 + 127) / 255 =
            // 127, alpha 255 gives v itself and alpha 0 gives 255.
            auto over = [a](int v) { return static_cast<std::uint8_t>((v * a + 255 * (255 - a) + 127) / 255); };
            flat->SetPixel(x, y, PfColor::Rgb(over(c.R()), over(c.G()), over(c.B())));
        }
    m_pPicture = std::move(flat);
}

std::unique_ptr<PfBitmap> CBitmapEditDialog::GetBitmap() const
{
    return m_pPicture ? m_pPicture->Clone() : nullptr;
}

int CBitmapEditDialog::DoModal(const std::string& title, DialogMode mode)
{
    m_strTitle = title;
    m_mode = mode;
    // Cleared so that a choice left by an earlier run cannot pass for this one's.
    m_nExitChoice = 0;
    CBitmapEditRunner* runner = CBitmapEditRunner::Get();
    return runner ? runner->Run(*this) : 0;
}
