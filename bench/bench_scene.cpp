// Item 2: the per-call cost of placing, moving, freeing and removing objects
// must not grow with the drawing. Each operation runs on a batch of fresh
// object nodes in a layer that already holds N object nodes with an entity
// each; a layer of 100,000 is held against a layer of 1,000.
#include "BenchEngine.h"
#include "BenchGeometry.h"
#include "BenchReport.h"

#include <benchmark/benchmark.h>

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using vexabench::BenchEngine;

const CString kLayer("Drawing/Plan");
const int kBatch = 256;
const std::vector<int> kLayerSizes = {1000, 10000, 100000, 1000000};

struct BatchObject {
    CString nodeName;
    CString entityName;
};

// The drawing the batches run in: a layer of N placed objects.
class Drawing {
public:
    static Drawing& Get()
    {
        static Drawing drawing;
        return drawing;
    }

    void EnsureSize(int size)
    {
        if (m_size == size)
            return;
        CCreateGLTFObj::DestoryAllObjBySceneNodeEx(kLayer);
        for (int i = 0; i < size; ++i)
            Place(CString(("Existing" + std::to_string(i)).c_str()), i);
        m_size = size;
        SettleTransforms();
    }

    std::vector<BatchObject> PlaceBatch()
    {
        std::vector<BatchObject> batch(kBatch);
        for (int k = 0; k < kBatch; ++k) {
            batch[k].nodeName = CString(("Batch" + std::to_string(k)).c_str());
            batch[k].entityName = Place(batch[k].nodeName, k);
        }
        SettleTransforms();
        return batch;
    }

    void FreeBatch(const std::vector<BatchObject>& batch)
    {
        for (const BatchObject& object : batch)
            CCreateGLTFObj::FreeEntityDrawings(object.entityName, false, false);
        SettleTransforms();
    }

    // Object nodes left without objects by the named removal.
    void DestroyBatchNodes(const std::vector<BatchObject>& batch)
    {
        Ogre::SceneManager* scene = BenchEngine::Get().scene;
        for (const BatchObject& object : batch)
            scene->destroySceneNode(object.nodeName.GetString());
        SettleTransforms();
    }

    // What a host's frame does between edits: every node's transform is
    // brought up to date.
    static void SettleTransforms()
    {
        BenchEngine::Get().scene->getRootSceneNode()->_update(true, false);
    }

    static CString Place(const CString& nodeName, int index)
    {
        CString entityName;
        CCreateGLTFObj::CreateEntity(AcGePoint3d(), vexabench::TriangleMeshName(), kLayer, nodeName,
                                     vexabench::Translation(index % 1000, index / 1000, 0), index, 1.0, false,
                                     entityName, 1);
        return entityName;
    }

private:
    int m_size = -1;
};

using Clock = std::chrono::steady_clock;

