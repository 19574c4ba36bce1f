#pragma once
// What Update Device asks about before it writes the images: a configuration that would give
// the converter the default communication settings, or a receive table that forwards nothing.

#include "core/workspace/AppState.h"

namespace cf {

struct UpdateDoubts {
    bool NoParGen = false;      // ParGen.xml is missing: the image carries the defaults
    bool NoReceiveRows = false; // RCobDef.xml is missing or holds no row
};

// The doubts about the active configuration's two files; none when its folder is gone.
UpdateDoubts Update_Doubts(const AppState& st);

} // namespace cf
