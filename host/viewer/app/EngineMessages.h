// What the engine logged lately. The viewer's engine log goes to no file;
// this keeps the last messages in memory, so that an error can quote the
// engine's own words (a shader compiler's log, for one). The engine's worker
// threads log too (as they start and stop), so the messages are guarded.
#pragma once

#include <OgreLog.h>

#include <deque>
#include <mutex>
#include <string>

namespace viewer {

class EngineMessages : public Ogre::LogListener {
public:
    // Listens to the engine's default log, which must exist.
    EngineMessages();
    ~EngineMessages() override;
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
    Ogre::Log* m_log;
    mutable std::mutex m_guard;
    std::deque<std::string> m_messages;
};

} // namespace viewer
