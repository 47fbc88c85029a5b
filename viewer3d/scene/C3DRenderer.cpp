/*
 * Holds the Ogre side of one 3D view: its window, scene manager, camera nodes, ray query and
 * scene. The first Render with scenePending set runs CreateScene, later ones only draw, and OnSize
 * keeps window and camera in step with the canvas. CreateScene stores each object in a member as
 * soon as it is made, so that Teardown, run by the destructor, can also release a build that
 * stopped halfway. The scene manager's name prefixes the backdrop names and forms the resource
 * group's name, which ties those resources to this view.
 */
#include "viewer3d/scene/C3DRenderer.h"

#include <wx/settings.h>

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreEntity.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgreMeshManager.h>
#include <OGRE/OgreMovablePlane.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreShadowCameraSetupPlaneOptimal.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreViewport.h>
#include <OGRE/RTShaderSystem/OgreShaderGenerator.h>

#include "resources/solidor/SolidorStringIds.h"
#include "viewer3d/scene/C3DScene.h"
#include "viewer3d/scene/CLumoraSolidorView.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"
#include "viewer3d/shell/CProgressDlg.h"
#include "viewer3d/shell/CSolidorEngine.h"
#include "viewer3d/shell/LoadResString.h"

namespace solidor {

namespace {

const Ogre::ColourValue kLightBlue(0.45f, 0.63f, 0.8f, 1.0f);

// The names the backdrop planes make, each after <scene>: entity, mesh,
// material and texture of the ground and of the back picture.
struct BackdropNames {
    const char* entity;
    const char* mesh;
    const char* material;
    const char* texture;
};
constexpr BackdropNames kBackdrops[] = {
    {"bottom_texture_entity", "_bottom_mesh", "_bottom_texture", "_bottomTexture"},
    {"_back_texture_entity", "_back_mesh", "_back_texture", "_backTexture"},
};

} // namespace

C3DRenderer::C3DRenderer(CLumoraSolidorView* view_, Ogre::Root* root_)
    : view(view_), root(root_), mouse(std::make_unique<C3DMouseState>())
{
}

C3DRenderer::~C3DRenderer()
{
    // An exception that left a destructor would end the program, so a failed teardown is logged
    // instead.
    try {
        Teardown();
    } catch (const std::exception& e) {
        CSolidorEngine::Log(std::string("Renderer teardown: ") + e.what());
    }
}

// The name hangs on the live scene manager: it is empty before CreateScene has made one and again
// after Teardown has cleared the pointer.
std::string C3DRenderer::ResourceGroupName() const
{
    return sceneManager ? sceneManager->getName() + "_ResourceGroup" : std::string();
}

void C3DRenderer::Render()
{
    bool first = false;
    if (scenePending) {
        // Cleared before the build, so that a Render entered while CreateScene runs does not start
        // a second one, and a failed build is not tried again at the next paint.
        scenePending = false;
        first = true;
        CreateScene();
        if (!m_built) {
            // Only this view's own document closes, once this paint is over.
            if (view)
                view->CloseAfterFailedBuild();
            return;
        }
    }
    if (!root || !renderWindow)
        return;
    try {
        // The shader generator makes the techniques of new materials during
        // the frame that first meets them: the first paint draws twice so
        // that it already shows the built scene.
        if (first)
            root->renderOneFrame();
        root->renderOneFrame();
    } catch (const std::exception& e) {
        CSolidorEngine::Log(std::string("Render: ") + e.what());
    }
}

void C3DRenderer::CreateScene()
{
    m_built = false;
    // Leaves m_built false, which Render treats like a failed build.
    if (!root || !view || !view->Canvas())
        return;
    CSolidorCanvas* canvas = view->Canvas();
    CProgressDlg progress(LoadResString(kIdsCreating3DScene), canvas);
    progress.Show();
    progress.SetPos(50);
    progress.SetText(LoadResString(kIdsPleaseWait));
    bool built = false;
    try {
        const unsigned long handle = canvas->NativeHandle();
        if (handle == 0)
            throw std::runtime_error("the view has no native window");
        // The handle names the parent window and also makes the render window's name distinct, as
        // Ogre refuses two render targets of one name.
        const std::string number = std::to_string(handle);
        Ogre::NameValuePairList misc;
        // The render window is a child of the canvas's own X window: a window
        // over GTK's own configuration would have no depth buffer.
        misc["parentWindowHandle"] = number;
        const wxSize size = canvas->GetClientSize();
        // A canvas without a size yet still gets a window of 1 by 1; the same lower bound keeps
        // the aspect ratio below from dividing by zero.
        renderWindow = root->createRenderWindow("MFC Window" + number, static_cast<unsigned>(std::max(size.x, 1)),
            static_cast<unsigned>(std::max(size.y, 1)), false, &misc);
        sceneManager = root->createSceneManager("OctreeSceneManager");
        Ogre::RTShader::ShaderGenerator::getSingleton().addSceneManager(sceneManager);
        // Remembered so that Teardown takes the scene manager out of the generator only if it was
        // put in.
        m_shaderGenerator = true;
        const std::string scenePrefix = sceneManager->getName();
        Ogre::ResourceGroupManager::getSingleton().createResourceGroup(ResourceGroupName(), true);
        Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
        rayQuery = sceneManager->createRayQuery(Ogre::Ray(), 0xFFFFFFFF);

        // The nodes form a chain: target, pitch, camera node, then the frame that holds the
        // camera. Moving the target carries the camera along, and turning the pitch node swings it
        // around the target.
        targetNode = sceneManager->getRootSceneNode()->createChildSceneNode("Node_Target", Ogre::Vector3::ZERO);
        targetNode->createChildSceneNode("billboard_target", Ogre::Vector3(0, 0, 10000));
        pitchNode = targetNode->createChildSceneNode(Ogre::Vector3::ZERO);
        cameraNode = pitchNode->createChildSceneNode("Camera_TargetNode", Ogre::Vector3(0, -100, 1100),
            Ogre::Quaternion(1, 0, 0, 0));
        // The tilt turns the camera's offset too: (0, -100, 1100) becomes about (0, 282, 1068), so
        // the camera stands above the target's level and looks down at 20 degrees.
        pitchNode->pitch(Ogre::Degree(-20), Ogre::Node::TS_LOCAL);
        // Taken after the tilt, so that a reset to the initial state brings back this view and not
        // a level one.
        cameraNode->setInitialState();
        targetNode->setInitialState();
        pitchNode->setInitialState();

        camera = sceneManager->createCamera(scenePrefix + "_Camera");
        camera->setNearClipDistance(50);
        camera->setAspectRatio(static_cast<Ogre::Real>(std::max(size.x, 1)) / static_cast<Ogre::Real>(std::max(size.y, 1)));
        camera->setAutoAspectRatio(true);
        camera->setCastShadows(false);
        // Bit 1 is not in kPickClickMask (0x780A), so a query with that mask passes the camera
        // over.
        camera->setQueryFlags(1);
        cameraFrame = cameraNode->createChildSceneNode(Ogre::Vector3::ZERO);
        cameraFrame->attachObject(camera);

        // Applies to textures created from here on, hence before Build; the setting belongs to the
        // texture manager and is not limited to this view.
        Ogre::TextureManager::getSingleton().setDefaultNumMipmaps(1);
        CLumoraSolidorApp* app = SolidorApp();
        // Shadows are settled before Build fills the scene. Without an application object the view
        // goes without them.
        if (app && app->m_cached.showShadows) {
            // Modulative texture shadows: the integrated kind needs shaders of
            // its own in every receiving material, which the shader generator
            // does not give.
            sceneManager->setShadowTechnique(Ogre::SHADOWTYPE_TEXTURE_MODULATIVE);
            sceneManager->setShadowTextureSettings(1024, 2, Ogre::PF_X8R8G8B8);
            sceneManager->setShadowFarDistance(5000);
            sceneManager->setShadowColour(Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1));
            sceneManager->setShadowCasterRenderBackFaces(false);
            sceneManager->setShadowCameraSetup(Ogre::ShadowCameraSetupPtr(
                new Ogre::PlaneOptimalShadowCameraSetup(new Ogre::MovablePlane(Ogre::Vector3::UNIT_Y, Ogre::Vector3(0, 1, 0)))));
        } else {
            sceneManager->setShadowTechnique(Ogre::SHADOWTYPE_NONE);
        }

        viewport = renderWindow->addViewport(camera, 0, 0, 0, 1, 1);
        // Without this scheme the viewport would not use the techniques the shader generator
        // makes.
        viewport->setMaterialScheme(Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME);
        const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE);
        viewport->setBackgroundColour(Ogre::ColourValue(grey.Red() / 255.0f, grey.Green() / 255.0f, grey.Blue() / 255.0f, 1));
        // Shows the grey background at once, before the build that may take a while.
        renderWindow->update();
        const bool infinite = root->getRenderSystem()->getCapabilities()->hasCapability(Ogre::RSC_INFINITE_FAR_PLANE);
        // A far distance of 0 means no far plane in Ogre, which the render system must support;
        // otherwise the view ends at 60000.
        camera->setFarClipDistance(infinite ? 0 : 60000);

