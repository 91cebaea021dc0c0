/*
 * Decides which messages reach the user and how often: repeats of unsupported content, progress
 * that comes too early or too often, and the notes of a quiet run are dropped. What remains goes
 * through Tell, to the sink when one is set, otherwise to standard error.
 */
#include "Notes.h"

#include <iostream>

namespace viewer {

namespace {

constexpr size_t kWorthWatching = 200; // stages with fewer steps stay silent
constexpr std::chrono::seconds kProgressAfter{1};

} // namespace

void Notes::Unsupported(const std::string& what)
{
    if (!m_named.insert(what).second || m_quiet)
        return;
    Tell("not shown (unsupported): " + what);
}

bool Notes::ProgressDue() const
{
    return !m_quiet && (m_progress || std::chrono::steady_clock::now() - m_start >= kProgressAfter);
}

void Notes::Progress(const std::string& stage, size_t done, size_t total)
{
    if (total < kWorthWatching || !ProgressDue())
        return;
    if (stage != m_stage) {
        m_stage = stage;
        m_lastShown = 0;
    }
    const size_t step = total / 10 > 0 ? total / 10 : 1;
    // With 250 steps a line shows about every 25, and the last step always passes.
    if (done != total && done < m_lastShown + step)
        return;
    m_lastShown = done;
    Tell(stage + " " + std::to_string(done) + "/" + std::to_string(total));
}

void Notes::Say(const std::string& text)
{
    if (!m_quiet)
        Tell(text);
}

void Notes::Tell(const std::string& line) const
{
    if (m_sink)
        m_sink(line);
    else
        std::cerr << "vexa-gltf-view: " << line << "\n";
}

} // namespace viewer
