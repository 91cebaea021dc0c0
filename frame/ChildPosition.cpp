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

// Kept by the library, not on the node: a value stored on the node would
// be destroyed by the engine with it, through code of this library, which may
// be unloaded by then. A remembered place is only trusted after checking
// that the parent's child at that place is the node.
std::unordered_map<const Ogre::Node*, std::size_t>& Positions()
{
    return GetModuleState().childPositions;
}

void StorePosition(const Ogre::Node* child, std::size_t position)
{
    Positions()[child] = position;
}

bool HasStoredPosition(const Ogre::Node* child)
{
    return Positions().count(child) != 0;
}

// The child's place among the parent's children: the remembered one when it
// still holds, else found by a search from the back, where the latest
// children are. The size of the children when the child is not among them.
std::size_t PositionAmongChildren(const Ogre::Node& parent, const Ogre::Node* child)
{
    const Ogre::Node::ChildNodeMap& children = parent.getChildren();
    const auto stored = Positions().find(child);
    if (stored != Positions().end()) {
        const std::size_t position = stored->second;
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
    Positions().erase(child);
    if (position <= kLastIndexable && position < parent->getChildren().size())
        parent->removeChild(static_cast<unsigned short>(position));
    else
        parent->removeChild(child); // beyond the index's reach: the engine's search from the front
    // Either way the last child now fills the freed place.
    const Ogre::Node::ChildNodeMap& children = parent->getChildren();
    if (position < children.size() && HasStoredPosition(children[position]))
        StorePosition(children[position], position);
}
