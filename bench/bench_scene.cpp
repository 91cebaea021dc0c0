// Item 2: the per-call cost of placing, moving, freeing and removing objects
// must not grow with the drawing. Two drawings live side by side, each in a
// scene manager of its own: one layer of 1,000 placed objects, and one of
// N. Every iteration runs a batch of the operation in each drawing, and the
// engine's own calls for the same work (the floor: names resolved, node and
// entity made or destroyed directly) in each, in turn, so that the machine's
// load and the caches fall on all four alike. Nothing sweeps the scenes
// between batches, for any of the four. Moving, freeing and removing run
// twice: on a batch made for it (names that sort first, nodes last in their
// layer) and on objects chosen at random among those the drawing was built
// with, which is what a host meets.
#include "BenchEngine.h"
#include "BenchGeometry.h"
#include "BenchReport.h"

#include <benchmark/benchmark.h>

#include <OgreEntity.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using vexabench::BenchEngine;
using Clock = std::chrono::steady_clock;

const CString kLayerPath("Drawing/Plan");
const Ogre::String kLayerNode = "Drawing\\Plan";
const int kBatch = 256;
const int kSmall = 1000;
// 60,000 keeps the batches within the engine's 16-bit child index; the
// larger layers put them beyond it.
const std::vector<int> kLargeSizes = {10000, 60000, 100000, 1000000};

std::string BatchNode(int k) { return "Batch" + std::to_string(k); }

CString Place(const CString& nodeName, int index)
{
    CString entityName;
    CCreateGLTFObj::CreateEntity(AcGePoint3d(), vexabench::TriangleMeshName(), kLayerPath, nodeName,
                                 vexabench::Translation(index % 1000, index / 1000, 0), index, 1.0, false,
                                 entityName, 1);
    return entityName;
}

// A drawing of its own: a scene manager with one layer of placed objects,
// and the names of the batch placed in it last.
class Drawing {
public:
    Drawing(const std::string& name, int size)
        : m_scene(BenchEngine::Get().root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME,
                                                              name)),
          m_entities(kBatch)
    {
        Enter();
        m_existing.reserve(static_cast<size_t>(size));
        for (int i = 0; i < size; ++i)
            m_existing.push_back(Place(ExistingNode(i).c_str(), i));
        // Settled once, as a host's frame would after loading the drawing.
        m_scene->getRootSceneNode()->_update(true, false);
    }

    ~Drawing()
    {
        // At exit the engine has gone already, with every scene manager.
        if (!BenchEngine::Get().root)
            return;
        BenchEngine::Get().HandOverContext();
        BenchEngine::Get().root->destroySceneManager(m_scene);
    }

    // The library's calls work in this drawing from here on.
    void Enter() { BenchEngine::Get().HandOverScene(m_scene); }

    Ogre::SceneManager& Scene() { return *m_scene; }
    Ogre::SceneNode* Layer() { return m_scene->getSceneNode(kLayerNode); }

    // A fresh batch at the end of the layer (object nodes kept from an
    // earlier batch get their entity back).
    void PlaceBatch()
    {
        for (int k = 0; k < kBatch; ++k)
            m_entities[k] = Place(BatchNode(k).c_str(), k);
    }

    void FreeBatch()
    {
        for (const CString& entity : m_entities)
            CCreateGLTFObj::FreeEntityDrawings(entity, false, false);
    }

    // Object nodes a batch left without objects.
    void DestroyEmptyBatchNodes()
    {
        for (int k = 0; k < kBatch; ++k)
            if (Ogre::SceneNode* node = m_scene->getSceneNode(BatchNode(k), false))
                m_scene->destroySceneNode(node);
    }

    const CString& Entity(int k) const { return m_entities[k]; }
    void SetEntity(int k, const CString& name) { m_entities[k] = name; }

    // A batch of distinct objects that were placed when the drawing was
    // built, anywhere in the layer, as a host meets them.
    void ChooseExisting()
    {
        std::uniform_int_distribution<int> pick(0, static_cast<int>(m_existing.size()) - 1);
        m_chosen.clear();
        while (m_chosen.size() < static_cast<size_t>(kBatch)) {
            const int index = pick(m_random);
            if (std::find(m_chosen.begin(), m_chosen.end(), index) == m_chosen.end())
                m_chosen.push_back(index);
        }
    }
    int Chosen(int k) const { return m_chosen[static_cast<size_t>(k)]; }
    std::string ChosenNode(int k) const { return ExistingNode(Chosen(k)); }
    const CString& ChosenEntity(int k) const { return m_existing[static_cast<size_t>(Chosen(k))]; }

    // The chosen objects placed again where they were, if they went.
    void RestoreChosen()
    {
        for (int k = 0; k < kBatch; ++k) {
            const std::string node = ChosenNode(k);
            if (!m_scene->hasEntity(ChosenEntity(k).GetString()))
                m_existing[static_cast<size_t>(Chosen(k))] = Place(node.c_str(), Chosen(k));
        }
    }

    static std::string ExistingNode(int i) { return "Existing" + std::to_string(i); }

