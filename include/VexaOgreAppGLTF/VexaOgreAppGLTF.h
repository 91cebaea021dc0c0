// Everything a host calls: the operations, the glTF mapping functions, the
// full-screen effects, the records and the platform types they use.
#pragma once

#include "platform/AcArray.h"
#include "platform/AcGe.h"
#include "platform/CFile.h"
#include "platform/CString.h"
#include "platform/Export.h"

#include "CreateGLTFObj.h"
#include "GLTFUtils.h"
#include "PostProcess.h"
#include "Records.h"
