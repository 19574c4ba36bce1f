#include "core/history/Restore.h"

#include "core/fs/ConfigLock.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/fs/Folders.h"
#include "core/fs/TempFiles.h"
#include "core/history/ImageSource.h"
#include "core/image/ConfigFiles.h"
#include "core/image/ImageLayout.h"
#include "core/image/Images.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"
#include "core/workspace/XmlFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace cf::history {

namespace {

using namespace cf::image;

std::string s32(uint32_t v) {
    return std::to_string(static_cast<int32_t>(v));
}

// The seconds whose value times 1000, kept in 32 bits, is `ms`, with `low8` as their low byte;
// of the eight such numbers the one nearest to zero. Nothing when there is none.
std::optional<int32_t> secondsFor(uint32_t ms, uint32_t low8) {
    if (ms % 8 != 0) return std::nullopt;
    uint32_t inv = 125; // inverse of 125 modulo 2^32, by Newton's iteration
    for (int i = 0; i < 5; ++i)
        inv *= 2 - 125 * inv;
    const uint32_t low29 = ((ms / 8) * inv) & 0x1FFFFFFF;
    if ((low29 & 0xFF) != low8) return std::nullopt;
    std::optional<int32_t> best;
    for (uint32_t k = 0; k < 8; ++k) {
        const int32_t v = static_cast<int32_t>(low29 + (k << 29));
        if (!best || std::llabs(v) < std::llabs(*best)) best = v;
    }
    return best;
}

// The record and field that hold byte `at` of an image, for the reason of a refusal.
std::string fieldAt(bool bank2, const std::string& bytes, size_t at) {
    auto in = [&](const RecordLayout& r, size_t base, const std::string& name) -> std::string {
        for (const Field& f : r)
            if (at >= base + f.offset && at < base + f.offset + f.width)
                return name + " " + std::string(f.name);
        return name + " (reserved byte)";
    };
    if (bank2) {
        if (at < parameter::kSize) return in(kParameterRecord, 0, "ParameterRecord");
        if (at < kParameterBlockSize) return "the parameter block's checksum";
        const size_t i = (at - kParameterBlockSize) / frame::kSize;
        return in(kFrameRecord, kParameterBlockSize + i * frame::kSize,
                  "FrameRecord " + std::to_string(i));
    }
    auto word = [&](size_t o) {
        uint32_t v = 0;
        for (size_t b = 0; b < 4 && o + b < bytes.size(); ++b)
            v |= uint32_t{static_cast<uint8_t>(bytes[o + b])} << (8 * b);
        return v;
    };
    const size_t comm = word(4), del = word(8), ids = word(12);
    if (at < bank_header::kSize) return "the header";
    if (at < comm) {
        const size_t i = (at - bank_header::kSize) / bank_row::kSize;
        return in(kBankRow, bank_header::kSize + i * bank_row::kSize,
                  "BankRow " + std::to_string(i));
    }
    if (at < del) return in(kBankComm, comm, "BankComm");
    if (at < ids) return "the DeleteMap";
    return "the CobIdList";
}

// The first difference between an image and the same image built again, as a reason.
std::string firstDifference(const char* name, bool bank2, const std::string& image,
                            const std::string& rebuilt) {
    if (image.size() != rebuilt.size())
        return std::string(name) + " is " + std::to_string(image.size()) +
               " bytes long, but a configuration that gives its values builds " +
               std::to_string(rebuilt.size()) + " bytes";
    size_t at = 0;
    while (at < image.size() && image[at] == rebuilt[at])
        ++at;
    char where[32];
    std::snprintf(where, sizeof where, "0x%04zX", at);
    return std::string("the two images disagree, or hold a value no configuration file gives: ") +
           name + " " + fieldAt(bank2, image, at) + " (byte " + where +
           ") cannot be built together with the rest of the pair";
}

// The receive rows: the identifier, the framing, the flags and the time from bank2.bin, the
// window as bank.bin keeps it (1-based). `singleRows` lists the single-frame rows ("2, 5"),
// whose window the images do not keep.
std::vector<ReceiveEntry> restoredRows(const BankImage& bank, const Bank2Image& bank2,
                                       std::string& singleRows) {
    const size_t rows = bank.rows.size();
    std::vector<ReceiveEntry> entries;
    for (size_t i = 0; i < rows; ++i) {
        const auto& f = bank2.frames[i];
        const auto& r = bank.rows[i];
        using namespace frame;
        ReceiveEntry e;
        e.PGN = std::to_string(f[CobId] >> 8);
        e.ID_DEV = std::to_string(f[CobId] & 0xFF);
        auto yn = [&](uint32_t bit) { return std::string(f[Flags] & bit ? "Y" : "N"); };
        e.MultiFrame = yn(kFlagMultiFrame);
        e.FastPacket = yn(kFlagFastPacket);
        if (f[Flags] & (kFlagMultiFrame | kFlagFastPacket)) {
            e.StartByte = std::to_string(r[bank_row::StartByte]);
            e.NByte = std::to_string(r[bank_row::NByte]);
        } else {
            singleRows += (singleRows.empty() ? "" : ", ") + std::to_string(i + 1);
        }
        e.Delete = yn(kFlagDelete);
        e.OnRequest = yn(kFlagOnRequest);
        e.OnReq_Time = s32(f[OnReqTime]);
        entries.push_back(std::move(e));
    }
    return entries;
}

// The communication settings of images built with them: bank.bin's block and bank2.bin's
// parameters.
ParGenSettings restoredSettings(const BankImage& bank, const Bank2Image& bank2) {
    const auto& c = *bank.comm;
    const auto& v = bank2.params;
    using namespace bank_comm;
    namespace P = parameter;
    ParGenSettings s;
    s.BaudRateCAN = static_cast<int>(c[BaudCode]) - 1;
    auto seconds = secondsFor(v[P::TimeOutDataMs], c[TimeOut_Data]);
    s.TimeOut_Data = seconds ? std::to_string(*seconds) : std::to_string(c[TimeOut_Data]);
    s.Peer_to_Peer = v[P::Options] & P::kOptionPeerToPeer;
    s.NMEA2000_DEVICE_ID = s32(v[P::DeviceId]);
    s.Filter_FECA = v[P::Options] & P::kOptionFilterFECA;
    s.TimeOut_FECA = s32(v[P::TimeOutFECA]);
    for (int k = 0; k < 4; ++k) {
        s.IP[k] = std::to_string((v[P::IpAddress] >> (8 * k)) & 0xFF);
        s.SN[k] = std::to_string((v[P::SubnetMask] >> (8 * k)) & 0xFF);
        s.GAT[k] = std::to_string((c[Gateway] >> (8 * k)) & 0xFF);
    }
    s.EN_GAT = c[EN_GAT] == 1;
    s.PORT = std::to_string(v[P::Port]);
    s.Protocol = static_cast<int>(c[Protocol]);
    return s;
}

// What the restored files build must be the pair itself: else the refusal names the first
// difference. They are built from the documents they were written from (their bytes are those
// documents' as pugixml writes them, which it reads back the same).
void checkRebuilt(RestoredConfiguration& out, const ConfigFiles& files,
                  const std::string& bankBytes, const std::string& bank2Bytes) {
    Images rebuilt;
    if (auto err = Build_Images_From_Documents(files, rebuilt)) {
        out.refusal = "the restored files cannot be built: " + err->Describe();
        return;
    }
    if (rebuilt.bank != bankBytes)
        out.refusal = firstDifference("bank.bin", false, bankBytes, rebuilt.bank);
    else if (rebuilt.bank2 != bank2Bytes)
        out.refusal = firstDifference("bank2.bin", true, bank2Bytes, rebuilt.bank2);
}

} // namespace

