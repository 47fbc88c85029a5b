#pragma once
// What the application object asks of the bar layer, which lies above it:
// the bar objects of its factory, the collection of bars it keeps, and the
// making of tool boxes at start-up. The bar layer installs its own at the
// program's start; until then no bar is made.
#include <memory>
#include <string>

class KtBar;
class KtBars;
struct KtToolBarDef;

// The kinds of bar the factory makes.
enum class KtBarKind {
    Tool,       // a tool box
    ViewTool,   // a view kind's tool box
    WizardTool, // the wizard tool box
    Status,
    Property,
    Edit,
    Menu,
    UserButton,
    Content,
};

// What the factory gives the new bar: its section (the registry subkey
// under "Bars"), its bar id (the integer minimum asks for a free slot) and
// its caption (empty: none).
struct KtBarMaking {
    KtBarKind kind = KtBarKind::Tool;
    std::string section;
    int barId = 0;
    std::string caption;
};

class KtAppBarLayer {
public:
    virtual ~KtAppBarLayer() = default;
    // A new bar, not yet a window; null when the layer has no bar of that
    // kind.
    virtual KtBar* NewBar(const KtBarMaking& /*making*/) { return nullptr; }
    // The application's collection of bars; null without a layer.
    virtual std::shared_ptr<KtBars> NewBars() { return nullptr; }
    // Makes the window of a tool box on the main frame and fills it from
    // definition (a list ending with id 0), or reads its toolbox file at
    // path when definition is null; false when either fails.
    virtual bool CreateToolBox(KtBar* /*bar*/, const KtToolBarDef* /*definition*/, const std::string& /*path*/)
    {
        return false;
    }
    // The caption of a bar.
    virtual void SetBarName(KtBar* /*bar*/, const std::string& /*name*/) {}
    // Takes a bar away: hidden, out of the collection, deleted.
    virtual void RemoveBar(KtBar* /*bar*/) {}
};

// The installed layer (one that makes nothing until the bar layer installs
// its own); the setter answers what it replaces.
KtAppBarLayer& KtGetAppBarLayer();
KtAppBarLayer* KtSetAppBarLayer(KtAppBarLayer* layer);
