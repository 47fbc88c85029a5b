/*
 * Takes a picture that the window renders of itself, crops it to its content and hands it to a
 * bitmap encoder, the PDF writer or the print library. Saving picks the encoder from the ending of
 * the chosen name. For a PDF the picture first becomes a JPEG in a private folder, which is read
 * back whole, checked for a baseline frame and wrapped by the installed writer; the destination is
 * written as the last step. Printing shares the capture and the crop, and no state is kept between
 * calls.
 */
#include "photo/effects/ImageSaving.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "photo/effects/BitmapFitting.h"
#include "photo/effects/EditorServices.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfBitmap.h"
#include "platform/PfImage.h"
#include "platform/PfImageEncoder.h"
#include "platform/PfMessage.h"
#include "platform/PfStringTable.h"
#include "platform/PfUi.h"
#include "resources/pictavo/PictavoStringIds.h"

extern const PfModule g_pictavoModule;

namespace {

// "jpeg" and "tiff", which the chooser's filter offers, are saved as what
// they name rather than as BMP files with ".bmp" appended.
constexpr SaveEnding kEndings[] = {
    {"jpg", SaveKind::Jpeg, "image/jpeg"},
    {"jpeg", SaveKind::Jpeg, "image/jpeg"},
    {"pdf", SaveKind::Pdf, "image/jpeg"},
    {"tif", SaveKind::Tiff, "image/tiff"},
    {"tiff", SaveKind::Tiff, "image/tiff"},
    {"png", SaveKind::Png, "image/png"},
    {"bmp", SaveKind::Bmp, "image/bmp"},
};
// Stands outside kEndings, so SaveEndingTable does not list it; SaveEndingForPath returns it once
// no row has matched.
constexpr SaveEnding kOtherEnding{"", SaveKind::Bmp, "image/bmp"};

// Changes ASCII letters only and keeps the length, so positions in the result are also positions
// in the original path, and the bytes of UTF-8 names stay as they are.
std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The template with each "%s" replaced by the next argument as it stands:
// a path holding "%s" or "%n" is text here, never a format.
std::string FillIn(const std::string& format, std::initializer_list<std::string> args)
{
    std::string out;
    auto next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        // Only the template is scanned, not the inserted text: "%s: %s" with "a%s" and "b" gives
        // "a%s: b". When the arguments run out, a further "%s" is copied as text.
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && next != args.end()) {
            out += *next++;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

void ShowMessage(PfWindow* window, const std::string& text, PfMessageKind kind)
{
    PfMessageRequest request;
    request.text = text;
    request.caption = LoadResourceString(kIdsVerdigoImageEditor);
    request.kind = kind;
    request.buttons = PfMessageButtons::Ok;
    request.parent = window;
    PfMessageBox(request);
}

// The first "%s" of the message receives the command's name, the second the reason, so the order
// of the two arguments matters.
void ShowNotBuilt(PfWindow* window, unsigned command)
{
    ShowMessage(window,
        FillIn(LoadResourceString(kIdsCantExecuteTheCommandBecause), {LoadResourceString(command), LoadResourceString(kIdsNotBuiltYet)}),
        PfMessageKind::Warning);
}

void ShowFailedToSave(PfWindow* window, const std::string& path)
{
    ShowMessage(window, FillIn(LoadResourceString(kIdsFailedToSave), {path}), PfMessageKind::Error);
}

// The window's picture cropped to its content (white is the background).
std::unique_ptr<PfBitmap> CaptureAndCrop(PfWindow* window, int width, int height, int inset)
{
    auto capture = CaptureWindowImage(window, width, height, inset);
    if (!capture)
        return nullptr;
    // When cropping yields nothing the uncropped capture is returned, so null from here always
    // means that the capture itself failed.
    if (auto cropped = CropImageToContent(capture.get(), PfRgb(255, 255, 255)))
        return cropped;
    return capture;
}

// A folder only this user can open, removed with what it holds when the
// object goes.
class PrivateTempFolder {
public:
    PrivateTempFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pictavo-pdf-XXXXXX";
        // mkdtemp overwrites the X characters in place, so pattern holds the real name only after
        // success. On failure m_path stays empty, which is how callers learn that there is no
        // folder.
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~PrivateTempFolder()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    // A copy would name the same folder, and whichever object went first would delete it under the
    // other.
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Directories and pipes are refused before opening. An empty file succeeds with no bytes, so the
// caller must check the content.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

const char* const kSaveImageFilter =
    "JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|Windows Bitmap (*.bmp)|*.bmp|Exchangeable Image File(*.Exif)|*.Exif|Tag Image "
    "File Format(*.tif)|*.tif|Windows Metafile (*.WMF)|*.wmf|Portable Network Graphics (*.PNG)|*.png|Adobe PDF "
    "(*.PDF)|*.pdf|";

std::span<const SaveEnding> SaveEndingTable()
{
    return kEndings;
}

// The path is compared in lower case but returned as typed. Three-letter endings need no dot
// before them; "jpeg" and "tiff" need one unless they are the whole name. "Photo.JPEG" has '.' at
// position 5, just before its last four characters, and is a JPEG, while "photo.exif" matches no
// row and becomes "photo.exif.bmp".
SaveEnding SaveEndingForPath(const std::string& path, std::string* finalPath)
{
    const std::string lower = Lower(path);
    for (const SaveEnding& row : kEndings) {
        const size_t n = std::strlen(row.ending);
        // The ending is the name's last characters, whatever stands before them.
        if (lower.size() >= n && lower.compare(lower.size() - n, n, row.ending) == 0
            && (n == 3 || lower.size() == n || lower[lower.size() - n - 1] == '.')) {
            if (finalPath)
                *finalPath = path;
            return row;
        }
    }
    if (finalPath)
        *finalPath = path + ".bmp";
    return kOtherEnding;
}

// The MIME type is compared with its case. The result is a position in the encoder list, so 0 is a
// hit and only a negative number means none.
int GetImageEncoderClsid(const char* mimeType, PfClsid* clsid)
{
    if (!mimeType)
        return -1;
    const auto encoders = PfImageEncoders();
    for (size_t i = 0; i < encoders.size(); ++i)
        if (std::strcmp(encoders[i].mimeType, mimeType) == 0) {
            if (clsid)
                *clsid = encoders[i].clsid;
            return static_cast<int>(i);
        }
    return -1;
}

std::unique_ptr<PfBitmap> CaptureWindowImage(PfWindow* window, int width, int height, int inset)
{
    PfImage shown;
    if (!PfGetUi().RenderWindowImage(window, shown) || shown.IsEmpty())
        return nullptr;
    auto picture = PfBitmap::FromImage(shown, PfPixelFormat::Rgb24);
    // A width of 0 alone selects the whole picture; height and inset are then ignored.
    if (!picture || width == 0)
        return picture;
    // A width of 100 with an inset of 5 leaves 90 columns. The sums stay in 64 bits until
    // SizeAllowed has passed them, because they can exceed an int and the casts below would cut
    // them.
    const int64_t w = int64_t{width} - 2 * int64_t{inset}, h = int64_t{height} - 2 * int64_t{inset};
    if (!PfBitmap::SizeAllowed(w, h))
        return nullptr;
    return picture->Clone(PfRect{inset, inset, int(w), int(h)}, PfPixelFormat::Rgb24);
}

void SaveWindowImageAs(PfWindow* window, int width, int height, int inset)
{
    // The picture is taken before the chooser opens, so a failed capture is reported without first
    // asking for a name.
    auto picture = CaptureAndCrop(window, width, height, inset);
    if (!picture) {
        ShowMessage(window, LoadResourceString(kIdsNotEnoughMemoryForExportImage), PfMessageKind::Error);
        return;
    }
    PfFileRequest request;
    request.parent = window;
    request.title = LoadResourceString(kIdsSaveEffectImage);
    request.filter = kSaveImageFilter;
    request.save = true;
    request.defaultExtension = ".jpg";
    request.overwritePrompt = true;
    const std::string chosen = PfGetUi().ChooseFile(request);
    // An empty name means that nothing was chosen, which ends the save without a message.
    if (chosen.empty())
        return;
    std::string path;
    const SaveEnding ending = SaveEndingForPath(chosen, &path);
    PfClsid clsid;
    // The PDF row carries the JPEG type, so this one lookup also finds the encoder for the PDF's
    // intermediate file.
    GetImageEncoderClsid(ending.mimeType, &clsid);
    if (ending.kind != SaveKind::Pdf) {
        if (PfSaveBitmap(*picture, path, clsid) != PfStatus::Ok)
            ShowFailedToSave(window, path);
        return;
    }
    if (!IsPdfWriterInstalled()) {
        ShowNotBuilt(window, kIdsSaveAsPdfCommand);
        return;
    }
    // The page's JPEG goes to a folder of our own, never to a fixed name in
    // a folder that others can write to.
    PrivateTempFolder temp;
    const std::string jpegPath = temp.Path() + "/TEMPPDF.jpg";
    // The empty folder path must be tested first: jpegPath would otherwise name a file in the root
    // folder. The folder lives until the function returns, after SaveJpegAsPdf has read the JPEG.
    if (temp.Path().empty() || PfSaveBitmap(*picture, jpegPath, clsid) != PfStatus::Ok
        || !SaveJpegAsPdf(jpegPath, path, picture->Width(), picture->Height()))
        ShowFailedToSave(window, path);
}

void PrintWindowImage(PfWindow* window, int width, int height, int inset)
{
    auto picture = CaptureAndCrop(window, width, height, inset);
    // Unlike saving, a failed capture ends printing without a message.
    if (!picture)
        return;
    if (!IsPrintImageEnhancedInstalled()) {
        ShowNotBuilt(window, kIdsPrintCommand);
        return;
    }
    PrintImageEnhanced(window, picture.get(), 0, nullptr);
}

bool SaveJpegAsPdf(const std::string& jpegPath, const std::string& pdfPath, int widthPixels, int heightPixels,
    std::string* errorText)
{
    // Returns false in each case, so that a check can store its reason and leave in one statement.
    auto fail = [errorText](const std::string& why) {
        if (errorText)
            *errorText = why;
        return false;
    };
    std::vector<uint8_t> jpeg;
    if (!ReadWholeFile(jpegPath, jpeg))
        return fail(jpegPath + " cannot be read");
    // ReadJpegFrameInfo takes the length as an int, so a larger size must be refused before the
    // cast.
    if (jpeg.size() > static_cast<size_t>(INT32_MAX))
        return fail(jpegPath + " is too large for a PDF page");
    int width = 0;
    uint16_t height = 0;
    char components = 0;
    // Without a baseline frame there is no page to show: write nothing
    // rather than an empty document.
    if (!ReadJpegFrameInfo(jpeg.data(), static_cast<int>(jpeg.size()), &width, &height, &components))
        return fail(jpegPath + " has no baseline JPEG frame");
    if (!IsPdfWriterInstalled())
        return fail("the PDF writer is not built yet");
    // Dividing by 72 makes one pixel one point: 144 pixels give 2 inches, or 144 points. Pictures
    // below 72 pixels still get a page of one inch.
    const double pageWidth = std::max(1.0, widthPixels / 72.0), pageHeight = std::max(1.0, heightPixels / 72.0);
    void* pdf = PdfCreate(pageWidth, pageHeight);
    if (!pdf)
        return fail("out of memory for the PDF");
    // The pixel size comes from the JPEG's own frame, while the caller's numbers set only the page
    // size. Three components mean colour.
    PdfAddJpegPage(pdf, width, height, static_cast<uint32_t>(jpeg.size()), jpeg.data(), components == 3);
    uint32_t size = PdfFinish(pdf);
    std::vector<uint8_t> bytes(size);
    // size goes in as the room in bytes and comes back as the PDF's size. The call comes before
    // the check below because it also frees the PDF, even when the size is 0.
    PdfCopyAndFree(pdf, bytes.data(), &size);
    if (size != bytes.size() || bytes.empty())
        return fail("the PDF could not be completed");
    PfAtomicFile file(pdfPath);
    // Commit runs only after a complete write, so a partial PDF is not put in place.
    if (!file.Write(bytes.data(), bytes.size()) || !file.Commit())
        return fail(file.ErrorText());
    return true;
}

int ReadJpegFrameInfo(const uint8_t* data, int length, int* width, uint16_t* height, char* components)
{
    if (!data || length < 11)
        return 0;
    // The first segment must be the JFIF one right after the start marker. The test for 11 bytes
    // above covers the reads up to data[10].
    if (data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF || data[3] != 0xE0)
        return 0;
    if (std::memcmp(data + 6, "JFIF", 4) != 0 || data[10] != 0)
        return 0;
    const int64_t size = length;
    auto be16 = [data](int64_t at) { return (int64_t{data[at]} << 8) | data[at + 1]; };
    // offset: where the current segment's length stands (2 bytes after its marker).
    int64_t offset = 4;
    int64_t segment = be16(offset);
    while (true) {
        // A length below 2 cannot hold itself: the stream is damaged.
        if (segment < 2)
            return 0;
        // The length counts its own two bytes but not the marker. With offset 4 and a length of 16
        // the next marker stands at 20, and its length at 22. Since segment is at least 2, each
        // round moves forward and the loop ends.
        const int64_t next = offset + segment; // the next segment's marker
        if (next >= size)
            return 0;
        if (data[next] != 0xFF)
            return 0;
        if (next + 1 >= size)
            return 0;
        // From this marker the length is at +2, the sample precision at +4, the height at +5, the
        // width at +7 and the component count at +9. Other markers are stepped over by their
        // length. The outputs are written only on success.
        if (data[next + 1] == 0xC0) {
            if (next + 9 >= size)
                return 0;
            if (height)
                *height = static_cast<uint16_t>(be16(next + 5));
            if (width)
                *width = static_cast<int>(be16(next + 7));
            if (components)
                *components = static_cast<char>(data[next + 9]);
            return 1;
        }
        offset = next + 2;
        if (offset + 1 >= size)
            return 0;
        segment = be16(offset);
    }
}

std::string LoadResourceString(int id)
{
    // The cast below would turn -1 into 4294967295, a different id.
    if (id < 0)
        return {};
    const char* text = g_pictavoModule.Find(static_cast<uint32_t>(id));
    return text ? text : "";
}
