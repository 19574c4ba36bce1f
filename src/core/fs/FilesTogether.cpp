// Several files of one folder replaced as one, through a record any system can keep: no atomic
// exchange of two names (renameat2's RENAME_EXCHANGE, which Windows lacks) is needed.

#include "core/fs/AtomicFile.h"

#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/fs/FileReader.h"
#include "core/fs/Folders.h"
#include "core/fs/TempFiles.h"

namespace cf {

namespace {

// The record: for each file, its name and its temporary file's name, each ended by a NUL.
struct RecordEntry {
    std::string target, temp; // plain names in the folder
};

std::string recordBytes(const std::vector<RecordEntry>& entries) {
    std::string out;
    for (const RecordEntry& e : entries) {
        out += e.target;
        out += '\0';
        out += e.temp;
        out += '\0';
    }
    return out;
}

// The entries of a record; empty when it is not one this tool wrote. Older records named the
// files by their paths: only the names count, the record sits beside the files it names.
std::vector<RecordEntry> parseRecord(const std::string& bytes) {
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t at; (at = bytes.find('\0', from)) != std::string::npos; from = at + 1)
        fields.push_back(bytes.substr(from, at - from));
    if (from != bytes.size() || fields.empty() || fields.size() % 2 != 0) return {};
    std::vector<RecordEntry> entries;
    for (size_t i = 0; i < fields.size(); i += 2) {
        RecordEntry e{File_Name_Of(fields[i]), File_Name_Of(fields[i + 1])};
        if (e.target.empty() || e.target[0] == '.' || !Is_Temp_File_Name(e.temp) ||
            e.temp.rfind("." + e.target + kTempMark, 0) != 0)
            return {};
        entries.push_back(std::move(e));
    }
    return entries;
}

// Renames what is still to be renamed, flushes the folder, then removes the record. A failure
// leaves the record, so that the next writer tries again.
FileStatus putInPlace(const std::string& folder, const std::vector<RecordEntry>& entries) {
    for (const RecordEntry& e : entries) {
        const std::string temp = Join_Path(folder, e.temp), target = Join_Path(folder, e.target);
        if (Kind_Of(temp) == PathKind::Missing) continue; // renamed before the cut
        if (const int err = Rename_Replace(temp, target))
            return Errno_Error(target, "cannot replace the file", err);
    }
    Flush_Folder(folder);
    // Once the renames are on disk the record names nothing left to do: should its removal be
    // lost in a crash, the next writer finds no file to rename and removes it.
    return Remove_File(Join_Path(folder, kTogetherRecordFile));
}

} // namespace

FileStatus Write_Files_Together(const std::string& folder, const std::vector<NamedBytes>& files) {
    std::vector<Replacement> prepared;
    auto discardAll = [&] {
        for (Replacement& r : prepared)
            Discard_Replacement(r);
    };
    for (const NamedBytes& f : files) {
        Replacement r;
        if (FileStatus err = Prepare_Replacement(Join_Path(folder, f.name), f.bytes, r)) {
            discardAll();
            return err;
        }
        prepared.push_back(std::move(r));
    }
    // From the record on, the new files belong to the step: a kill leaves them to the next
    // writer or reader to finish.
    std::vector<RecordEntry> entries;
    for (size_t i = 0; i < files.size(); ++i)
        entries.push_back({files[i].name, File_Name_Of(prepared[i].temp)});
    if (FileStatus err =
            Write_File_Atomic(Join_Path(folder, kTogetherRecordFile), recordBytes(entries))) {
        discardAll();
        return err;
    }
    return putInPlace(folder, entries);
}

FileStatus Finish_Files_Together(const std::string& folder) {
    const std::string record = Join_Path(folder, kTogetherRecordFile);
    if (File_Missing(record)) return std::nullopt;
    std::string bytes;
    if (FileStatus err = Read_File(record, bytes, 64 * 1024)) return err;
    const std::vector<RecordEntry> entries = parseRecord(bytes);
    // Not a record of ours (written only whole, by Write_File_Atomic): it names nothing to put
    // in place.
    if (entries.empty()) return Remove_File(record);
    return putInPlace(folder, entries);
}

} // namespace cf