        scene = std::make_unique<C3DScene>(sceneManager);
        built = scene->Build(view);
        // On success these two calls are repeated after the catch block, which needs them for the
        // case of an exception, so both must bear a second call.
        progress.End();
        progress.DestroyWindow();
        renderWindow->setActive(true);
        const bool white = app && app->GetWhiteBackground();
        viewport->setBackgroundColour(white ? Ogre::ColourValue::White : kLightBlue);
    } catch (const std::exception& e) {
        CSolidorEngine::Log(std::string("Creating the 3D scene failed: ") + e.what());
        // What was made before the exception stays in the members until Teardown; m_built then
        // tells Render to close the view.
        built = false;
    }
    progress.End();
    progress.DestroyWindow();
    m_built = built;
}

void C3DRenderer::OnSize()
{
    if (!renderWindow || !view || !view->Canvas())
        return;
    const wxSize size = view->Canvas()->GetClientSize();
    // An empty canvas keeps the last usable window size.
    if (size.x <= 0 || size.y <= 0)
        return;
    // Only a resize: asking the window system for the size would read GTK's
    // parent before it has taken the new one.
    renderWindow->resize(static_cast<unsigned>(size.x), static_cast<unsigned>(size.y));
    // The ratio is taken from the window after the resize, not from the size that was asked for.
    if (camera && renderWindow->getHeight() != 0) {
        camera->setAspectRatio(static_cast<Ogre::Real>(renderWindow->getWidth()) /
                               static_cast<Ogre::Real>(renderWindow->getHeight()));
    }
}

