/*
 * Keeps the engine's latest log messages in a bounded queue and searches them for a shader
 * compiler's log. Logging, marking and searching each take the same lock, since messages can
 * arrive from other threads. Call Mark before a step, so that CompilerLog finds only what that
 * step logged.
 */
#include "EngineMessages.h"

#include <sstream>

namespace viewer {

namespace {

constexpr size_t kKept = 64;

} // namespace

void EngineMessages::messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&,
                                   bool&)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    m_messages.push_back(message);
    if (m_messages.size() > kKept)
        m_messages.pop_front();
}

void EngineMessages::Mark()
{
    const std::lock_guard<std::mutex> hold(m_lock);
    m_messages.clear();
}

std::string EngineMessages::CompilerLog(size_t lines) const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    // The GL render system reports "Program 'NAME' is not supported: 'NAME'
    // " and the compiler's log after it.
    const std::string kUnsupported = "is not supported: '";
    // Newest first, so the latest failure is the one quoted.
    for (auto m = m_messages.rbegin(); m != m_messages.rend(); ++m) {
        const size_t at = m->find(kUnsupported);
        if (at == std::string::npos)
            continue;
        // The search starts inside the quoted name: from "is not supported: 'a' \nE1\n\nE2" the
        // log becomes "E1 / E2", blank lines not counting towards the limit.
        const size_t nameEnd = m->find("' ", at + kUnsupported.size());
        std::istringstream log(nameEnd == std::string::npos ? m->substr(at) : m->substr(nameEnd + 2));
        std::string out, line;
        for (size_t taken = 0; taken < lines && std::getline(log, line);) {
            if (line.find_first_not_of(" \t\r") == std::string::npos)
                continue;
            out += (out.empty() ? "" : " / ") + line;
            ++taken;
        }
        return out;
    }
    return {};
}

} // namespace viewer
