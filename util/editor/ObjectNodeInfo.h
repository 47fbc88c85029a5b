#pragma once
// One object of a loaded catalogue-tree node: the names and picture the
// subcategory pane shows, the thumbnail bytes and the image it became.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class ObjectNodeInfo {
public:
    // The widths of the texts in characters; a longer text is cut to fit, on
    // a character boundary.
    static constexpr size_t kNameChars = 255;
    static constexpr size_t kClimateZonesChars = 127;
    static constexpr size_t kPictureFileNameChars = 259;

    ObjectNodeInfo();
    ~ObjectNodeInfo();
    ObjectNodeInfo(const ObjectNodeInfo&) = delete;
    // Copies everything but the lock; the thumbnail moves over, leaving the
    // source without one (and so with Size 0).
    ObjectNodeInfo* operator=(ObjectNodeInfo* source);
    ObjectNodeInfo& operator=(ObjectNodeInfo& source);

    void Lock() { m_lock.lock(); }
    void Unlock() { m_lock.unlock(); }

    // The part of the picture path after its last "\" or "/" (the whole path
    // when it has neither), cut to the picture path's width.
    std::string GetFileName() const;

    const std::string& GetName() const { return m_name; }
    const std::string& GetClimateZones() const { return m_climateZones; }
    const std::string& GetPictureFileName() const { return m_pictureFileName; }
    int GetObjectID() const { return m_objectID; }
    int GetImageID() const { return m_imageID; }
    int GetSize() const { return m_size; }
    const uint8_t* GetThumbnail() const { return m_thumbnail.get(); }
    bool IsUpdateable() const { return m_updateable; }

    void SetName(const std::string& name);
    void SetClimateZones(const std::string& zones);
    void SetPictureFileName(const std::string& path);
    void SetObjectID(int id) { m_objectID = id; }
    void SetImageID(int id) { m_imageID = id; }
    void SetSize(int size) { m_size = size; }
    // Takes the bytes over; Size is the caller's to set.
    void SetThumbnail(std::unique_ptr<uint8_t[]> bytes) { m_thumbnail = std::move(bytes); }
    void SetUpdateable(bool updateable) { m_updateable = updateable; }

private:
    std::string m_name;
    std::string m_climateZones;
    std::string m_pictureFileName;
    int m_objectID = -1;
    int m_imageID = -1;
    int m_size = 0;
    std::unique_ptr<uint8_t[]> m_thumbnail;
    bool m_updateable = false;
    std::mutex m_lock;
};
