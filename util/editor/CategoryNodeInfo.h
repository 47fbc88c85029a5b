#pragma once
// The record every item of the catalogue trees carries: which category,
// subcategory, favourites folder or object it stands for, the tree's
// bookkeeping, and the objects a load read for it.
#include <memory>
#include <mutex>

#include "util/editor/ObjectNodeInfo.h"

class CategoryNodeInfo {
public:
    // The SubCategoryID of the nodes that are not subcategories.
    static constexpr int kNone = -1;         // category node, top-level favourites folder
    static constexpr int kGeneral = -2;      // a favourites folder's own objects
    static constexpr int kGrouping = 0;      // grouping node of a subcategory name

    CategoryNodeInfo() : CategoryNodeInfo(false, -1, -1, -1) {}
    CategoryNodeInfo(bool updateable, int categoryID, int subCategoryID, int objectID);
    ~CategoryNodeInfo();
    // One record owns its object array and lock; a copy would free them
    // twice, so records are never copied.
    CategoryNodeInfo(const CategoryNodeInfo&) = delete;
    CategoryNodeInfo& operator=(const CategoryNodeInfo&) = delete;

    // Guards the object array and RecordCount.
    void Lock() { m_lock.lock(); }
    void Unlock() { m_lock.unlock(); }

    int GetCategoryID() const { return m_categoryID; }
    void SetCategoryID(int id) { m_categoryID = id; }
    int GetSubCategoryID() const { return m_subCategoryID; }
    void SetSubCategoryID(int id) { m_subCategoryID = id; }
    int GetObjectID() const { return m_objectID; }
    void SetObjectID(int id) { m_objectID = id; }
    int GetRecordCount() const { return m_recordCount; }
    void SetRecordCount(int count) { m_recordCount = count; }
    ObjectNodeInfo* GetObjectNodeInfo() const { return m_objects.get(); }
    // Takes the array over, freeing the one held before.
    void SetObjectNodeInfo(std::unique_ptr<ObjectNodeInfo[]> objects) { m_objects = std::move(objects); }

    bool IsPopulated() const { return m_populated; }
    void SetPopulated(bool on) { m_populated = on; }
    bool IsExpanded() const { return m_expanded; }
    void SetExpanded(bool on) { m_expanded = on; }
    bool IsFavorite() const { return m_favorite; }
    void SetFavorite(bool on) { m_favorite = on; }
    bool IsUpdateable() const { return m_updateable; }

private:
    int m_categoryID;
    int m_subCategoryID;
    int m_objectID;
    bool m_populated = false;
    bool m_expanded = false;
    bool m_updateable;
    bool m_favorite = false;
    int m_recordCount = 0;
    std::unique_ptr<ObjectNodeInfo[]> m_objects;
    std::mutex m_lock;
};
