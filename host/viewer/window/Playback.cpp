/*
 * Keeps the moment as a start moment plus the steady time since playing began, wrapped at the
 * length: started at 3 s of 4 s, it shows 1 s after 2 s.
 */
#include "Playback.h"

#include <cmath>

namespace viewer {

void Playback::Toggle(Clock::time_point now)
{
    if (!HasAnimations())
        return;
    if (m_playing) {
        // Advance gives a moment only while m_playing is set, so the flag is cleared after it.
        m_moment = *Advance(now);
        m_playing = false;
        return;
    }
    m_playing = true;
    m_started = now;
    m_startMoment = m_moment;
}

void Playback::SetLength(double length)
{
    m_length = length;
    m_playing = m_playing && HasAnimations();
}

std::optional<double> Playback::Advance(Clock::time_point now)
{
    if (!m_playing)
        return std::nullopt;
    const double elapsed = std::chrono::duration<double>(now - m_started).count();
    // Once past the end it starts again from the beginning.
    m_moment = std::fmod(m_startMoment + elapsed, m_length);
    return m_moment;
}

} // namespace viewer
