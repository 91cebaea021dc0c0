// The window's clock of the scene's animations: space plays and pauses,
// and while it plays the moment shown follows the wall clock from where it
// was paused, round and round the animations' length.
#pragma once

#include <chrono>
#include <optional>

namespace viewer {

class Playback {
public:
    using Clock = std::chrono::steady_clock;

    // Starts paused at `start` seconds; the animations last `length`
    // seconds (0: there is nothing to play).
    Playback(double start, double length) : m_moment(start), m_length(length) {}

    bool HasAnimations() const { return m_length > 0; }
    bool Playing() const { return m_playing; }
    double Moment() const { return m_moment; }

    // The animations' length as the content shown has it now (a tileset's
    // tiles with animations come and go); with none left, playing stops.
    void SetLength(double length);

    // Plays from the moment shown, or pauses there.
    void Toggle(Clock::time_point now);

    // While playing, the moment to show at `now`; nothing when paused.
    std::optional<double> Advance(Clock::time_point now);

private:
    double m_moment;
    double m_length;
    bool m_playing = false;
    Clock::time_point m_started;
    double m_startMoment = 0;
};

} // namespace viewer
