// What the engine logged lately. The viewer's engine log goes to no file;
// this keeps the last messages in memory, so that an error can quote the
// engine's own words (a shader compiler's log, for one). It is handed to the
// engine session, which attaches it before the engine's worker threads
// start; they log too, so the messages are kept under a lock.
#pragma once

#include <OgreLog.h>

#include <deque>
#include <mutex>
#include <string>

namespace viewer {

class EngineMessages : public Ogre::LogListener {
public:
    EngineMessages() = default;
    EngineMessages(const EngineMessages&) = delete;
    EngineMessages& operator=(const EngineMessages&) = delete;

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool maskDebug,
                       const Ogre::String& logName, bool& skipThisMessage) override;

    // Marks where the messages of a step begin.
    void Mark();

    // The first `lines` lines of the shader compiler's log among the
    // messages since the mark, joined into one line; empty when there is none.
    std::string CompilerLog(size_t lines) const;

private:
    mutable std::mutex m_lock;
    std::deque<std::string> m_messages;
};

} // namespace viewer