// Casts a ray from the camera through the canvas point and meets it with a level plane at the
// terrain node's height, or at height 0 without a terrain node. dragMode becomes 5 even when no
// point can be found.
Ogre::Vector3 C3DRenderer::GroundPointAt(int x, int y)
{
    dragMode = 5;
    if (!camera || !view || !view->Canvas() || !scene)
        return Ogre::Vector3::ZERO;
    const wxSize size = view->Canvas()->GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return Ogre::Vector3::ZERO;
    // Ogre wants the point as a fraction of the view: x = 200 on a canvas 800 wide is 0.25.
    const Ogre::Ray ray = camera->getCameraToViewportRay(static_cast<Ogre::Real>(x) / static_cast<Ogre::Real>(size.x),
        static_cast<Ogre::Real>(y) / static_cast<Ogre::Real>(size.y));
    const Ogre::Vector3 through = scene->TerrainNode() ? scene->TerrainNode()->_getDerivedPosition() : Ogre::Vector3::ZERO;
    const Ogre::Plane plane(Ogre::Vector3::UNIT_Y, through);
    const std::pair<bool, Ogre::Real> hit = ray.intersects(plane);
    // A ray that runs level or away from the plane misses it; the answer is then the origin, as it
    // is without a camera or scene.
    if (!hit.first)
        return Ogre::Vector3::ZERO;
    return ray.getPoint(hit.second);
}

// Destroys a node from the leaves up, together with the mesh that bears the name of each node's
// first attached object. The pointer passed in is no longer valid afterwards.
void C3DRenderer::DestroyNodeTree(Ogre::SceneNode* node)
{
    if (!node || !sceneManager)
        return;
    // The names are copied first because each recursive call takes a child out of the list that
    // would otherwise be walked.
    std::vector<std::string> names;
    for (Ogre::Node* child : node->getChildren())
        names.push_back(child->getName());
    for (const std::string& name : names)
        if (!name.empty() && sceneManager->hasSceneNode(name))
            DestroyNodeTree(sceneManager->getSceneNode(name));
    // Unnamed children are destroyed with their parent.
    node->removeAndDestroyAllChildren();
    if (node->numAttachedObjects() > 0) {
        const std::string mesh = node->getAttachedObject(0)->getName();
        if (Ogre::MeshManager::getSingleton().resourceExists(mesh))
            Ogre::MeshManager::getSingleton().remove(mesh);
    }
    sceneManager->destroySceneNode(node);
}