private:
    Ogre::SceneManager* m_scene;
    std::vector<CString> m_entities;
    std::vector<CString> m_existing; // entity of each object placed at the start
    std::vector<int> m_chosen;
    std::mt19937 m_random{27};
};

// The small drawing stays for the whole run; the large one for as long as
// its size is asked for.
Drawing& Small()
{
    static Drawing drawing("BenchSmallDrawing", kSmall);
    return drawing;
}

Drawing& Large(int size)
{
    static std::unique_ptr<Drawing> drawing;
    static int current = -1;
    if (current != size) {
        drawing.reset();
        drawing = std::make_unique<Drawing>("BenchLargeDrawing", size);
        current = size;
    }
    return *drawing;
}

// One operation as the library does it and as the engine alone would. Each
// step runs in the drawing it is given, which is entered first; only the
// batch of timed calls is measured.
struct Operation {
    const char* name;
    void (*prepare)(Drawing&);
    void (*library)(Drawing&, int k);
    void (*floor)(Drawing&, int k);
    void (*tidy)(Drawing&);
};

double TimeBatch(Drawing& drawing, const Operation& operation, void (*timed)(Drawing&, int))
{
    drawing.Enter();
    if (operation.prepare)
        operation.prepare(drawing);
    const Clock::time_point start = Clock::now();
    for (int k = 0; k < kBatch; ++k)
        timed(drawing, k);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (operation.tidy)
        operation.tidy(drawing);
    return seconds;
}

// --- CreateEntity ------------------------------------------------------

void CreateByLibrary(Drawing& drawing, int k)
{
    CString entity;
    CCreateGLTFObj::CreateEntity(AcGePoint3d(), vexabench::TriangleMeshName(), kLayerPath, BatchNode(k).c_str(),
                                 vexabench::Translation(k, -1, 0), k, 1.0, false, entity, 1);
    drawing.SetEntity(k, entity);
}

// The engine's calls for the same scene state: the layer and the node's
// name looked up, the node made and placed, the entity made on the mesh,
// given its object identifier and attached. The library is asked for an
// entity without a name, so the engine names it here too (its name
// generator formats each name through a string stream, about a fifth of
// the engine's cost of the call).
void CreateByEngine(Drawing& drawing, int k)
{
    Ogre::SceneManager& scene = drawing.Scene();
    Ogre::SceneNode* layer = scene.getSceneNode(kLayerNode);
    const std::string nodeName = BatchNode(k);
    if (scene.getSceneNode(nodeName, false))
        return;
    Ogre::SceneNode* node = layer->createChildSceneNode(nodeName);
    node->setScale(Ogre::Vector3::UNIT_SCALE);
    node->rotate(Ogre::Quaternion::IDENTITY, Ogre::Node::TS_PARENT);
    node->translate(Ogre::Vector3(static_cast<float>(k), -1.0f, 0.0f), Ogre::Node::TS_PARENT);
    Ogre::Entity* entity = scene.createEntity(vexabench::TriangleMeshName().GetString());
    for (size_t i = 0; i < entity->getNumSubEntities(); ++i)
        entity->getSubEntity(i)->setCustomParameter(1, Ogre::Vector4(static_cast<float>(k), 0, 0, 0));
    node->attachObject(entity);
    drawing.SetEntity(k, entity->getName().c_str());
}

// --- UpdateEntity ------------------------------------------------------

void UpdateByLibrary(Drawing&, int k)
{
    CCreateGLTFObj::UpdateEntity(AcGePoint3d(), kLayerPath, BatchNode(k).c_str(), vexabench::Translation(k, -2, 0));
}

