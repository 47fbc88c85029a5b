#pragma once
// The catalogue editor "Database and Price Editor": the catalogue tree
// (categories, subcategories and their objects, then the top-level
// favourites folders) and the pane for the selected node. This is its logic,
// free of any window toolkit: it works on the tree through IOETree and on its
// panes; the window layer (installed through COEViews.h) shows it and hands
// it the user's actions.
#include <functional>
#include <memory>
#include <string>

#include "platform/PfWindow.h"
#include "util/editor/COECategory.h"
#include "util/editor/COEObjectTab.h"
#include "util/editor/COESubCategory.h"
#include "util/editor/COETree.h"
#include "util/sql/CSql.h"

class CategoryNodeInfo;

class COEMainDialog : public COECommandTarget {
public:
    // Who opened the editor. Only kSymbolEditor changes anything: its
    // symbol entry points leave the symbol-size row alone.
    enum eApp : int { kAppNone = -1, kAppImageEditor = 0, kAppPlanner = 2, kAppSymbolEditor = 4 };
    // The panes, as the shown-pane number.
    enum ePane : int { kPaneCategory = 0, kPaneSubCategory = 1, kPaneObject = 2 };

    // Opens the connection to the object database of the shared settings; a
    // connection that does not open makes each later step report its failure.
    explicit COEMainDialog(int objectId = -1, PfWindow* parent = nullptr, eApp kind = kAppNone);
    virtual ~COEMainDialog();
    COEMainDialog(const COEMainDialog&) = delete;
    COEMainDialog& operator=(const COEMainDialog&) = delete;

    // Entry points through which other programs add catalogue data before
    // showing the editor. Their work is a later part of the program: each
    // says so and answers false, or the current object id (-1 for the
    // overloads that start from a name).
    virtual bool SetObjectImage(int objectId, const char* path, int pictureIndex);
    virtual bool AddObjectImage(int objectId, const char* path);
    virtual int CreateNewObjectFromImage(const char* name, const char* path);
    virtual int CreateNewObjectFromSymbol(int objectId, int subcategoryId, const char* name, const char* widthText,
                                          const char* lengthText);
    virtual int CreateNewObjectFromSymbol(int objectId, const char* name, const char* library,
                                          const char* widthText, const char* lengthText);
    virtual int CreateNewObjectFromSymbol(const char* name, int subcategoryId, const char* widthText,
                                          const char* lengthText);
    virtual int CreateNewObjectFromSymbol(const char* name, const char* library, const char* widthText,
                                          const char* lengthText);

    // Runs the editor modally through the installed window layer; IDOK (1)
    // or IDCANCEL (2). Without a window layer the run is cancelled.
    int DoModal();

    // ---- What the window layer calls -----------------------------------------
    // The tree to work on (the window's); until then, and without one, the
    // editor keeps its tree in memory.
    void AttachTree(IOETree* tree);
    // The editor's own window, the owner of its message boxes.
    void SetWindow(PfWindow* window) { m_window = window; }
    // How a pane's default-button command ends the dialog: the window closes
    // with that result.
    void SetEndDialog(std::function<void(int)> end) { m_endDialog = std::move(end); }
    // Start-up: panes created, the tree filled, the first root selected, the
    // current object picked. Always true.
    bool OnInitDialog();
    // The tree's notifications. expanding/expanded: true when opening.
    void OnItemExpanding(OETreeItem item, bool expanding);
    void OnItemExpanded(OETreeItem item, bool expanded);
    // False refuses the change of selection.
    bool OnSelChanging() const;
    void OnSelChanged(OETreeItem item);
    // False refuses editing the label.
    bool OnBeginLabelEdit(OETreeItem item);
    void OnEndLabelEdit(OETreeItem item, const std::string& text, bool cancelled);
    // Close, Enter or a pane's default-button command: true when the dialog ends.
    bool OnOK();
    // The tool bar's drop-down buttons (kCmdAdd, kCmdDelete) and the tree's
    // context menu; their commands are a later part of the program.
    void OnToolBarDropDown(int command);
    void OnContextMenu();
    // The window is going: waits for the loader threads, frees every node record.
    void OnDestroy();
    void OnCommand(int id) override;

    // ---- What the panes call ---------------------------------------------------
    void SelectItem(int categoryID, int subCategoryID, int objectID);
    void SetNodeText(const std::string& text, int categoryID, int subCategoryID, int objectID);
    void SetSpecialNodeText(const std::string& oldText, const std::string& newText, int categoryID);
    void AddImage(int objectID, const void* bytes, int size);
    void AddObject(int categoryID, int subCategoryID);
    void DeleteObject(int categoryID, int subCategoryID, int objectID);
    void DuplicateObject(int categoryID, int subCategoryID, int objectID);

    // ---- The tree's bookkeeping --------------------------------------------------
    // The walk from the first root item for the node of those keys,
    // expanding on its way; 0 when there is none.
    OETreeItem FindItem(int categoryKey, int subCategoryKey, int objectKey);
    // Expands the object's category and subcategory and selects it; a
    // missing step ends quietly.
    void PickItem(int objectID);
    // A subcategory node after the parent's last non-object child.
    OETreeItem InsertCategory(OETreeItem parent, bool updateable, int categoryID, int subCategoryID,
                              const std::string& text);
    // An object node among the parent's object children, in text order.
    OETreeItem InsertObject(OETreeItem parent, bool updateable, int categoryID, int subCategoryID, int objectID,
                            const std::string& text);

    IOETree& Tree() { return *m_tree; }
    COECategory& CategoryPane() { return m_category; }
    COESubCategory& SubCategoryPane() { return m_subCategory; }
    COEObjectTab& ObjectPane() { return m_objectTab; }
    int GetShownPane() const { return m_shownPane; }
    int GetCurrentObjectID() const { return m_currentObjectID; }
    eApp GetCallingProgram() const { return m_app; }
    bool IsLabelEditing() const { return m_labelEditing; }
    PfWindow* GetParentWindow() const { return m_parent; }
    CSqlConnection& Connection() { return m_connection; }

private:
    void FillTree();
    void FillCategory(OETreeItem item, CategoryNodeInfo& node);
    void FillSubcategory(OETreeItem item, CategoryNodeInfo& node);
    void FillTopFolder(OETreeItem item, CategoryNodeInfo& node);
    void FillSubFolder(OETreeItem item, CategoryNodeInfo& node);
    // A top folder's own objects under its "General" node, made with the first.
    void AddGeneralObjects(OETreeItem parent, int folderID);
    // Populates the node's children when it has none yet (the tree's own
    // expansion, as by the user).
    void ExpandNode(OETreeItem item);
    OETreeItem AddNode(OETreeItem parent, OETreeItem after, const std::string& text, int image, bool askChildren,
                       std::unique_ptr<CategoryNodeInfo> node);
    void ShowPanes();
    void FreeNodes();
    void ShowError(const std::exception& error);
    void RefuseNotBuilt(const std::string& what) const;

    CSqlConnection m_connection;
    int m_shownPane = kPaneCategory;
    COETreeStore m_store;
    IOETree* m_tree = &m_store;
    COECategory m_category;
    COESubCategory m_subCategory;
    COEObjectTab m_objectTab;
    int m_currentObjectID;
    eApp m_app;
    bool m_labelEditing = false;
    bool m_nodesFreed = false;
    PfWindow* m_parent;
    PfWindow* m_window = nullptr;
    std::function<void(int)> m_endDialog;
};
