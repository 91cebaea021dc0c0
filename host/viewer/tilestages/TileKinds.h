// What each kind of tile content adds to the build every model takes: a
// batched model its feature texture when styled, an instanced model that
// and its instances (one entity for all of them), a point cloud that and
// the size of its points, as the era's client drew them.
#pragma once

#include "InstancedMeshes.h"

#include "stages/Options.h"
#include "stages/SceneModel.h"

#include <vector>

namespace tileview {

class BatchedKind : public viewer::ContentKind {
public:
    // `styles` empty: the model is drawn as it is, without a feature texture.
    // `styles` are those of the tile's layer; `styled`: the model was edited for them.
    BatchedKind(size_t featureCount, std::vector<viewer::FeatureStyle> styles, bool styled)
        : m_featureCount(featureCount), m_styles(std::move(styles)), m_styled(styled)
    {
    }
    void BeforeMaterials(viewer::SceneModel& m, const prepare::ViewState& view, viewer::Notes& notes) override;

private:
    size_t m_featureCount;
    std::vector<viewer::FeatureStyle> m_styles;
    bool m_styled;
};

class InstancedKind : public BatchedKind {
public:
    InstancedKind(size_t featureCount, std::vector<viewer::FeatureStyle> styles, bool styled,
                  std::vector<std::uint32_t> batchIds)
        : BatchedKind(featureCount, std::move(styles), styled), m_batchIds(std::move(batchIds))
    {
    }
    bool PlaceEntities(viewer::SceneModel& m, viewer::MaterialStage& materials, viewer::Notes& notes,
                       unsigned& objectId, viewer::BuiltCounts& counts) override;

private:
    std::vector<std::uint32_t> m_batchIds;
};

class PointsKind : public BatchedKind {
public:
    // `fixedSize` above 0: every point that many pixels; else a point covers
    // `spacing` (the tile's geometric error, or the cloud's spacing) at its
    // depth, up to `largestSize` pixels.
    PointsKind(size_t featureCount, std::vector<viewer::FeatureStyle> styles, bool styled, double fixedSize,
               double spacing, double largestSize)
        : BatchedKind(featureCount, std::move(styles), styled), m_fixedSize(fixedSize), m_spacing(spacing),
          m_largestSize(largestSize)
    {
    }
    void BeforeMaterials(viewer::SceneModel& m, const prepare::ViewState& view, viewer::Notes& notes) override;
    void AfterBuild(const viewer::SceneModel& m) override;

private:
    double PointSize() const { return m_fixedSize > 0 ? m_fixedSize : m_largestSize; }

    double m_fixedSize;
    double m_spacing;
    double m_largestSize;
};

} // namespace tileview
