// What the viewer tells the user on standard error besides errors: content
// it cannot show (each named once) and progress through models that take a
// while: progress shows once the run has taken a second, from the start for
// a large input, and always when asked for (--progress).
#pragma once

#include <chrono>
#include <functional>
#include <set>
#include <string>

namespace viewer {

class Notes {
public:
    explicit Notes(bool quiet, bool progress = false)
        : m_quiet(quiet), m_progress(progress), m_start(std::chrono::steady_clock::now())
    {
    }

    // Lines go to `sink` instead of standard error, without the program's
    // name (a library gathering them for its host).
    void SendTo(std::function<void(const std::string&)> sink) { m_sink = std::move(sink); }

    // From now on progress shows at once (a large input).
    void ShowProgress() { m_progress = true; }
    // True when a progress line would show now.
    bool ProgressDue() const;

    void Unsupported(const std::string& what);
    // Prints "stage done/total" when a stage has enough work to be worth
    // watching, about every tenth of the way.
    void Progress(const std::string& stage, size_t done, size_t total);
    void Say(const std::string& text);
    bool Quiet() const { return m_quiet; }

private:
    void Tell(const std::string& line) const;

    std::function<void(const std::string&)> m_sink;
    bool m_quiet;
    bool m_progress;
    std::chrono::steady_clock::time_point m_start;
    std::set<std::string> m_named;
    std::string m_stage;
    size_t m_lastShown = 0;
};

} // namespace viewer
