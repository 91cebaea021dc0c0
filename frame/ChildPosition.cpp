#include "frame/ChildPosition.h"

#include "frame/ModuleState.h"

#include <OgreNode.h>

#include <algorithm>
#include <cstddef>
#include <limits>

namespace {

// The engine removes a child by position only through a 16-bit index;
// children further back can only be removed by its search.
constexpr std::size_t kLastIndexable = std::numeric_limits<unsigned short>::max();

std::unordered_map<const Ogre::Node*, std::size_t>& Positions()
{
    return GetModuleState().childPositions;
}

// The child's place among the parent's children: the remembered one when it
// still holds, else found by a search from the back, where the latest
// children are. The size of the children when the child is not among them.
std::size_t PositionAmongChildren(const Ogre::Node& parent, const Ogre::Node* child)
{
    const Ogre::Node::ChildNodeMap& children = parent.getChildren();
    auto stored = Positions().find(child);
    if (stored != Positions().end() && stored->second < children.size() && children[stored->second] == child)
        return stored->second;
    auto found = std::find(children.rbegin(), children.rend(), child);
    return found == children.rend() ? children.size() : static_cast<std::size_t>(children.rend() - found) - 1;
}

} // namespace

void RememberPositionAsLastChild(Ogre::Node* child)
{
    if (child && child->getParent())
        Positions()[child] = child->getParent()->getChildren().size() - 1;
}

void ForgetChildPositions(const Ogre::Node& parent)
{
    for (const Ogre::Node* child : parent.getChildren())
        Positions().erase(child);
}

void DetachFromParent(Ogre::Node* child)
{
    Ogre::Node* parent = child ? child->getParent() : nullptr;
    if (!parent)
        return;
    const std::size_t position = PositionAmongChildren(*parent, child);
    if (position <= kLastIndexable && position < parent->getChildren().size())
        parent->removeChild(static_cast<unsigned short>(position));
    else
        parent->removeChild(child); // beyond the index's reach: the engine's search from the front
    Positions().erase(child);
    // Either way the last child now fills the freed place.
    const Ogre::Node::ChildNodeMap& children = parent->getChildren();
    if (position < children.size()) {
        auto moved = Positions().find(children[position]);
        if (moved != Positions().end())
            moved->second = position;
    }
}
