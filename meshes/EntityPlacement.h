// Placing an entity of a named mesh on an object node of a layer, shared by
// the entity operations.
#pragma once

#include "VexaOgreAppGLTF/platform/AcGe.h"
#include "VexaOgreAppGLTF/platform/CString.h"

#include <optional>

struct EntityRequest {
    CString meshName;   // empty: only the nodes are made
    CString layerPath;
    CString nodeName;
    AcGeMatrix3d transform; // placement of a new object node only
    // Custom parameter 1 of every sub-entity; none leaves them untouched.
    std::optional<float> objectId;
    double alpha = 1.0;
    bool hole = false;
    int instanceCount = 1;
};

// Finds or creates the layer and object node and attaches a new entity;
// entityName is read on entry and filled with the generated name when it was
// empty. False without a scene manager or root node; engine exceptions from
// creating nodes or the entity reach the caller.
bool PlaceEntity(const EntityRequest& request, CString& entityName);
