// One triangle-list section of a manual object from the host's vertex
// records, shared by the one-call objects and the assembled meshes.
#pragma once

#include "VexaOgreAppGLTF/Records.h"

namespace Ogre {
class ManualObject;
}

// Positions are stored absolute (record + base point, summed in double
// precision); indices are read in triples and a trailing one or two ignored.
void WriteManualSection(Ogre::ManualObject* object, const PositionDataArray& vertices, const IndexArray& indices,
                        const AcGePoint3d& basePoint, const CString& materialName);
