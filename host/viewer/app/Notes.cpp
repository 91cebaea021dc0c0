/*
 * Writes notes and progress to standard error, remembering what was already said so repeated calls
 * print little.
 */
#include "Notes.h"

#include <iostream>

namespace viewer {

namespace {

constexpr size_t kWorthWatching = 200; // stages with fewer steps stay silent

} // namespace

void Notes::Unsupported(const std::string& what)
{
    // A failed insert means this text was noted before.
    if (!m_named.insert(what).second || m_quiet)
        return;
    std::cerr << "vexa-gltf-view: not shown (unsupported): " << what << "\n";
}

void Notes::Progress(const std::string& stage, size_t done, size_t total)
{
    if (m_quiet || total < kWorthWatching)
        return;
    if (stage != m_stage) {
        m_stage = stage;
        m_lastShown = 0;
    }
    // For 250 steps the stride is 25, so lines appear at 25, 50 and on; the last step is shown
    // regardless.
    const size_t step = total / 10 > 0 ? total / 10 : 1;
    if (done != total && done < m_lastShown + step)
        return;
    m_lastShown = done;
    std::cerr << "vexa-gltf-view: " << stage << " " << done << "/" << total << "\n";
}

void Notes::Say(const std::string& text)
{
    if (!m_quiet)
        std::cerr << "vexa-gltf-view: " << text << "\n";
}

} // namespace viewer