// Times one batch of calls, one call per object.
template <class Batch, class Call>
double TimeBatch(Batch& batch, Call call)
{
    const Clock::time_point start = Clock::now();
    for (size_t k = 0; k < batch.size(); ++k)
        call(batch[k], static_cast<int>(k));
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Report(benchmark::State& state, double seconds)
{
    state.counters["per_call"] = seconds / (static_cast<double>(state.iterations()) * kBatch);
}

void BM_CreateEntity(benchmark::State& state, int layerSize)
{
    Drawing& drawing = Drawing::Get();
    drawing.EnsureSize(layerSize);
    std::vector<BatchObject> batch(kBatch);
    for (int k = 0; k < kBatch; ++k)
        batch[k].nodeName = CString(("Batch" + std::to_string(k)).c_str());
    double total = 0.0;
    for (auto _ : state) {
        const double seconds = TimeBatch(batch, [](BatchObject& object, int k) {
            object.entityName.Empty();
            CCreateGLTFObj::CreateEntity(AcGePoint3d(), vexabench::TriangleMeshName(), kLayer, object.nodeName,
                                         vexabench::Translation(k, -1, 0), k, 1.0, false, object.entityName, 1);
        });
        state.SetIterationTime(seconds);
        total += seconds;
        drawing.FreeBatch(batch);
    }
    Report(state, total);
}

// Times `call` on every object of a freshly placed batch per iteration;
// `tidy` then removes what the call left of the batch.
template <class Call, class Tidy>
void TimePlacedBatches(benchmark::State& state, int layerSize, Call call, Tidy tidy)
{
    Drawing& drawing = Drawing::Get();
    drawing.EnsureSize(layerSize);
    double total = 0.0;
    for (auto _ : state) {
        const std::vector<BatchObject> batch = drawing.PlaceBatch();
        const double seconds = TimeBatch(batch, call);
        state.SetIterationTime(seconds);
        total += seconds;
        tidy(drawing, batch);
    }
    Report(state, total);
}

void BM_UpdateEntity(benchmark::State& state, int layerSize)
{
    TimePlacedBatches(
        state, layerSize,
        [](const BatchObject& object, int k) {
            CCreateGLTFObj::UpdateEntity(AcGePoint3d(), kLayer, object.nodeName, vexabench::Translation(k, -2, 0));
        },
        [](Drawing& drawing, const std::vector<BatchObject>& batch) { drawing.FreeBatch(batch); });
}

void BM_FreeEntityDrawings(benchmark::State& state, int layerSize)
{
    TimePlacedBatches(
        state, layerSize,
        [](const BatchObject& object, int) { CCreateGLTFObj::FreeEntityDrawings(object.entityName, false, false); },
        [](Drawing&, const std::vector<BatchObject>&) { Drawing::SettleTransforms(); });
}

void BM_DestroyNamedObject(benchmark::State& state, int layerSize)
{
    TimePlacedBatches(
        state, layerSize,
        [](const BatchObject& object, int) {
            CCreateGLTFObj::DestoryAllObjBySceneNode(kLayer, object.nodeName, object.entityName);
        },
        [](Drawing& drawing, const std::vector<BatchObject>& batch) { drawing.DestroyBatchNodes(batch); });
}

std::string Name(const char* operation, int size)
{
    return std::string("Scene/") + operation + "/layer:" + std::to_string(size);
}

// Grouped by layer size, so that each layer is built once.
const bool registered = [] {
    const std::vector<std::pair<const char*, void (*)(benchmark::State&, int)>> operations = {
        {"CreateEntity", BM_CreateEntity},
        {"UpdateEntity", BM_UpdateEntity},
        {"FreeEntityDrawings", BM_FreeEntityDrawings},
        {"DestoryAllObjBySceneNode3", BM_DestroyNamedObject},
    };
    for (int size : kLayerSizes)
        for (const auto& [operation, function] : operations)
        {
            auto* registered = benchmark::RegisterBenchmark(
                Name(operation, size).c_str(),
                [function = function, size](benchmark::State& state) { function(state, size); });
            registered->UseManualTime()->Unit(benchmark::kMicrosecond);
            // Freeing a batch on the largest layer takes a tenth of a second
            // (see FreeEntityDrawings), so a few batches are enough there.
            if (size >= 1000000)
                registered->Iterations(4);
            else
                registered->MinTime(0.3);
        }
    for (const auto& [operation, function] : operations) {
        const std::string what = std::string(operation) + " per call";
        const vexabench::Figure small{"layer of 1,000", Name(operation, 1000), "per_call"};
        vexabench::Compare({"2", what, {"layer of 100,000", Name(operation, 100000), "per_call"}, small,
                            vexabench::Goal::AtMost, 1.5});
        for (int size : {10000, 1000000})
            vexabench::Compare({"2", what + " (series)",
                                {"layer of " + std::to_string(size), Name(operation, size), "per_call"}, small,
                                vexabench::Goal::ReportOnly, 0.0});
    }
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    return vexabench::RunBenchmarks(argc, argv, true);
}
