/*
 * Turns exceptions and messages into the result a host gets. ResultOfCurrentException rethrows the
 * exception in flight to learn its type, takes a kind from one of the KindOf overloads or falls
 * back on EngineFailed, and ends in Failure, which passes the message through PrintableMessage.
 */
#include "SceneErrors.h"

#include "stages/ExitCodes.h"

#include "gltf/LoadError.h"

#include <OgreException.h>

#include <exception>
#include <new>

namespace vexascene {

namespace {

vexa::SceneErrorKind KindOf(gltf::LoadErrorKind kind)
{
    switch (kind) {
    case gltf::LoadErrorKind::NotFound: return vexa::SceneErrorKind::NotFound;
    case gltf::LoadErrorKind::NotGltf: return vexa::SceneErrorKind::NotGltf;
    case gltf::LoadErrorKind::UnsupportedExtension: return vexa::SceneErrorKind::UnsupportedExtension;
    case gltf::LoadErrorKind::LimitReached: return vexa::SceneErrorKind::LimitReached;
    // Broken shares the return below the switch with values outside the enum, so a kind comes back
    // for any input.
    case gltf::LoadErrorKind::Broken: break;
    }
    return vexa::SceneErrorKind::BadInput;
}

vexa::SceneErrorKind KindOf(viewer::ExitCode code)
{
    switch (code) {
    case viewer::kExitUsage: return vexa::SceneErrorKind::BadArgument;
    case viewer::kExitInput: return vexa::SceneErrorKind::BadInput;
    default: return vexa::SceneErrorKind::EngineFailed;
    }
}

} // namespace

vexa::SceneResult Failure(vexa::SceneErrorKind kind, const std::string& message)
{
    return vexa::SceneResult{kind, gltf::PrintableMessage(message)};
}

vexa::SceneResult ResultOfCurrentException()
{
    // Ogre::Exception and std::bad_alloc derive from std::exception, so their handlers must stand
    // before its own, or they would never run.
    try {
        // Rethrows what the caller's catch block holds; with no exception being handled, this
        // would end the program through std::terminate.
        throw;
    } catch (const gltf::LoadError& e) {
        return Failure(KindOf(e.Kind()), e.what());
    } catch (const viewer::ViewerError& e) {
        return Failure(KindOf(e.Code()), e.what());
    } catch (const Ogre::Exception& e) {
        return Failure(vexa::SceneErrorKind::EngineFailed, "the engine failed: " + e.getDescription());
    } catch (const std::bad_alloc&) {
        return Failure(vexa::SceneErrorKind::EngineFailed, "out of memory");
    } catch (const std::exception& e) {
        return Failure(vexa::SceneErrorKind::EngineFailed, std::string("failed: ") + e.what());
    } catch (...) {
        return Failure(vexa::SceneErrorKind::EngineFailed, "failed for an unknown reason");
    }
}

} // namespace vexascene
