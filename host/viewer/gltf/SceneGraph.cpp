/*
 * Flattens the node graph into placed nodes and derives world transforms and bounds from them.
 * PlaceScene walks down from the roots that SceneRoots picks, multiplying each parent's world by
 * the child's local transform. WorldsOf starts from that list and fills in the nodes the walk did
 * not reach, and SceneBounds uses it to carry mesh boxes into world space. The code relies on ids
 * that resolve and on a graph without cycles, so the model must be validated first.
 */
#include "SceneGraph.h"

#include "Accessors.h"
#include "Transforms.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

namespace gltf {

namespace {

// Depth first with a stack of its own, so that chains of any depth are
// placed: a node's children go on the stack last to first, so that they come
// off in the file's order, after their parent.
void Walk(const Model& model, const std::string& root, const Matrix& base, const NodeLocals* animated,
          std::map<std::string, int>& seen, std::vector<PlacedNode>& out)
{
    struct Pending {
        const std::string* id;
        Matrix parent;
    };
    std::vector<Pending> stack{{&root, base}};
    while (!stack.empty()) {
        // A copy, because the push_back below may move the stack's storage. Its id points at a
        // string in the model or at root, so neither may change during the walk.
        const Pending next = stack.back();
        stack.pop_back();
        const Node* node = model.nodes.Find(*next.id);
        PlacedNode placed;
        placed.node = node;
        placed.world = Multiply(next.parent, LocalOf(model, *next.id, animated));
        placed.root = root;
        // Counted across all roots through the shared map: the second arrival at arm is named
        // arm#2. Visited nodes are not skipped, so the whole subtree is placed again as well.
        const int times = ++seen[*next.id];
        placed.uniqueName = times == 1 ? *next.id : *next.id + "#" + std::to_string(times);
        out.push_back(placed);
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
            stack.push_back({&*child, placed.world});
    }
}

void Grow(std::array<double, 3>& min, std::array<double, 3>& max, const std::array<double, 3>& p)
{
    for (size_t i = 0; i < 3; ++i) {
        // With the running value as first argument, std::min and std::max return it when p holds a
        // NaN, so a NaN leaves the box unchanged.
        min[i] = std::min(min[i], p[i]);
        max[i] = std::max(max[i], p[i]);
    }
}

} // namespace

std::vector<std::string> SceneRoots(const Model& model)
{
    if (const Scene* scene = model.scenes.Find(model.scene))
        return scene->nodes;
    if (!model.scenes.Empty())
        return model.scenes.begin()->nodes;
    std::set<std::string> children;
    for (const Node& node : model.nodes)
        children.insert(node.children.begin(), node.children.end());
    std::vector<std::string> roots;
    for (const Node& node : model.nodes)
        if (!children.count(node.id))
            roots.push_back(node.id);
    return roots;
}

const Matrix& LocalOf(const Model& model, const std::string& nodeId, const NodeLocals* animated)
{
    // The result refers into animated or the model, so it must not outlive them.
    if (animated) {
        const auto moved = animated->find(nodeId);
        if (moved != animated->end())
            return moved->second;
    }
    return model.nodes.Find(nodeId)->local;
}

NodeWorlds WorldsOf(const Model& model, const std::vector<PlacedNode>& placed, const NodeLocals* animated)
{
    NodeWorlds worlds;
    // emplace keeps the first entry, so a node placed several times has the world of its first
    // placement; parents below likewise keeps the first node naming a child.
    for (const PlacedNode& p : placed)
        worlds.emplace(p.node->id, p.world);
    std::unordered_map<std::string, std::string> parents;
    for (const Node& node : model.nodes)
        for (const std::string& child : node.children)
            parents.emplace(child, node.id);
    for (const Node& node : model.nodes) {
        if (worlds.count(node.id))
            continue;
        // Up to the first ancestor with a known world, or the top; the graph
        // has no cycles.
        std::vector<std::string> chain{node.id};
        for (auto up = parents.find(node.id); up != parents.end() && !worlds.count(chain.back());
             up = parents.find(up->second))
            chain.push_back(up->second);
        const auto known = worlds.find(chain.back());
        Matrix world = known != worlds.end() ? known->second : LocalOf(model, chain.back(), animated);
        worlds.emplace(chain.back(), world);
        // For the chain c, b, a this runs over b, then c, giving a * b and a * b * c. Each result
        // is stored, so later nodes below b stop their climb there.
        for (size_t i = chain.size() - 1; i-- > 0;) {
            world = Multiply(world, LocalOf(model, chain[i], animated));
            worlds.emplace(chain[i], world);
        }
    }
    return worlds;
}

std::vector<PlacedNode> PlaceScene(const Model& model, const NodeLocals* animated)
{
    Matrix base = kIdentity;
    // As the base of the walk, the offset stands left of every root's own transform and so is
    // applied last, in world axes.
    if (model.rtcCenter)
        base = Translation((*model.rtcCenter)[0], (*model.rtcCenter)[1], (*model.rtcCenter)[2]);
    std::map<std::string, int> seen;
    std::vector<PlacedNode> out;
    for (const std::string& root : SceneRoots(model))
        Walk(model, root, base, animated, seen, out);
    return out;
}

bool AccessorBounds(const Model& model, const Accessor& accessor, std::array<double, 3>& min,
                    std::array<double, 3>& max)
{
    if (accessor.count == 0 || accessor.components < 3)
        return false;
    // A quantized accessor's min and max are those of its integers.
    const std::vector<double>& lo = accessor.quantization ? accessor.quantization->decodedMin : accessor.min;
    const std::vector<double>& hi = accessor.quantization ? accessor.quantization->decodedMax : accessor.max;
    // Declared bounds are taken as they stand and spare reading the data; both need at least three
    // entries.
    if (lo.size() >= 3 && hi.size() >= 3) {
        min = {lo[0], lo[1], lo[2]};
        max = {hi[0], hi[1], hi[2]};
        return true;
    }
    const double inf = std::numeric_limits<double>::infinity();
    min = {inf, inf, inf};
    max = {-inf, -inf, -inf};
    const std::vector<float> values = ReadFloats(model, accessor);
    const size_t stride = static_cast<size_t>(accessor.components);
    for (size_t at = 0; at + 2 < values.size(); at += stride)
        Grow(min, max, {values[at], values[at + 1], values[at + 2]});
    return true;
}

bool SceneBounds(const Model& model, const std::vector<PlacedNode>& placed, std::array<double, 3>& min,
                 std::array<double, 3>& max)
{
    const double inf = std::numeric_limits<double>::infinity();
    min = {inf, inf, inf};
    max = {-inf, -inf, -inf};
    bool any = false;
    std::map<std::string, std::pair<std::array<double, 3>, std::array<double, 3>>> cache;
    for (const PlacedNode& p : placed) {
        for (const std::string& meshId : p.node->meshes) {
            for (const Primitive& primitive : model.meshes.Find(meshId)->primitives) {
                const std::string& accessorId = *primitive.Attribute("POSITION");
                auto known = cache.find(accessorId);
                // Found bounds are kept by accessor id, so positions shared by several primitives
                // or nodes are measured once.
                if (known == cache.end()) {
                    std::array<double, 3> lo{}, hi{};
                    if (!AccessorBounds(model, *model.accessors.Find(accessorId), lo, hi))
                        continue;
                    known = cache.emplace(accessorId, std::make_pair(lo, hi)).first;
                }
                const auto& [lo, hi] = known->second;
                for (int corner = 0; corner < 8; ++corner) {
                    // The bits of corner pick the sides: 5 is binary 101 and gives high x, low y,
                    // high z. All eight are needed because a rotation can make any of them
                    // extreme.
                    const std::array<double, 3> c{corner & 1 ? hi[0] : lo[0], corner & 2 ? hi[1] : lo[1],
                                                  corner & 4 ? hi[2] : lo[2]};
                    Grow(min, max, TransformPoint(p.world, c));
                }
                any = true;
            }
        }
    }
    // On false, min is left at plus infinity and max at minus infinity.
    return any;
}

} // namespace gltf
