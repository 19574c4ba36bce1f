/*
 * Builds a configuration's two images and writes them with their history record in one pass under
 * the configuration's lock, collecting results in a local outcome that reaches the caller only on
 * success.
 */
#include "core/history/BuildAndRecord.h"

#include "core/fs/ConfigLock.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/fs/Folders.h"
#include "core/workspace/ConfigFileNames.h"

#include <filesystem>
#include <system_error>

namespace cf::history {

FileStatus Build_And_Record(const std::string& projectDir, const std::string& parGenPath,
                            const std::string& rCobDefPath, const std::string& by, bool makeBin,
                            const HistoryTexts* texts, BuildOutcome& out) {
    if (projectDir.empty()) return FileError{"", "no configuration is active", 0, 0};
    return With_Configuration_Lock(projectDir, [&]() -> FileStatus {
        // Write_Images_And_Record repeats this step but ignores its error; here a failure stops
        // the run before any file is read.
        if (FileStatus e = image::Finish_Interrupted_Images(projectDir)) return e;
        BuildOutcome built;
        if (FileStatus e = Read_Config_Snapshot(parGenPath, rCobDefPath, built.files)) return e;
        if (FileStatus e = Build_Snapshot(built.files, parGenPath, rCobDefPath, built.images))
            return e;
        const std::string bin = Join_Path(projectDir, kBinFolder);
        // A failed creation is forgiven when the folder exists afterwards, as when another process
        // made it in between.
        if (makeBin && !Folder_Exists(bin))
            if (FileStatus e = Make_Folder(bin); e && !Folder_Exists(bin)) return e;
        if (texts) built.changes = Changes_Since_Last_Update(projectDir, built.images, *texts);
        if (FileStatus e =
                Write_Images_And_Record(projectDir, built.images, built.files, by, built.record))
            return e;
        // Success covers the images only: a record that could not be written is reported in
        // record.historyError, with record.entry empty.
        out = std::move(built);
        return std::nullopt;
    });
}

} // namespace cf::history
