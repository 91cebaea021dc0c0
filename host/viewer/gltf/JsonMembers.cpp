#include "JsonMembers.h"

#include <algorithm>
#include <utility>

namespace gltf {

Json& JsonMembers::Member(std::string&& name)
{
    const std::size_t at = Find(name);
    if (at < m_members.size())
        return m_members[at].second; // the later value replaces the earlier
    if (m_members.size() == m_members.capacity())
        Grow();
    m_members.emplace_back(std::move(name), nullptr);
    if (m_members.size() > kSearchedMembers) {
        if (m_positions.empty())
            for (std::size_t i = 0; i + 1 < m_members.size(); ++i)
                m_positions.emplace(m_members[i].first, i);
        m_positions.emplace(m_members.back().first, m_members.size() - 1);
    }
    return m_members.back().second;
}

std::size_t JsonMembers::Find(const std::string& name) const
{
    if (m_members.size() <= kSearchedMembers) {
        for (std::size_t i = 0; i < m_members.size(); ++i)
            if (m_members[i].first == name)
                return i;
        return m_members.size();
    }
    const auto found = m_positions.find(name);
    return found == m_positions.end() ? m_members.size() : found->second;
}

// The vector's own growth copies every member, values and all: a member's
// key is const, so the pair cannot be moved without the risk of a throw.
// Here the values move and only the keys are copied.
void JsonMembers::Grow()
{
    Members grown;
    grown.reserve(std::max<std::size_t>(4, m_members.capacity() * 2));
    for (auto& member : m_members)
        grown.emplace_back(member.first, std::move(member.second));
    m_members.swap(grown);
}

} // namespace gltf
