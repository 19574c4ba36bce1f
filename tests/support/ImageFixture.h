/*
 * Builds configuration XML and the expected device images as byte strings, and reads fields back
 * out of images. Overrides pass through Apply into Row and ParGen, RCobDef wraps the rows, and
 * Config puts the texts in a temporary folder that build() hands to image::Build_Images. The
 * example functions spell out whole images through Hex and Put_Hex. The read helpers go through
 * Field_At, which takes an offset and a field of the image layout.
 */
#pragma once
// Small builders for the image tests: configuration files from a few overrides, hex strings,
// and field reads through the image layouts.

#include "core/image/ImageLayout.h"
#include "core/image/Images.h"
#include "support/TempDir.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cf::test {

// Attribute or element overrides: a null value removes the attribute or element.
using Overrides = std::vector<std::pair<std::string, const char*>>;

// "10 00 2B" to its bytes.
inline std::string Hex(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        // Digits are taken two at a time, so spaces between bytes are optional: the joined
        // literals in Example2_Bank give "0001", read as 00 and 01. Text that is not hex makes
        // std::stoi throw.
        out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
        i += 2;
    }
    return out;
}

// Overridden fields keep their place in `base` and new ones go at the end, so {"PGN", "129025"}
// changes the number without moving the attribute. Values are written verbatim, so a test needing
// `&` or `<` as data must pass it escaped.
inline std::string Apply(std::vector<std::pair<std::string, std::string>> base, const Overrides& o,
                         bool asElements) {
    std::vector<std::pair<std::string, std::optional<std::string>>> fields;
    for (auto& [k, v] : base)
        fields.emplace_back(k, v);
    for (auto& [k, v] : o) {
        bool found = false;
        for (auto& f : fields)
            if (f.first == k) {
                // A removed field stays in the list as nullopt, so a later override of the same
                // key can bring it back in its old place; the last override wins.
                f.second = v ? std::optional<std::string>(v) : std::nullopt;
                found = true;
            }
        // Removing a key that `base` lacks does nothing.
        if (!found && v) fields.emplace_back(k, std::string(v));
    }
    std::string s;
    for (auto& [k, v] : fields) {
        if (!v) continue;
        if (asElements)
            s += "<" + k + ">" + *v + "</" + k + ">";
        else
            s += " " + k + "=\"" + *v + "\"";
    }
    return s;
}

// A single-frame row of PGN 61444 from source 0, with the overrides.
inline std::string Row(const Overrides& o = {}) {
    return "<row" +
           Apply({{"DataPage", "0"},
                  {"PGN", "61444"},
                  {"ID_DEV", "0"},
                  {"MultiFrame", "N"},
                  {"FastPacket", "N"},
                  {"StartByte", "1"},
                  {"NByte", "8"},
                  {"Delete", "N"},
                  {"OnRequest", "N"},
                  {"OnReq_Time", "0"},
                  {"Mnemonic", "m"}},
                 o, false) +
           "/>";
}

inline std::string RCobDef(const std::vector<std::string>& rows) {
    std::string s = "<COBID>";
    for (const auto& r : rows)
        s += r;
    return s + "</COBID><!--SW_VERSION = 2.003-->";
}

// The settings of the second worked example of the image layout, with the overrides.
inline std::string ParGen(const Overrides& o = {}) {
    return "<GeneralParameter>" +
           Apply({{"Device_Type", "1"},  {"BaudRateCAN", "5"},   {"CANType", "1"},
                  {"TimeOut_Data", "5"}, {"Peer_to_Peer", "0"},  {"NMEA2000_DEVICE_ID", "1"},
                  {"Filter_FECA", "1"},  {"TimeOut_FECA", "50"}, {"IP1", "192"},
                  {"IP2", "168"},        {"IP3", "0"},           {"IP4", "10"},
                  {"SN1", "255"},        {"SN2", "255"},         {"SN3", "255"},
                  {"SN4", "0"},          {"GAT1", "192"},        {"GAT2", "168"},
                  {"GAT3", "0"},         {"GAT4", "1"},          {"EN_GAT", "1"},
                  {"PORT", "502"},       {"Protocol", "0"}},
                 o, true) +
           "</GeneralParameter><!--SW_VERSION = 2.003-->";
}

