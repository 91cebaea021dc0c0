/*
 * Keeps the collectors of a thread as a stack linked through m_outer, so nested ones must end in
 * reverse order; a note goes to the innermost one alone.
 */
#include "Leniency.h"

#include <algorithm>

namespace gltf {

namespace {

thread_local LenientReadings* t_current = nullptr;

} // namespace

LenientReadings::LenientReadings(std::vector<std::string>& notes) : m_notes(notes), m_outer(t_current)
{
    t_current = this;
}

LenientReadings::~LenientReadings()
{
    t_current = m_outer;
}

void LenientReadings::Note(const std::string& text)
{
    if (!t_current)
        return;
    std::vector<std::string>& notes = t_current->m_notes;
    if (std::find(notes.begin(), notes.end(), text) == notes.end())
        notes.push_back(text);
}

} // namespace gltf
