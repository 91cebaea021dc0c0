/*
 * Finds which object and which feature lie under given pixels by drawing numbers instead of
 * colours. Pick numbers the scene's entities and manual objects, draws the scene into a float
 * target with a PickMaterials listener alive, then turns the floats read back at each pixel into a
 * PickHit. Red carries the object's number and green the batch id plus one, with 0 meaning nothing
 * in both. The numbering must come before the drawing, because the fragment program reads its
 * number from the renderable. PrintPicks runs this for the engine's view and writes one line for
 * each pixel asked.
 */
#include "Picker.h"

#include "ReplacedFragments.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreHighLevelGpuProgram.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderTexture.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <memory>

namespace viewer {

namespace {

// A custom parameter of each renderable carries its object's number; the
// library's own (the object identifier) is 1.
constexpr size_t kPickSlot = 47;
// The listener registers under this name and the id pass's viewport asks for it; if the two
// differed, the materials would not be swapped for their numbering copies.
const char* const kScheme = "VexaPick";
const char* const kPrefix = "VexaPick/";

// Writes the object's number and the feature's (batch id + 1, 0 for none)
// as exact floats: a float target holds integers up to 2^24 exactly.
std::string PickFragmentText(const FragmentHeading& heading)
{
    // The varying arrives interpolated, so batch id 7 may come as 6.9999: adding 0.5 and taking
    // the floor gives 7 again, and the 1 added makes it 8. HitOn takes that 1 off. Without the
    // shift, batch id 0 could not be told from a material that passes no feature on.
    return heading.text + "uniform vec4 vx_pickId;\n" +
           (heading.feature ? std::string("varying float ") + kBatchVarying + ";\n" : std::string()) +
           "void main()\n{\n    gl_FragColor = vec4(vx_pickId.x, " +
           (heading.feature ? std::string("floor(") + kBatchVarying + " + 0.5) + 1.0" : std::string("0.0")) +
           ", 0.0, 1.0);\n}\n";
}

// For each material drawn, a copy that keeps its vertex program and the
// state that decides which pixels it covers, with the picking fragment
// program in place of its own. The copies go after the pick; the picking
// programs (one for each GLSL version) stay for the next.
class PickMaterials : public Ogre::MaterialManager::Listener {
public:
    // Registered for the one scheme only, so lookups of other schemes do not come here.
    PickMaterials() { Ogre::MaterialManager::getSingleton().addListener(this, kScheme); }
    ~PickMaterials() override
    {
        Ogre::MaterialManager::getSingleton().removeListener(this, kScheme);
        // A slot can be null when Copy threw after the map had made the entry.
        for (auto& made : m_made)
            if (made.second)
                Ogre::MaterialManager::getSingleton().remove(made.second);
    }
    // A copied object would remove the same materials twice and leave the listener's registration
    // out of step with its lifetime.
    PickMaterials(const PickMaterials&) = delete;
    PickMaterials& operator=(const PickMaterials&) = delete;

    // Ogre asks here when a material has no technique for the viewport's scheme. The first request
    // for a material makes its copy, later ones find it in the map. Null declines, for a material
    // without a first pass to copy from.
    Ogre::Technique* handleSchemeNotFound(unsigned short, const Ogre::String&, Ogre::Material* original,
                                          unsigned short, const Ogre::Renderable*) override
    {
        if (!original || original->getNumTechniques() == 0 || original->getTechnique(0)->getNumPasses() == 0)
            return nullptr;
        // The reference makes the map entry at once, still null, so inside Copy the size of the
        // map already counts the new material: the first copy is number 1.
        Ogre::MaterialPtr& made = m_made[original->getHandle()];
        if (!made)
            made = Copy(*original->getTechnique(0)->getPass(0));
        return made->getTechnique(0);
    }

private:
    Ogre::MaterialPtr Copy(const Ogre::Pass& source)
    {
        // The running number keeps the name unique, even where two source materials share a name
        // in different resource groups.
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(
            kPrefix + std::to_string(m_made.size()) + "/" + source.getParent()->getParent()->getName(),
            Ogre::RGN_INTERNAL);
        Ogre::Pass& pass = *material->getTechnique(0)->getPass(0);
        // Has to come before the fragment program is named and written, since its heading decides
        // both.
        const FragmentHeading heading = DrawLike(source, pass, kPrefix);
        // InternalProgram finds programs by name, so the name carries what changes the text: a
        // vertex program of version 120 without the batch varying gives "VexaPick/object120.frag".
        const std::string fragmentName = kPrefix + (heading.feature ? std::string("feature") : std::string("object")) +
                                         heading.version + ".frag";
        pass.setFragmentProgram(
            InternalProgram(fragmentName, Ogre::GPT_FRAGMENT_PROGRAM, PickFragmentText(heading))->getName());
        // Binds the uniform to the custom parameter of whichever renderable is being drawn, which
        // lets one copied material serve many objects with different numbers.
        pass.getFragmentProgramParameters()->setNamedAutoConstant("vx_pickId",
                                                                   Ogre::GpuProgramParameters::ACT_CUSTOM, kPickSlot);
        material->load();
        return material;
    }