// The images of the two worked configurations, as the device expects them: the first without
// ParGen.xml and RCobDef.xml, the second with the files in tests/data/image/example2.
inline void Put_Hex(std::string& image, size_t at, const std::string& hex) {
    std::string b = Hex(hex);
    // Overwrites as many bytes as `hex` holds, so the image keeps its size as long as they fit
    // before its end.
    image.replace(at, b.size(), b);
}
inline std::string Example1_Bank() {
    // The header's words are offsets, low byte first. With no rows and no settings, the second and
    // third are both 0x10: the communication block is empty and the 32-byte delete map starts
    // there. The last, 0x30, is the image's end, so Cob_Ids returns an empty list.
    return Hex("10 00 00 00 10 00 00 00 10 00 00 00 30 00 00 00") + std::string(32, '\0');
}
inline std::string Example1_Bank2() {
    std::string b(10240, '\0');
    Put_Hex(b, 0x000, "90 D0 03 00");
    Put_Hex(b, 0x00C, "80 25");
    Put_Hex(b, 0x010, "08");
    Put_Hex(b, 0x028, "C0 A8 00 0A FF FF FF 00 FF FF FF FF");
    Put_Hex(b, 0x034, "10 27");
    Put_Hex(b, 0x03C, "80 25");
    Put_Hex(b, 0x040, "08");
    Put_Hex(b, 0x09C, "0A");
    Put_Hex(b, 0x0A8, "10 27");
    Put_Hex(b, 0x140, "00 88 06 00");
    // This word equals the sum of all bytes before it, here 3118 = 0x0C2E. A changed value below
    // 0x7FC needs a new sum.
    Put_Hex(b, 0x7FC, "2E 0C 00 00");
    return b;
}
inline std::string Example2_Bank() {
    // Two rows of 11 bytes fill 0x10 to 0x26, the communication block runs to 0x40 and the delete
    // map to 0x60, where two four-byte identifiers end the image.
    return Hex("10 00 00 00 26 00 00 00 40 00 00 00 60 00 00 00"
               "01 01 F8 00 00 00 00 00 00 00 00 01 05 F8 03 02"
               "01 00 2B 00 08 00 06 05 00 01 32 00 C0 A8 00 0A"
               "FF FF FF 00 F6 01 00 02 00 33 00 01 C0 A8 00 01"
               "02") +
           std::string(31, '\0') + Hex("00 01 F8 01 03 05 F8 01");
}
inline std::string Example2_Bank2() {
    std::string b = Example1_Bank2();
    Put_Hex(b, 0x01C, "01 00 00 00");
    // Replaces the last four FF bytes that Example1_Bank2 wrote at 0x028.
    Put_Hex(b, 0x030, "C0 A8 00 01");
    Put_Hex(b, 0x036, "F6 01 F6 01");
    Put_Hex(b, 0x098, "02 00 00 00");
    Put_Hex(b, 0x100, "32 00 00 00");
    Put_Hex(b, 0x114, "88 13 00 00");
    Put_Hex(b, 0x138, "02 00 00 00");
    Put_Hex(b, 0x148, "33 00 00 00");
    // The sum again, now 3214 = 0x0C8E; the records from 0x800 on are not part of it.
    Put_Hex(b, 0x7FC, "8E 0C 00 00");
    Put_Hex(b, 0x800, "00 01 F8 01 00 00 00 00 08 00 00 00 00 00 00 00");
    Put_Hex(b, 0x820, "03 05 F8 01 0E 00 00 00 2B 00 08 00 E8 03 00 00");
    return b;
}

// A configuration folder with its bin folder and the given files (nullopt: no such file).
struct Config {
    TempDir dir;
    // Nullopt and an empty string are different cases: the second still writes a file.
    Config(const std::optional<std::string>& parGen, const std::optional<std::string>& rCobDef) {
        std::filesystem::create_directory(dir / "bin");
        if (parGen) dir.write("ParGen.xml", *parGen);
        if (rCobDef) dir.write("RCobDef.xml", *rCobDef);
    }
    std::string parGenPath() const { return dir / "ParGen.xml"; }
    std::string rCobDefPath() const { return dir / "RCobDef.xml"; }
    FileStatus build(image::Images& out) const {
        return image::Build_Images(parGenPath(), rCobDefPath(), out);
    }
};

// A field of the record that starts at `at`.
inline uint32_t Field_At(const std::string& bytes, size_t at, const image::Field& f) {
    // The field's own offset counts from `at`. Nothing is checked against the size of `bytes`, so
    // the caller must pass a record that lies wholly inside.
    return image::Get_Field(f, reinterpret_cast<const uint8_t*>(bytes.data()) + at);
}
inline uint32_t Word_At(const std::string& bytes, size_t at) {
    return Field_At(bytes, at, image::Field{"word", 0, 4});
}

// Where things are in the images.
inline size_t Frame_At(size_t i) {
    return image::kParameterBlockSize + image::frame::kSize * i;
}
inline uint32_t Param(const std::string& bank2, size_t field) {
    return Field_At(bank2, 0, image::parameter::kFields[field]);
}
inline uint32_t Frame(const std::string& bank2, size_t i, size_t field) {
    return Field_At(bank2, Frame_At(i), image::frame::kFields[field]);
}
inline uint32_t Bank_Row(const std::string& bank, size_t i, size_t field) {
    return Field_At(bank, image::bank_header::kSize + image::bank_row::kSize * i,
                    image::bank_row::kFields[field]);
}
inline uint32_t Bank_Comm(const std::string& bank, size_t field) {
    // The block follows the rows, so its position varies and comes from the header: 0x26 in
    // Example2_Bank.
    return Field_At(bank, Word_At(bank, 4), image::bank_comm::kFields[field]);
}
inline uint8_t Delete_Map_Byte(const std::string& bank, size_t i) {
    // `i` counts bytes of the map, not rows.
    return static_cast<uint8_t>(bank[Word_At(bank, 8) + i]);
}
inline std::vector<uint32_t> Cob_Ids(const std::string& bank) {
    std::vector<uint32_t> ids;
    // The list has no count; it runs to the end of the image. Example2_Bank has 104 bytes and
    // starts it at 96, which gives 0x01F80100 and 0x01F80503.
    for (size_t at = Word_At(bank, 12); at + 4 <= bank.size(); at += 4)
        ids.push_back(Word_At(bank, at));
    return ids;
}

} // namespace cf::test