RestoredConfiguration Restore_Configuration(const std::string& bankBytes,
                                            const std::string& bank2Bytes) {
    RestoredConfiguration out;
    DecodedPair p;
    if (auto err = Decode_Pair(bankBytes, bank2Bytes, p)) {
        out.refusal = err->Describe();
        return out;
    }
    const BankImage& bank = *p.bank;
    const Bank2Image& bank2 = *p.bank2;
    const size_t rows = bank.rows.size();
    const uint32_t frames = bank2.params[parameter::FrameCount];
    if (rows != frames) {
        out.refusal = "the two images disagree: bank.bin holds " + std::to_string(rows) +
                      " rows, bank2.bin " + std::to_string(frames) + " frame records";
        return out;
    }

    std::string singleRows; // the rows without a window in the images
    ConfigFiles files;
    files.rCobDef.path = kRCobDefFile;
    files.rCobDef.exists = true;
    Fill_RCobDef(restoredRows(bank, bank2, singleRows), files.rCobDef.doc);
    out.rCobDef = Xml_Bytes(files.rCobDef.doc);

    if (bank.comm) {
        files.parGen.path = kParGenFile;
        files.parGen.exists = true;
        Fill_ParGen(restoredSettings(bank, bank2), files.parGen.doc);
        out.parGen = Xml_Bytes(files.parGen.doc);
        out.defaults.push_back("Device_Type: 0, \"Device till April 2014 (with Jumper)\" (the "
                               "images do not hold the device model)");
    } else {
        out.defaults.push_back("ParGen.xml: not written, as the images were built without it "
                               "(the communication settings editor shows its defaults)");
    }
    if (rows > 0) out.defaults.push_back("Mnemonic of every row: empty (the images hold none)");
    if (!singleRows.empty())
        out.defaults.push_back("StartByte and NByte of the single-frame rows " + singleRows +
                               ": empty (the images keep no window for them)");

    checkRebuilt(out, files, bankBytes, bank2Bytes);
    return out;
}