    // Keyed by the source material's handle; holds the copies until the destructor removes them
    // from the manager.
    std::map<Ogre::ResourceHandle, Ogre::MaterialPtr> m_made;
};

// An object's number is its index in the list plus one. The pointer is not owned and must outlive
// the pick.
struct Numbered {
    const Ogre::MovableObject* object;
};

// Numbers every entity and manual object of the scene from 1 on, through
// the custom parameter of each of its renderables.
std::vector<Numbered> NumberObjects(Ogre::SceneManager& scene)
{
    std::vector<Numbered> objects;
    // The object is appended before its number is taken, so the first gets 1 and 0 stays free for
    // the background.
    auto number = [&objects](Ogre::MovableObject* object, auto each) {
        objects.push_back({object});
        each(Ogre::Vector4(float(objects.size()), 0, 0, 0));
    };
    for (const auto& entry : scene.getMovableObjects("Entity")) {
        Ogre::Entity* entity = static_cast<Ogre::Entity*>(entry.second);
        // Sub-entities share their entity's number: a hit names the entity, not the part of it.
        number(entity, [entity](const Ogre::Vector4& id) {
            for (size_t i = 0; i < entity->getNumSubEntities(); ++i)
                entity->getSubEntity(i)->setCustomParameter(kPickSlot, id);
        });
    }
    for (const auto& entry : scene.getMovableObjects("ManualObject")) {
        Ogre::ManualObject* manual = static_cast<Ogre::ManualObject*>(entry.second);
        number(manual, [manual](const Ogre::Vector4& id) {
            for (Ogre::ManualObject::ManualObjectSection* section : manual->getSections())
                section->setCustomParameter(kPickSlot, id);
        });
    }
    return objects;
}

// Node and layer names back from the scene: the layer node is named by the
// layer path with '\' for '/'.
PickHit HitOn(const Ogre::MovableObject& object, float feature)
{
    PickHit hit;
    hit.hit = true;
    hit.entity = object.getName();
    const Ogre::SceneNode* node = object.getParentSceneNode();
    const Ogre::SceneNode* root = object._getManager()->getRootSceneNode();
    // An object that hangs straight on the root, or on no node, keeps an empty node name and
    // layer; a node straight below the root gives a name but no layer.
    if (node && node != root) {
        hit.node = node->getName();
        const Ogre::Node* layer = node->getParent();
        if (layer && layer != root) {
            hit.layer = layer->getName();
            std::replace(hit.layer.begin(), hit.layer.end(), '\\', '/');
        }
    }
    // Undoes the fragment program's shift: 8.0 becomes batch id 7, while 0.0 leaves the field at
    // -1.
    if (feature >= 1)
        hit.feature = long(feature) - 1;
    return hit;
}

// The id pass: the scene from `camera` into a float target, read back once.
std::vector<float> RenderIds(Ogre::Camera* camera, int width, int height)
{
    // 32-bit float channels keep numbers above 1 as they are, where a normalised colour format
    // would clamp them.
    Ogre::TexturePtr target = Ogre::TextureManager::getSingleton().createManual(
        std::string(kPrefix) + "target", Ogre::RGN_INTERNAL, Ogre::TEX_TYPE_2D, Ogre::uint(width), Ogre::uint(height),
        0, Ogre::PF_FLOAT32_RGBA, Ogre::TU_RENDERTARGET);
    std::vector<float> pixels(size_t(width) * size_t(height) * 4);
    try {
        Ogre::RenderTexture* texture = target->getBuffer()->getRenderTarget();
        // Drawn only by the update() below, not along with the engine's ordinary frames.
        texture->setAutoUpdated(false);
        Ogre::Viewport* viewport = texture->addViewport(camera);
        viewport->setMaterialScheme(kScheme);
        // Pixels that no object covers keep 0, which Pick reads as no hit.
        viewport->setBackgroundColour(Ogre::ColourValue(0, 0, 0, 0));
        // Overlays, sky and shadows have no number of their own to write, so they stay out of the
        // target.
        viewport->setOverlaysEnabled(false);
        viewport->setSkiesEnabled(false);
        viewport->setShadowsEnabled(false);
        texture->update();
        texture->copyContentsToMemory(Ogre::Box(0, 0, Ogre::uint32(width), Ogre::uint32(height)),
                                      Ogre::PixelBox(Ogre::uint32(width), Ogre::uint32(height), 1,
                                                     Ogre::PF_FLOAT32_RGBA, pixels.data()),
                                      Ogre::RenderTarget::FB_AUTO);
        texture->removeAllViewports();
    } catch (...) {
        // The target's name is fixed, so it has to go on failure too, or the next pick could not
        // create its own.
        Ogre::TextureManager::getSingleton().remove(target);
        throw;
    }
    Ogre::TextureManager::getSingleton().remove(target);
    return pixels;
}

} // namespace

std::vector<PickHit> Pick(Ogre::SceneManager* scene, Ogre::Camera* camera, int width, int height,
                          const std::vector<std::pair<int, int>>& pixels)
{
    const std::vector<Numbered> objects = NumberObjects(*scene);
    std::vector<float> ids;
    {
        // The block limits the listener and its copies to this one drawing; the ids are plain
        // floats by the time the copies are removed.
        PickMaterials materials;
        ids = RenderIds(camera, width, height);
    }
    std::vector<PickHit> hits;
    for (const auto& [x, y] : pixels) {
        // A pixel outside the view still gets an entry, a miss, so that hits[i] keeps answering
        // pixels[i]; PrintPicks pairs the two by index.
        if (x < 0 || y < 0 || x >= width || y >= height) {
            hits.emplace_back();
            continue;
        }
        // Four floats for each pixel, rows from the top: in a view 640 wide, pixel (3, 2) starts
        // at (2 * 640 + 3) * 4 = 5132.
        const float* p = &ids[(size_t(y) * size_t(width) + size_t(x)) * 4];
        const size_t number = p[0] >= 1 ? size_t(p[0]) : 0;
        // The number is checked against the list before it serves as an index, shifted by one
        // because numbering starts at 1.
        hits.push_back(number >= 1 && number <= objects.size() ? HitOn(*objects[number - 1].object, p[1]) : PickHit{});
    }
    return hits;
}

void PrintPicks(const Options& options, HostEngine& engine, std::ostream& out, const PropertiesOf& propertiesOf)
{
    if (options.picks.empty())
        return;
    // Returning early above spares a run without picks the extra drawing.
    const std::vector<PickHit> hits = Pick(engine.Scene(), engine.Camera(), engine.Width(), engine.Height(), options.picks);
    // propertiesOf is asked for misses as well, so it must cope with a PickHit whose fields are at
    // their defaults; PickLine leaves the properties out of a miss.
    for (size_t i = 0; i < hits.size(); ++i)
        out << PickLine(options.picks[i].first, options.picks[i].second, hits[i],
                        propertiesOf ? propertiesOf(hits[i]) : nullptr)
            << "\n";
    out.flush();
}

} // namespace viewer
