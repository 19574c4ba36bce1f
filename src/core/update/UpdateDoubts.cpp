#include "core/update/UpdateDoubts.h"

#include "core/fs/FileKind.h"
#include "core/workspace/RCobDefFile.h"

namespace cf {

UpdateDoubts Update_Doubts(const AppState& st) {
    UpdateDoubts d;
    // A configuration folder that is gone is no question: writing the images reports it.
    if (!Folder_Exists(st.ProjectDir)) return d;
    d.NoParGen = !File_Exists(st.ParGenFile);
    ReceiveTableRead table = Read_RCobDef(st.RCobDefFile);
    // An unreadable table is the image builder's to report; only a table read whole and empty
    // is a doubt.
    d.NoReceiveRows = table.rows.empty() && !table.error;
    return d;
}

} // namespace cf
