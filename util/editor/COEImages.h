#pragma once
// The Images tab of an object: six picture slots (slot 1 the main picture),
// each with its season, its default mark and a button that files the picture
// into a favourites folder. A slot's picture is a Pictures row that names
// the file where it lies; the pane never copies or moves a picture file.
//
// The logic holds what each slot shows; the window layer draws it, hands the
// user's clicks to the handlers below and installs the picture chooser (a
// file dialog with a season list).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/PfImage.h"
#include "platform/PfWindow.h"
#include "util/editor/COEIds.h"
#include "util/editor/CSubPane.h"
#include "util/sql/CSql.h"

class CategoryNodeInfo;

class COEImages : public CSubPane {
public:
    static constexpr int kSlots = 6;
    enum eControl : int { kImage1 = 7229, kDefault1 = 7235, kAddToFavorites1 = 7285 };
    // The picture a slot shows, and the size of the square thumbnails.
    static constexpr int kPictureWidth = 148;
    static constexpr int kPictureHeight = 162;
    static constexpr int kBigThumbnail = 200;
    static constexpr int kListPicture = 75;
    static constexpr int kSeasonType = 5;

    struct Slot {
        bool enabled = false;   // its Default box and Add To Favorites button
        bool isDefault = false; // the Default box's check mark
        PfImage picture;        // empty: none shown
    };
    struct Season {
        std::string text;
        int infoID = -1;
    };
    // What the picture chooser is asked: the file dialog's title, filter
    // (pairs of description and patterns joined by "|"), first folder and
    // name, and the seasons with the one shown first (-1: none).
    struct PictureRequest {
        PfWindow* parent = nullptr;
        std::string title;
        std::string filter;
        std::string folder;
        std::string fileName;
        std::vector<Season> seasons;
        int season = -1; // an index into seasons
    };
    struct PictureChoice {
        std::string path;
        int season = -1; // an index into the request's seasons; -1: none
    };
    // None: cancelled.
    using PictureChooser = std::function<std::optional<PictureChoice>(const PictureRequest&)>;

    COEImages();
    ~COEImages() override;
    using CSubPane::CreateSubPane;
    bool CreateSubPane(COECommandTarget* parent, PfRect rect, bool show) override;
    void SetWindow(PfWindow* window) { m_window = window; }
    // Without one, the window bridge's file chooser picks a file and the
    // slot keeps its season.
    void SetPictureChooser(PictureChooser chooser) { m_chooser = std::move(chooser); }

    void SetObject(CategoryNodeInfo* node);
    // Sets, replaces or removes the picture of slot 1 to 6.
    void SetImage(int slot);
    void OnClickImage1() { SetImage(1); }
    void OnClickImage2() { SetImage(2); }
    void OnClickImage3() { SetImage(3); }
    void OnClickImage4() { SetImage(4); }
    void OnClickImage5() { SetImage(5); }
    void OnClickImage6() { SetImage(6); }
    void OnBnClickedBtnDefault1() { MakeDefault(1); }
    void OnBnClickedBtnDefault2() { MakeDefault(2); }
    void OnBnClickedBtnDefault3() { MakeDefault(3); }
    void OnBnClickedBtnDefault4() { MakeDefault(4); }
    void OnBnClickedBtnDefault5() { MakeDefault(5); }
    void OnBnClickedBtnDefault6() { MakeDefault(6); }
    void OnBnClickedBtnAddtofavorites1() { AddToFavorites(1); }
    void OnBnClickedBtnAddtofavorites2() { AddToFavorites(2); }
    void OnBnClickedBtnAddtofavorites3() { AddToFavorites(3); }
    void OnBnClickedBtnAddtofavorites4() { AddToFavorites(4); }
    void OnBnClickedBtnAddtofavorites5() { AddToFavorites(5); }
    void OnBnClickedBtnAddtofavorites6() { AddToFavorites(6); }
    // The slot's picture becomes the object's default picture.
    void MakeDefault(int slot);
    // Files the slot's picture into a favourites folder.
    void AddToFavorites(int slot);

    // Slot 1 to 6.
    const Slot& GetSlot(int slot) const { return m_slots[clampSlot(slot) - 1]; }
    CategoryNodeInfo* GetNode() const { return m_node; }
    // The season table of the last picture chooser.
    const std::vector<Season>& SeasonTable() const { return m_seasons; }

    // The stored form of a path read as this system reads it: backslashes
    // as "/"; whether it is absolute ("/" or a drive letter first).
    static std::string StoredToPath(const std::string& stored);
    static bool IsAbsolutePath(const std::string& path);
    // The folder a stored subcategory image folder names, ending with "/":
    // a relative one lies in the image library folder.
    static std::string ImageFolder(const std::string& stored, const std::string& library);
    // The full path of a stored picture name: a bare name lies in the
    // subcategory's folder (already resolved), a relative path in the library.
    static std::string PicturePath(const std::string& stored, const std::string& folder, const std::string& library);

private:
    static int clampSlot(int slot) { return slot < 1 ? 1 : slot > kSlots ? kSlots : slot; }
    void ClearSlot(int slot);
    void StoreThumbnail(int slot, const char* column, class CHvUIBmp& picture, int edge);
    void ShowError(const std::exception& error) const { DisplaySQLError(m_window, error); }
    std::optional<PictureChoice> Choose(const PictureRequest& request);
    // The pane's own default pair, in one transaction; throws.
    void WriteDefault(int slot);

    CSqlConnection m_connection;
    PfWindow* m_window = nullptr;
    CategoryNodeInfo* m_node = nullptr;
    Slot m_slots[kSlots];
    std::vector<Season> m_seasons;
    PictureChooser m_chooser;
};
