/*
 * Samples keyframe channels at one moment and turns the result into local matrices. Each channel
 * finds its key pair, blends the values and overwrites one part (translation, rotation or scale)
 * of its node's entry in a shared map. Matrices are composed only after all channels have run,
 * since several channels may move the same node.
 */
#include "Animation.h"

#include "Accessors.h"
#include "Transforms.h"

#include <algorithm>
#include <limits>

namespace gltf {

namespace {

// Kept as separate parts until the end, because a channel replaces one of them and must leave the
// other two alone.
struct NodeParts {
    Vector3 translation;
    Quaternion rotation;
    Vector3 scale;
};

// The key before `seconds` and how far the moment lies towards the next.
void FindKey(const std::vector<float>& times, double seconds, size_t& key, double& fraction)
{
    key = 0;
    fraction = 0;
    if (times.empty() || seconds <= times.front())
        return;
    if (seconds >= times.back()) {
        key = times.size() - 1;
        return;
    }
    // For keys 0, 1, 3 and 2 seconds, upper_bound lands on index 2, so the key is 1 and the
    // fraction (2 - 1) / 2 = 0.5.
    key = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), float(seconds)) - times.begin()) - 1;
    // Rounding `seconds` to float can reach the last key although the double lies before it;
    // without this, key + 1 would run past the end.
    key = std::min(key, times.size() - 2);
    const double span = double(times[key + 1]) - double(times[key]);
    fraction = span > 0 ? std::clamp((seconds - times[key]) / span, 0.0, 1.0) : 0.0;
}

template <size_t N>
std::array<double, N> ValueAt(const std::vector<float>& values, size_t key)
{
    std::array<double, N> out{};
    for (size_t c = 0; c < N; ++c)
        out[c] = values[key * N + c];
    return out;
}

void ApplyChannel(const Model& model, const AnimationChannel& channel, double seconds, NodeParts& parts)
{
    const std::vector<float> times = ReadFloats(model, *model.accessors.Find(channel.input));
    const std::vector<float> values = ReadFloats(model, *model.accessors.Find(channel.output));
    if (times.empty())
        return;
    size_t key = 0;
    double t = 0;
    FindKey(times, seconds, key, t);
    // At the last key the fraction is 0, so `next` stays on the key and nothing beyond the values
    // is read.
    const size_t next = channel.step || t == 0 ? key : key + 1;
    if (channel.path == "rotation") {
        parts.rotation = Slerp(ValueAt<4>(values, key), ValueAt<4>(values, next), next == key ? 0 : t);
        return;
    }
    const Vector3 a = ValueAt<3>(values, key), b = ValueAt<3>(values, next);
    Vector3 blended{};
    for (size_t c = 0; c < 3; ++c)
        blended[c] = next == key ? a[c] : a[c] + (b[c] - a[c]) * t;
    (channel.path == "translation" ? parts.translation : parts.scale) = blended;
}

} // namespace

TimeRange AnimationTimes(const Model& model, const Animation& animation)
{
    double start = std::numeric_limits<double>::infinity(), end = -start;
    for (const AnimationChannel& channel : animation.channels) {
        for (float t : ReadFloats(model, *model.accessors.Find(channel.input))) {
            start = std::min(start, double(t));
            end = std::max(end, double(t));
        }
    }
    // Still infinity against minus infinity: no channel had a key.
    if (start > end)
        return {};
    return {start, end};
}

NodeLocals AnimatedLocals(const Model& model, double seconds)
{
    std::unordered_map<std::string, NodeParts> moved;
    for (const Animation& animation : model.animations) {
        for (const AnimationChannel& channel : animation.channels) {
            auto at = moved.find(channel.node);
            if (at == moved.end()) {
                // Starts from the node's own transform, so parts without a channel keep it; where
                // two channels move the same part, the later one wins.
                const Node& node = *model.nodes.Find(channel.node);
                at = moved.emplace(channel.node, NodeParts{node.translation, node.rotation, node.scale}).first;
            }
            ApplyChannel(model, channel, seconds, at->second);
        }
    }
    NodeLocals locals;
    for (const auto& [id, parts] : moved)
        locals[id] = ComposeTrs(parts.translation, Normalised(parts.rotation), parts.scale);
    return locals;
}

} // namespace gltf