// The layer and the node looked up by name, the node placed anew.
void MoveByEngine(Drawing& drawing, const std::string& nodeName, const Ogre::Vector3& place)
{
    Ogre::SceneManager& scene = drawing.Scene();
    Ogre::SceneNode* layer = scene.getSceneNode(kLayerNode);
    Ogre::SceneNode* node = scene.getSceneNode(nodeName);
    if (node->getParent() != layer)
        return;
    node->resetToInitialState();
    node->rotate(Ogre::Quaternion::IDENTITY, Ogre::Node::TS_PARENT);
    node->setScale(Ogre::Vector3::UNIT_SCALE);
    node->translate(place, Ogre::Node::TS_PARENT);
}

void UpdateByEngine(Drawing& drawing, int k)
{
    MoveByEngine(drawing, BatchNode(k), Ogre::Vector3(static_cast<float>(k), -2.0f, 0.0f));
}

// --- FreeEntityDrawings ------------------------------------------------

void FreeByLibrary(Drawing& drawing, int k)
{
    CCreateGLTFObj::FreeEntityDrawings(drawing.Entity(k), false, false);
}

// The engine's own removal of an emptied node searches its parent's
// children for it.
void FreeEntityByEngine(Drawing& drawing, const CString& entityName)
{
    Ogre::SceneManager& scene = drawing.Scene();
    Ogre::Entity* entity = scene.getEntity(entityName.GetString());
    Ogre::SceneNode* node = entity->getParentSceneNode();
    scene.destroyEntity(entity);
    scene.destroySceneNode(node);
}

void FreeByEngine(Drawing& drawing, int k)
{
    FreeEntityByEngine(drawing, drawing.Entity(k));
}

// --- DestoryAllObjBySceneNode(layer, node, object) ----------------------

void RemoveNamedByLibrary(Drawing& drawing, int k)
{
    CCreateGLTFObj::DestoryAllObjBySceneNode(kLayerPath, BatchNode(k).c_str(), drawing.Entity(k));
}

// The layer and the node looked up by name, the entity destroyed by its
// name (which detaches it).
void RemoveEntityByEngine(Drawing& drawing, const std::string& nodeName, const CString& entityName)
{
    Ogre::SceneManager& scene = drawing.Scene();
    Ogre::SceneNode* layer = scene.getSceneNode(kLayerNode);
    if (scene.getSceneNode(nodeName)->getParent() != layer)
        return;
    scene.destroyEntity(entityName.GetString());
}

void RemoveNamedByEngine(Drawing& drawing, int k)
{
    RemoveEntityByEngine(drawing, BatchNode(k), drawing.Entity(k));
}

// --- The same on objects placed when the drawing was built -------------

void UpdateExistingByLibrary(Drawing& drawing, int k)
{
    const int i = drawing.Chosen(k);
    CCreateGLTFObj::UpdateEntity(AcGePoint3d(), kLayerPath, drawing.ChosenNode(k).c_str(),
                                 vexabench::Translation(i % 1000, i / 1000, 0));
}

void UpdateExistingByEngine(Drawing& drawing, int k)
{
    const int i = drawing.Chosen(k);
    MoveByEngine(drawing, drawing.ChosenNode(k),
                 Ogre::Vector3(static_cast<float>(i % 1000), static_cast<float>(i / 1000), 0.0f));
}

void FreeExistingByLibrary(Drawing& drawing, int k)
{
    CCreateGLTFObj::FreeEntityDrawings(drawing.ChosenEntity(k), false, false);
}

void FreeExistingByEngine(Drawing& drawing, int k)
{
    FreeEntityByEngine(drawing, drawing.ChosenEntity(k));
}

void RemoveNamedExistingByLibrary(Drawing& drawing, int k)
{
    CCreateGLTFObj::DestoryAllObjBySceneNode(kLayerPath, drawing.ChosenNode(k).c_str(), drawing.ChosenEntity(k));
}

void RemoveNamedExistingByEngine(Drawing& drawing, int k)
{
    RemoveEntityByEngine(drawing, drawing.ChosenNode(k), drawing.ChosenEntity(k));
}

void ChooseExisting(Drawing& drawing)
{
    drawing.ChooseExisting();
}

void RestoreChosen(Drawing& drawing)
{
    drawing.RestoreChosen();
}

