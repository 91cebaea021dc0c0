/*
 * Checks the references that skinning, animation and node-bound technique parameters rely on, and
 * throws at the first that fails. Skins are checked before the nodes that wear them, and a skinned
 * node's joints are resolved with FindJoints. That search walks the node tree, so ValidateModel
 * runs these checks after it has proved that child ids exist and that no node is its own ancestor.
 * The model is only read.
 */
#include "ValidateMotion.h"

#include "LoadError.h"
#include "Skins.h"

namespace gltf {

namespace {

class MotionValidator {
public:
    explicit MotionValidator(const Model& model) : m_model(model) {}

    void Run() const
    {
        for (const Skin& skin : m_model.skins)
            CheckSkin(skin);
        for (const Node& node : m_model.nodes)
            CheckSkinnedNode(node);
        for (const Animation& animation : m_model.animations)
            for (size_t i = 0; i < animation.channels.size(); ++i)
                CheckChannel(animation, i);
        // An empty node name means that the parameter is not bound to a node.
        for (const Technique& technique : m_model.techniques)
            for (const TechniqueParameter& parameter : technique.parameters)
                if (!parameter.node.empty() && !m_model.nodes.Contains(parameter.node))
                    Fail("parameter " + Quote(parameter.name) + " of technique " + Quote(technique.id) +
                         " names node " + Quote(parameter.node) + ", which does not exist");
    }

private:
    [[noreturn]] void Fail(const std::string& message) const { throw LoadError(m_model.path, message); }

    // Unlike a bare Find, this cannot yield null, so callers use the reference at once.
    const Accessor& RequireAccessor(const std::string& id, const std::string& who) const
    {
        const Accessor* accessor = m_model.accessors.Find(id);
        if (!accessor)
            Fail(who + " names accessor " + Quote(id) + ", which does not exist");
        return *accessor;
    }

    void CheckSkin(const Skin& skin) const
    {
        const std::string who = "skin " + Quote(skin.id);
        const Accessor& matrices = RequireAccessor(skin.inverseBindMatrices, who);
        // Joint j uses matrix j, so there must be at least as many matrices as names: 19 matrices
        // for 20 joints fail, while surplus ones are accepted.
        if (matrices.type != "MAT4" || matrices.count < skin.jointNames.size())
            Fail(who + ": inverseBindMatrices " + Quote(matrices.id) + " must hold a MAT4 for each of its " +
                 std::to_string(skin.jointNames.size()) + " joints");
    }

    void CheckSkinnedNode(const Node& node) const
    {
        if (node.skin.empty())
            return;
        const std::string who = "node " + Quote(node.id);
        const Skin* skin = m_model.skins.Find(node.skin);
        if (!skin)
            Fail(who + " names skin " + Quote(node.skin) + ", which does not exist");
        // The skeleton roots are resolved first because FindJoints starts its search beneath them.
        for (const std::string& root : node.skeletons)
            if (!m_model.nodes.Contains(root))
                Fail(who + " names skeleton node " + Quote(root) + ", which does not exist");
        const std::vector<const Node*> joints = FindJoints(m_model, node, *skin);
        // The list runs parallel to jointNames, so the position of a null entry also gives the
        // name to report.
        for (size_t j = 0; j < joints.size(); ++j)
            if (!joints[j])
                Fail(who + ": joint " + Quote(skin->jointNames[j]) + " of skin " + Quote(skin->id) +
                     " is no node's jointName");
    }

    void CheckChannel(const Animation& animation, size_t index) const
    {
        const AnimationChannel& channel = animation.channels[index];
        // The message identifies a channel by its position in the animation, counted from 0.
        const std::string who = "channel " + std::to_string(index) + " of animation " + Quote(animation.id);
        if (!m_model.nodes.Contains(channel.node))
            Fail(who + " animates node " + Quote(channel.node) + ", which does not exist");
        const Accessor& times = RequireAccessor(channel.input, who);
        const Accessor& values = RequireAccessor(channel.output, who);
        if (times.components != 1)
            Fail(who + ": its key times " + Quote(times.id) + " must be scalars");
        // A rotation is a quaternion of four numbers; any other path is taken to need three.
        const int wanted = channel.path == "rotation" ? 4 : 3;
        // Each key time needs a value of its own, so fewer values than times fail and extra ones
        // are let through.
        if (values.components != wanted || values.count < times.count)
            Fail(who + ": its " + channel.path + " values " + Quote(values.id) + " must hold a " +
                 (wanted == 4 ? "VEC4" : "VEC3") + " for each of its " + std::to_string(times.count) + " key times");
    }

    const Model& m_model;
};

} // namespace

void ValidateMotion(const Model& model)
{
    MotionValidator(model).Run();
}

} // namespace gltf
