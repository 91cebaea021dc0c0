#include "frame/ChildPosition.h"

#include <OgreAny.h>
#include <OgreNode.h>
#include <OgreUserObjectBindings.h>

#include <algorithm>
#include <cstddef>
#include <limits>

namespace {

const char* const kPositionKey = "VexaChildPosition";

// The engine removes a child by position only through a 16-bit index;
// children further back can only be removed by its search.
constexpr std::size_t kLastIndexable = std::numeric_limits<unsigned short>::max();

void StorePosition(Ogre::Node* child, std::size_t position)
{
    child->getUserObjectBindings().setUserAny(kPositionKey, Ogre::Any(position));
}

bool HasStoredPosition(const Ogre::Node* child)
{
    return child->getUserObjectBindings().getUserAny(kPositionKey).has_value();
}

// The child's place among the parent's children: the remembered one when it
// still holds, else found by a search from the back, where the latest
// children are. The size of the children when the child is not among them.
std::size_t PositionAmongChildren(const Ogre::Node& parent, const Ogre::Node* child)
{
    const Ogre::Node::ChildNodeMap& children = parent.getChildren();
    const Ogre::Any& stored = child->getUserObjectBindings().getUserAny(kPositionKey);
    if (stored.has_value()) {
        const std::size_t position = Ogre::any_cast<std::size_t>(stored);
        if (position < children.size() && children[position] == child)
            return position;
    }
    auto found = std::find(children.rbegin(), children.rend(), child);
    return found == children.rend() ? children.size() : static_cast<std::size_t>(children.rend() - found) - 1;
}

} // namespace

void RememberPositionAsLastChild(Ogre::Node* child)
{
    if (child && child->getParent())
        StorePosition(child, child->getParent()->getChildren().size() - 1);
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
    // Either way the last child now fills the freed place.
    const Ogre::Node::ChildNodeMap& children = parent->getChildren();
    if (position < children.size() && HasStoredPosition(children[position]))
        StorePosition(children[position], position);
}
