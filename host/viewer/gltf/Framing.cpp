/*
 * Gathers world-space points that enclose the placed primitives. Rigid primitives contribute the
 * eight corners of their position bounds, once per instance if the node has any; skinned ones
 * contribute every deformed vertex, because joints can carry vertices outside the stored bounds.
 */
#include "Framing.h"

#include "Skins.h"

namespace gltf {

namespace {

void AddCorners(const Model& model, const Primitive& primitive, const Matrix& world, std::vector<Vector3>& out)
{
    std::array<double, 3> lo{}, hi{};
    // A primitive whose bounds cannot be had adds no points, so the result may be empty.
    if (!AccessorBounds(model, *model.accessors.Find(*primitive.Attribute("POSITION")), lo, hi))
        return;
    // Each bit of `corner` picks high or low on one axis: 5 (binary 101) takes high x, low y, high
    // z. All eight are needed, since a rotation can make any of them the outermost.
    for (int corner = 0; corner < 8; ++corner)
        out.push_back(TransformPoint(
            world, {corner & 1 ? hi[0] : lo[0], corner & 2 ? hi[1] : lo[1], corner & 4 ? hi[2] : lo[2]}));
}

} // namespace

std::vector<Vector3> FramePoints(const Model& model, const std::vector<PlacedNode>& placed, const NodeWorlds& worlds)
{
    std::vector<Vector3> out;
    for (const PlacedNode& p : placed) {
        const bool skinned = !p.node->skin.empty();
        const std::vector<Matrix> joints =
            skinned ? JointMatrices(model, *p.node, p.world, worlds) : std::vector<Matrix>{};
        for (const std::string& meshId : p.node->meshes) {
            for (const Primitive& primitive : model.meshes.Find(meshId)->primitives) {
                // Without both joint and weight attributes a primitive cannot be deformed, so it
                // is framed as a rigid one even on a skinned node.
                if (!skinned || !primitive.Attribute("JOINT") || !primitive.Attribute("WEIGHT")) {
                    if (p.node->instances.empty())
                        AddCorners(model, primitive, p.world, out);
                    for (const Matrix& instance : p.node->instances)
                        AddCorners(model, primitive, Multiply(p.world, instance), out);
                    continue;
                }
                for (const Vector3& v : SkinnedPositions(model, primitive, joints))
                    out.push_back(TransformPoint(p.world, v));
            }
        }
    }
    return out;
}

} // namespace gltf
