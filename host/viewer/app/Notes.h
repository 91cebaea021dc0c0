// What the viewer tells the user on standard error besides errors: content
// it cannot show (each named once) and progress through large models.
#pragma once

#include <set>
#include <string>

namespace viewer {

class Notes {
public:
    explicit Notes(bool quiet) : m_quiet(quiet) {}

    void Unsupported(const std::string& what);
    // Prints "stage done/total" when a stage has enough work to be worth
    // watching, about every tenth of the way.
    void Progress(const std::string& stage, size_t done, size_t total);
    void Say(const std::string& text);
    bool Quiet() const { return m_quiet; }

private:
    bool m_quiet;
    std::set<std::string> m_named;
    std::string m_stage;
    size_t m_lastShown = 0;
};

} // namespace viewer