FileStatus Write_Restored(const RestoredConfiguration& conf, const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The folder itself, where `dir` is a link to one.
    std::string target = dir;
    PathKind kind = Kind_Of(dir);
    if (kind == PathKind::Link) {
        if (!fs::exists(Fs_Path(dir), ec))
            return FileError{dir, "is a symbolic link to a folder that does not exist", 0, 0};
        if (!Folder_Exists(dir)) return FileError{dir, "exists and is not a folder", 0, 0};
        target = Utf8_Of(fs::canonical(Fs_Path(dir), ec));
        if (ec) return FileError{dir, "cannot follow the link: " + ec.message(), 0, 0};
        kind = PathKind::Folder;
    }
    const bool exists = kind != PathKind::Missing;
    if (exists && kind != PathKind::Folder)
        return FileError{dir, "exists and is not a folder", 0, 0};

    // One writer at a time: a learn --into or a build-images on the folder waits until the
    // configuration is there whole, or finds it not empty and refuses. The lock is the folder's
    // own; a writer waiting on it finds the name moved to the new folder and locks that.
    ConfigurationLock lock;
    if (exists) {
        if (FileStatus err = lock.Acquire(target)) return err;
        std::vector<FolderEntry> entries;
        if (FileStatus err = List_Folder(target, entries))
            return FileError{dir, err->message, 0, 0};
        if (!entries.empty()) return FileError{dir, "the folder is not empty", 0, 0};
    }
    fs::path t = Fs_Path(target).lexically_normal();
    if (!t.has_filename()) t = t.parent_path();
    const std::string parent = t.has_parent_path() ? Utf8_Of(t.parent_path()) : ".";
    if (!exists && !Folder_Exists(parent) && !fs::create_directories(Fs_Path(parent), ec))
        return FileError{dir, "cannot create the folder: " + ec.message(), 0, 0};
    Remove_Stale_Temps(parent, kStaleTempSeconds);

    // The configuration is made whole in a new folder beside the target and put in its place by
    // one rename: the target is never half written.
    std::string fresh;
    ConfigurationLock freshLock; // while it is made: a folder nobody holds is a killed run's
    if (FileStatus err = Create_Temp_Folder(parent, Utf8_Of(t.filename()), fresh, &freshLock))
        return FileError{dir, err->message, 0, 0};
    struct Cleanup {
        std::string path;
        ~Cleanup() {
            if (!path.empty()) (void)Remove_Tree(path);
        }
    } cleanup{fresh};
    if (exists) Copy_Owner_And_Mode(target, fresh); // the folder keeps its owner and permissions
    const std::string bin = Join_Path(fresh, kBinFolder);
    if (FileStatus err = Make_Folder(bin))
        return FileError{Join_Path(dir, kBinFolder), err->message, 0, 0};
    if (conf.parGen)
        if (FileStatus err = Write_New_File(Join_Path(fresh, kParGenFile), *conf.parGen))
            return FileError{Join_Path(dir, kParGenFile), err->message, 0, 0};
    if (FileStatus err = Write_New_File(Join_Path(fresh, kRCobDefFile), conf.rCobDef))
        return FileError{Join_Path(dir, kRCobDefFile), err->message, 0, 0};
    if (conf.devices)
        if (FileStatus err = Write_New_File(Join_Path(fresh, kDevicesFile), *conf.devices))
            return FileError{Join_Path(dir, kDevicesFile), err->message, 0, 0};
    Flush_Folder(bin);
    Flush_Folder(fresh);

    // A new folder takes the name of a missing one, or of an empty one (rename(2) replaces an
    // empty folder in one step).
    const int err = exists ? Rename_Replace(fresh, target) : Rename_No_Replace(fresh, target);
    if (err)
        return FileError{dir,
                         err == EEXIST || err == ENOTEMPTY
                             ? std::string(exists ? "is no longer empty: another program wrote "
                                                    "into it; nothing was written"
                                                  : "was created by another program at the same "
                                                    "moment; nothing was written")
                             : std::string("cannot create the folder: ") + std::strerror(err),
                         0, 0};
    cleanup.path.clear();
    Flush_Folder(parent);
    return std::nullopt;
}

} // namespace cf::history
