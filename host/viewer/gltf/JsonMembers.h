// The members of one JSON object as the loader keeps them: in the order the
// text first names them, a key given twice keeping its first place and its
// last value. Both JSON readers (JsonBuilder.cpp, QuickJson.cpp) add members
// through it, in time linear in the members.
#pragma once

#include "Model.h"

#include <cstddef>
#include <string>
#include <unordered_map>

namespace gltf {

class JsonMembers {
public:
    using Members = Json::object_t::Container; // the ordered object's plain vector of members

    explicit JsonMembers(Json& object) : m_members(object.get_ref<Json::object_t&>()) {}

    // Where the value for the key goes: a new member's or the earlier one's.
    // Valid until the next call.
    Json& Member(std::string&& name);

private:
    // Objects of a few members are searched from the front; larger ones get
    // an index of their keys.
    static constexpr std::size_t kSearchedMembers = 16;

    std::size_t Find(const std::string& name) const;
    void Grow();

    Members& m_members;
    std::unordered_map<std::string, std::size_t> m_positions; // once the object outgrows the search
};

} // namespace gltf