// Ends whatever drag is under way; selection, dragMode and the last resize arrow and handle are
// left alone.
void C3DRenderer::ResetDragState()
{
    movingObject = resizing = editingPoint = editingTerrain = editingGroundPlane = false;
    groundPlanePointIndex = 0;
    pointIndex = 0;
    selectedPoints.clear();
}

void C3DRenderer::Teardown()
{
    destroying = true;
    // Must be read while the scene manager exists: later it would be empty and the group would
    // never be released.
    const std::string group = ResourceGroupName();
    mouse.reset();
    // The query and the camera belong to the scene manager and so go before it.
    if (rayQuery && sceneManager)
        sceneManager->destroyQuery(rayQuery);
    rayQuery = nullptr;
    if (camera && sceneManager)
        sceneManager->destroyCamera(camera);
    camera = nullptr;
    if (root && sceneManager) {
        const std::string prefix = sceneManager->getName();
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
        Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
        // The scene objects and their resources come with the objects; the
        // backdrops' names are released when they exist.
        for (const BackdropNames& names : kBackdrops) {
            // The entity goes first, since it uses the mesh and material removed next.
            if (sceneManager->hasEntity(prefix + names.entity))
                sceneManager->destroyEntity(prefix + names.entity);
            for (Ogre::ResourceManager* manager : {static_cast<Ogre::ResourceManager*>(&meshes),
                     static_cast<Ogre::ResourceManager*>(&materials), static_cast<Ogre::ResourceManager*>(&textures)}) {
                for (const char* suffix : {names.mesh, names.material, names.texture}) {
                    const std::string name = prefix + suffix;
                    // A backdrop resource is looked up both by automatic group detection and in
                    // the view's own group.
                    for (const std::string& in : {std::string(Ogre::RGN_AUTODETECT), group})
                        if (Ogre::ResourcePtr resource = manager->getResourceByName(name, in)) {
                            resource->unload();
                            manager->remove(resource);
                        }
                }
            }
        }
        // Has to come before the scene manager is destroyed, or the generator would keep a pointer
        // to a dead one.
        if (m_shaderGenerator)
            Ogre::RTShader::ShaderGenerator::getSingleton().removeSceneManager(sceneManager);
        sceneManager->clearScene();
        root->destroySceneManager(sceneManager);
        // The managers' unreferenced resources are not swept here: the
        // engine's own defaults ("BaseWhite", the default material) are
        // unreferenced too, and every later view needs them. The view's own
        // resources are released with its group below.
    }
    sceneManager = nullptr;
    // These nodes were destroyed with their scene manager, so only the pointers are left to clear.
    targetNode = cameraNode = pitchNode = cameraFrame = nullptr;
    if (!group.empty()) {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // Every resource of the group, of whichever manager, is released.
        for (const auto& [type, manager] : Ogre::ResourceGroupManager::getSingleton().getResourceManagers()) {
            // Collected first, because removing a resource changes the map the iterator runs over;
            // the shared pointers also keep each one alive until it is unloaded.
            std::vector<Ogre::ResourcePtr> owned;
            for (auto it = manager->getResourceIterator(); it.hasMoreElements();)
                if (Ogre::ResourcePtr resource = it.getNext(); resource->getGroup() == group)
                    owned.push_back(resource);
            for (const Ogre::ResourcePtr& resource : owned) {
                resource->unload();
                manager->remove(resource);
            }
        }
        if (groups.resourceGroupExists(group))
            groups.destroyResourceGroup(group);
    }
    scene.reset();
    // A window that the root created by itself is left to the root.
    if (renderWindow && root && renderWindow != root->getAutoCreatedWindow())
        root->destroyRenderTarget(renderWindow);
    renderWindow = nullptr;
    // The viewport belonged to the render window and went with it.
    viewport = nullptr;
    selection.clear();
    selectedPoints.clear();
    selectedPointHandles.clear();
}

} // namespace solidor
