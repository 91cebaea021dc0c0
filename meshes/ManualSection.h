// One triangle-list section of a manual object from the host's vertex
// records, shared by the one-call objects and the assembled meshes.
#pragma once

#include "VexaOgreAppGLTF/Records.h"

namespace Ogre {
class ManualObject;
}

// Whether the section can be handed to the engine: every index of a whole
// triangle names one of the vertices, and every stored position is finite.
// An index past the vertices would make the GPU read outside the vertex
// buffer, and a NaN or infinite position (or one beyond float range) stops
// the process in the engine's bounding-box assertion.
bool IsSoundSection(const PositionDataArray& vertices, const IndexArray& indices, const AcGePoint3d& basePoint);

// Positions are stored absolute (record + base point, summed in double
// precision); indices are read in triples and a trailing one or two ignored.
void WriteManualSection(Ogre::ManualObject* object, const PositionDataArray& vertices, const IndexArray& indices,
                        const AcGePoint3d& basePoint, const CString& materialName);
