/*
 * Converts the node animations of a glTF 2.0 document for the 1.0 model, and samples morph weights
 * separately for a given moment. Both routes go through ReadTrack, which loads a sampler's keys
 * and checks that times and values agree, so the later steps can index them by key.
 * ConvertAnimations writes translation, rotation and scale tracks through the writer, turning
 * splines into linear keys first. Weights channels are left to ForEachWeightsTrack, whose visitors
 * evaluate a track or take its last key time.
 */
#include "Animations.h"

#include "AccessorData.h"

#include "gltf/LoadError.h"

#include <algorithm>
#include <cmath>

namespace gltf2 {

namespace {

using gltf::LoadError;

// Keys of CUBICSPLINE segments: this many LINEAR keys per segment.
constexpr int kSplineSteps = 8;

struct Track {
    // Never decreasing, as ReadTrack enforces; the key search in SampleAt and the end time in
    // AnimatedWeightsEnd depend on it.
    std::vector<float> times;
    std::vector<float> values; // `width` per key (three per key for CUBICSPLINE: in, value, out)
    size_t width = 0;
    std::string interpolation;
};

// `width` is how many numbers one key's value has: 4 for rotations, 3 for translation and scale,
// the number of morph targets for weights. `who` names the channel in messages.
Track ReadTrack(const tinygltf::Model& document, const tinygltf::AnimationSampler& sampler, size_t width,
                const std::string& file, const std::string& who)
{
    Track track;
    track.width = width;
    track.interpolation = sampler.interpolation.empty() ? "LINEAR" : sampler.interpolation;
    if (track.interpolation != "LINEAR" && track.interpolation != "STEP" && track.interpolation != "CUBICSPLINE")
        throw LoadError(file, who + " has interpolation " + gltf::Quote(track.interpolation) +
                                  "; LINEAR, STEP and CUBICSPLINE are known");
    const FloatData input = ReadAccessorFloats(document, sampler.input, file);
    const FloatData output = ReadAccessorFloats(document, sampler.output, file);
    if (input.components != 1)
        throw LoadError(file, who + ": its key times are not scalars");
    track.times = input.values;
    for (size_t k = 1; k < track.times.size(); ++k)
        if (!(track.times[k] >= track.times[k - 1]))
            throw LoadError(file, who + ": key times must not decrease (key " + std::to_string(k) + ")");
    track.values = output.values;
    const size_t perKey = width * (track.interpolation == "CUBICSPLINE" ? 3 : 1);
    // Compares total numbers rather than elements, since weights may come as scalars, several to a
    // key. With 3 keys and 2 targets, LINEAR needs 6 numbers and CUBICSPLINE 18.
    if (track.values.size() != track.times.size() * perKey)
        throw LoadError(file, who + " has " + std::to_string(track.values.size()) + " output numbers for " +
                                  std::to_string(track.times.size()) + " keys of " + std::to_string(perKey));
    return track;
}

// The cubic Hermite value of one component between keys k and k + 1.
float Hermite(const Track& t, size_t k, size_t c, float s)
{
    // Requires key k + 1 to exist. A key stores in-tangent, value, out-tangent, so the segment
    // uses the out-tangent of k and the in-tangent of k + 1, both scaled by its duration because s
    // runs from 0 to 1. At s = 0.5 the four weights are 0.5, 0.125, 0.5 and -0.125.
    const size_t w = t.width;
    const float dt = t.times[k + 1] - t.times[k];
    const float p0 = t.values[(k * 3 + 1) * w + c], m0 = t.values[(k * 3 + 2) * w + c] * dt;
    const float p1 = t.values[((k + 1) * 3 + 1) * w + c], m1 = t.values[((k + 1) * 3) * w + c] * dt;
    const float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * p0 + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * p1 + (s3 - s2) * m1;
}

void Normalise(float* q)
{
    const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    // A zero quaternion is left as it is instead of being divided by zero.
    if (length > 0)
        for (int i = 0; i < 4; ++i)
            q[i] /= length;
}

// A CUBICSPLINE track as LINEAR keys.
Track Linearised(const Track& t, bool rotation)
{
    Track out;
    out.width = t.width;
    out.interpolation = "LINEAR";
    for (size_t k = 0; k < t.times.size(); ++k) {
        // The last key opens no segment and is written once. With 8 steps per segment, 3 keys
        // become 2 * 8 + 1 = 17.
        const int steps = k + 1 < t.times.size() ? kSplineSteps : 1;
        for (int s = 0; s < steps; ++s) {
            // Runs from 0 to 7/8. The end of a segment is not written here, because the next key
            // begins with that same point.
            const float f = float(s) / float(kSplineSteps);
            out.times.push_back(k + 1 < t.times.size() ? t.times[k] + f * (t.times[k + 1] - t.times[k]) : t.times[k]);
            const size_t at = out.values.size();
            for (size_t c = 0; c < t.width; ++c)
                out.values.push_back(s == 0 ? t.values[(k * 3 + 1) * t.width + c] : Hermite(t, k, c, f));
            // A cubic blend of unit quaternions is generally not of unit length. `at` is an index
            // because push_back may move the storage.
            if (rotation)
                Normalise(&out.values[at]);
        }
    }
    return out;
}

// The track's value at one moment, `width` numbers long, or empty when it has no keys. Times
// before the first key or after the last give that key's value, so nothing is extrapolated.
std::vector<double> SampleAt(const Track& t, double seconds)
{
    const size_t w = t.width;
    // For splines these select the middle of each triple, skipping the tangents: key 2 at width 4
    // starts at (2 * 3 + 1) * 4 = 28.
    const size_t stride = t.interpolation == "CUBICSPLINE" ? 3 : 1;
    const size_t offset = t.interpolation == "CUBICSPLINE" ? 1 : 0;
    auto value = [&](size_t k) {
        return std::vector<double>(t.values.begin() + long((k * stride + offset) * w),
                                   t.values.begin() + long((k * stride + offset + 1) * w));
    };
    if (t.times.empty())
        return {};
    if (seconds <= t.times.front())
        return value(0);
    if (seconds >= t.times.back())
        return value(t.times.size() - 1);
    const size_t k = size_t(std::upper_bound(t.times.begin(), t.times.end(), float(seconds)) - t.times.begin()) - 1;
    const double span = t.times[k + 1] - t.times[k];
    const float s = span > 0 ? float((seconds - t.times[k]) / span) : 0.0f;
    // STEP holds the earlier key's value until the next key is reached, so the fraction is not
    // used.
    if (t.interpolation == "STEP")
        return value(k);
    std::vector<double> out(w);
    // Only LINEAR and CUBICSPLINE get here. Linear values 2 and 6 at s = 0.25 give 0.75 * 2 + 0.25
    // * 6 = 3.
    for (size_t c = 0; c < w; ++c)
        out[c] = t.interpolation == "CUBICSPLINE" ? Hermite(t, k, c, s)
                                                 : (1 - s) * t.values[k * w + c] + s * t.values[(k + 1) * w + c];
    return out;
}

// The largest target count among the mesh's primitives, as they may differ. It becomes the track
// width, so it decides how many output numbers ReadTrack expects. A node without a valid mesh
// gives 0.
size_t MorphTargets(const tinygltf::Model& document, const tinygltf::Node& node)
{
    if (node.mesh < 0 || size_t(node.mesh) >= document.meshes.size())
        return 0;
    size_t most = 0;
    for (const tinygltf::Primitive& p : document.meshes[size_t(node.mesh)].primitives)
        most = std::max(most, p.targets.size());
    return most;
}

} // namespace

// `nodeIds` is indexed by the document's node index and supplies the id under which each channel
// refers to its node. Faults are reported under model.path.
void ConvertAnimations(const tinygltf::Model& document, gltf::Model& model, ModelWriter& writer,
                       const std::vector<std::string>& nodeIds)
{
    for (size_t a = 0; a < document.animations.size(); ++a) {
        const tinygltf::Animation& animation = document.animations[a];
        gltf::Animation out;
        out.id = "animation" + std::to_string(a);
        out.name = animation.name.empty() ? out.id : animation.name;
        for (size_t c = 0; c < animation.channels.size(); ++c) {
            const tinygltf::AnimationChannel& channel = animation.channels[c];
            const std::string who = "channel " + std::to_string(c) + " of animation " + std::to_string(a);
            if (channel.target_path == "weights")
                continue; // sampled by AnimatedWeights
            // The 3 is provisional for unknown paths; the check that follows throws before it is
            // used.
            const size_t width = channel.target_path == "rotation" ? 4 : 3;
            if (channel.target_path != "translation" && channel.target_path != "rotation" && channel.target_path != "scale")
                throw LoadError(model.path, who + " animates " + gltf::Quote(channel.target_path));
            if (channel.target_node < 0 || size_t(channel.target_node) >= nodeIds.size())
                continue; // a channel without a node animates nothing
            if (channel.sampler < 0 || size_t(channel.sampler) >= animation.samplers.size())
                throw LoadError(model.path, who + " names no sampler (" + std::to_string(channel.sampler) + ")");
            Track track = ReadTrack(document, animation.samplers[size_t(channel.sampler)], width, model.path, who);
            // Afterwards only LINEAR and STEP remain, which is why a single step flag can describe
            // the channel.
            if (track.interpolation == "CUBICSPLINE")
                track = Linearised(track, width == 4);
            gltf::AnimationChannel converted;
            converted.node = nodeIds[size_t(channel.target_node)];
            converted.path = channel.target_path;
            converted.step = track.interpolation == "STEP";
            converted.input = writer.AddFloats(track.times, 1);
            converted.output = writer.AddFloats(track.values, int(width));
            out.channels.push_back(converted);
        }
        // Keyed by the position-based id, since names may be empty or repeated. An animation whose
        // channels were all skipped is still added, with no channels.
        model.animations.Add(out.id) = out;
    }
}

// Looks at the target path alone. It can be true while AnimatedWeights returns nothing, for
// instance when the target node has no morph targets.
bool AnimatesWeights(const tinygltf::Model& document)
{
    for (const tinygltf::Animation& animation : document.animations)
        for (const tinygltf::AnimationChannel& channel : animation.channels)
            if (channel.target_path == "weights")
                return true;
    return false;
}

namespace {

// Each channel that moves a node's morph weights, read as its track.
template <typename Visit>
void ForEachWeightsTrack(const tinygltf::Model& document, const std::string& file, Visit visit)
{
    for (size_t a = 0; a < document.animations.size(); ++a) {
        const tinygltf::Animation& animation = document.animations[a];
        for (size_t c = 0; c < animation.channels.size(); ++c) {
            const tinygltf::AnimationChannel& channel = animation.channels[c];
            if (channel.target_path != "weights" || channel.target_node < 0 ||
                size_t(channel.target_node) >= document.nodes.size())
                continue;
            const std::string who = "channel " + std::to_string(c) + " of animation " + std::to_string(a);
            if (channel.sampler < 0 || size_t(channel.sampler) >= animation.samplers.size())
                throw LoadError(file, who + " names no sampler (" + std::to_string(channel.sampler) + ")");
            const size_t targets = MorphTargets(document, document.nodes[size_t(channel.target_node)]);
            // Without targets the width would be 0 and a track that has output numbers would fail
            // ReadTrack's count check, so the channel is passed over.
            if (targets == 0)
                continue;
            visit(channel.target_node, ReadTrack(document, animation.samplers[size_t(channel.sampler)], targets, file, who));
        }
    }
}

} // namespace

// Walks all animations in document order; if several channels drive one node, the last replaces
// the earlier weights rather than blending. A track without keys leaves an empty vector for its
// node.
std::map<int, std::vector<double>> AnimatedWeights(const tinygltf::Model& document, double seconds,
                                                   const std::string& file)
{
    std::map<int, std::vector<double>> weights;
    ForEachWeightsTrack(document, file,
                        [&weights, seconds](int node, const Track& track) { weights[node] = SampleAt(track, seconds); });
    return weights;
}

double AnimatedWeightsEnd(const tinygltf::Model& document, const std::string& file)
{
    double end = 0;
    ForEachWeightsTrack(document, file, [&end](int, const Track& track) {
        // Times never decrease, so the last key is the latest of its track. Starting from 0 means
        // that keys at negative times cannot pull the end below it.
        if (!track.times.empty())
            end = std::max(end, double(track.times.back()));
    });
    return end;
}

} // namespace gltf2