const Operation kOperations[] = {
    {"CreateEntity", nullptr, CreateByLibrary, CreateByEngine, [](Drawing& d) { d.FreeBatch(); }},
    {"UpdateEntity", [](Drawing& d) { d.PlaceBatch(); }, UpdateByLibrary, UpdateByEngine,
     [](Drawing& d) { d.FreeBatch(); }},
    {"FreeEntityDrawings", [](Drawing& d) { d.PlaceBatch(); }, FreeByLibrary, FreeByEngine, nullptr},
    // The emptied nodes stay and take the next batch's entities.
    {"DestoryAllObjBySceneNode3", [](Drawing& d) { d.PlaceBatch(); }, RemoveNamedByLibrary, RemoveNamedByEngine,
     nullptr},
    // 256 objects of the drawing chosen at random each batch; those that
    // went are placed again after the batch, outside the measurement.
    {"UpdateEntity_existing", ChooseExisting, UpdateExistingByLibrary, UpdateExistingByEngine, nullptr},
    {"FreeEntityDrawings_existing", ChooseExisting, FreeExistingByLibrary, FreeExistingByEngine, RestoreChosen},
    {"DestoryAllObjBySceneNode3_existing", ChooseExisting, RemoveNamedExistingByLibrary, RemoveNamedExistingByEngine,
     RestoreChosen},
};

std::string Name(const Operation& operation, int size)
{
    return std::string("Scene/") + operation.name + "/layers:1000_and_" + std::to_string(size);
}

void RunSideBySide(benchmark::State& state, const Operation& operation, int size)
{
    Drawing& small = Small();
    Drawing& large = Large(size);
    for (Drawing* drawing : {&small, &large}) {
        drawing->Enter();
        drawing->DestroyEmptyBatchNodes();
    }
    vexabench::RunInTurn(state, {
        {"library_small", [&] { return TimeBatch(small, operation, operation.library); }},
        {"library_large", [&] { return TimeBatch(large, operation, operation.library); }},
        {"engine_small", [&] { return TimeBatch(small, operation, operation.floor); }},
        {"engine_large", [&] { return TimeBatch(large, operation, operation.floor); }},
    });
    // Seconds per call.
    for (const char* path : {"library_small", "library_large", "engine_small", "engine_large"})
        state.counters[path] = state.counters[path].value / kBatch;
    for (Drawing* drawing : {&small, &large}) {
        drawing->Enter();
        drawing->DestroyEmptyBatchNodes();
    }
    BenchEngine::Get().HandOverContext();
}

std::string Thousands(int n)
{
    std::string text = std::to_string(n);
    for (int at = static_cast<int>(text.size()) - 3; at > 0; at -= 3)
        text.insert(static_cast<size_t>(at), ",");
    return text;
}

// Grouped by layer size, so that each large layer is built once.
const bool registered = [] {
    for (int size : kLargeSizes)
        for (const Operation& operation : kOperations) {
            auto* registered = benchmark::RegisterBenchmark(
                Name(operation, size).c_str(),
                [&operation, size](benchmark::State& state) { RunSideBySide(state, operation, size); });
            registered->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.2);
        }
    for (const Operation& operation : kOperations)
        for (int size : kLargeSizes) {
            const std::string name = Name(operation, size);
            const std::string large = "layer of " + Thousands(size);
            const std::string what = std::string(operation.name) + " per call";
            vexabench::Compare({"2", what + ", layer of " + Thousands(size) + " against 1,000",
                                {large, name, "library_large"},
                                {"layer of 1,000", name, "library_small"},
                                vexabench::Goal::AtMost, 1.5});
            vexabench::Compare({"2", what + ", library against the engine's floor, " + large,
                                {"library", name, "library_large"},
                                {"engine", name, "engine_large"},
                                vexabench::Goal::AtMost, 1.3});
            vexabench::Compare({"2", what + ", the engine's floor, " + large + " against 1,000",
                                {large, name, "engine_large"},
                                {"layer of 1,000", name, "engine_small"},
                                vexabench::Goal::ReportOnly, 0.0});
            if (size == kLargeSizes.front())
                vexabench::Compare({"2", what + ", library against the engine's floor, layer of 1,000",
                                    {"library", name, "library_small"},
                                    {"engine", name, "engine_small"},
                                    vexabench::Goal::AtMost, 1.3});
        }
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    return vexabench::RunBenchmarks(argc, argv, true);
}
