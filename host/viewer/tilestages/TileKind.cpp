/*
 * Sorts tile content into one of four kinds and sends each back to the code that handles it. When
 * a model is built, TileBuilder::Add asks KindOf for the kind, whose AddTo calls the builder's
 * method for that content. A listing takes the same path from PrintTileListing through List to the
 * shared print helpers. A composite hands its inner tiles back to the same two entry points, so
 * nesting is plain recursion. The objects hold only references into the content, which must
 * outlive them.
 */
#include "TileKind.h"

#include "TileBuilder.h"
#include "TileListing.h"

namespace tileview {

namespace {

class BatchedTile : public TileKind {
public:
    // Dereferences `batched` unchecked: KindOf makes this kind only after testing that it is set.
    explicit BatchedTile(const tiles::TileContent& content) : m_content(content), m_model(*content.batched) {}
    void AddTo(TileBuilder& builder, const TilePlace& place) const override { builder.AddBatched(m_content, place); }
    void List(const std::string& folder, std::ostream& out) const override
    {
        // Carries on the line that PrintTileListing began with the magic and file name. LayoutName
        // brings its own leading space, or nothing for the current layout, so no separator is
        // written here.
        out << LayoutName(m_model.layout) << ": BATCH_LENGTH " << m_model.batchLength << CentreText(m_model.rtcCenter)
            << "\n";
        PrintBatchTable(m_model.batchTable, out);
        PrintGltf(m_model.glb, m_content.file, folder, out);
    }
    std::optional<tiles::Vec3> Centre() const override { return m_model.rtcCenter; }

private:
    const tiles::TileContent& m_content;
    const tiles::BatchedModel& m_model;
};

class InstancedTile : public TileKind {
public:
    explicit InstancedTile(const tiles::TileContent& content) : m_content(content), m_model(*content.instanced) {}
    void AddTo(TileBuilder& builder, const TilePlace& place) const override { builder.AddInstanced(m_content, place); }
    void List(const std::string& folder, std::ostream& out) const override
    {
        out << ": " << m_model.count << " instances (" << Joined(m_model.properties) << ")"
            << CentreText(m_model.rtcCenter) << ", glTF " << (m_model.embedded ? "embedded" : "at " + m_model.uri)
            << "\n";
        // A glTF named by URI is not opened for a listing; the line above shows only where it is.
        PrintBatchTable(m_model.batchTable, out);
        if (m_model.embedded)
            PrintGltf(m_model.glb, m_content.file, folder, out);
    }
    std::optional<tiles::Vec3> Centre() const override { return m_model.rtcCenter; }

private:
    const tiles::TileContent& m_content;
    const tiles::InstancedModel& m_model;
};

class PointsTile : public TileKind {
public:
    explicit PointsTile(const tiles::TileContent& content) : m_content(content), m_cloud(*content.points) {}
    void AddTo(TileBuilder& builder, const TilePlace& place) const override { builder.AddPoints(m_content, place); }
    // The folder goes unused, since a point cloud has no glTF that could name files.
    void List(const std::string&, std::ostream& out) const override
    {
        out << ": " << m_cloud.count << " points (" << Joined(m_cloud.properties) << ")"
            << CentreText(m_cloud.rtcCenter) << "\n";
        PrintBatchTable(m_cloud.batchTable, out);
    }
    std::optional<tiles::Vec3> Centre() const override { return m_cloud.rtcCenter; }

private:
    const tiles::TileContent& m_content;
    const tiles::PointCloud& m_cloud;
};

// Its inner tiles, each of its own kind, in one place.
class CompositeTile : public TileKind {
public:
    explicit CompositeTile(const tiles::TileContent& content) : m_content(content) {}
    void AddTo(TileBuilder& builder, const TilePlace& place) const override
    {
        // Going through Add rather than a kind's own method lets an inner tile be a composite
        // itself, and has each inner model charged as it is added. All share the one place, hence
        // one layer.
        for (const tiles::TileContent& inner : m_content.inner)
            builder.Add(inner, place);
    }
    void List(const std::string& folder, std::ostream& out) const override
    {
        out << ": " << m_content.inner.size() << " inner tiles\n";
        for (const tiles::TileContent& inner : m_content.inner)
            PrintTileListing(inner, folder, out);
    }

private:
    const tiles::TileContent& m_content;
};

} // namespace

std::unique_ptr<TileKind> KindOf(const tiles::TileContent& content)
{
    if (content.batched)
        return std::make_unique<BatchedTile>(content);
    if (content.instanced)
        return std::make_unique<InstancedTile>(content);
    if (content.points)
        return std::make_unique<PointsTile>(content);
    // Whatever is none of the three counts as a composite; without inner tiles it adds no model
    // and lists 0 inner tiles.
    return std::make_unique<CompositeTile>(content);
}

} // namespace tileview
