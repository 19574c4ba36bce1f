// ParGen.xml, RCobDef.xml and Quillmarch.xml as arbitrary bytes, read as the configurator reads
// them; the bytes serve as all three files at once.
#include "FuzzFiles.h"

#include "core/image/ImageDecoder.h"
#include "core/image/Images.h"

#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"
#include "core/workspace/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static cf::fuzz::Scratch scratch;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string pargen = scratch.write("ParGen.xml", bytes);
    std::string rcobdef = scratch.write("RCobDef.xml", bytes);
    scratch.write("Quillmarch.xml", bytes);

    cf::ParGenSettings s;
    cf::Read_ParGen(pargen, s);
    cf::Read_Device_Type(pargen);
    cf::ReceiveTableRead rows = cf::Read_RCobDef(rcobdef);
    // What was read must survive a write and a read.
    cf::Write_RCobDef(rows.rows, rcobdef);
    if (cf::Read_RCobDef(rcobdef).rows != rows.rows) __builtin_trap();

    // The image build reads the same files; whatever it builds must decode as consistent.
    cf::image::Images images;
    if (!cf::image::Build_Images(pargen, rcobdef, images)) {
        if (images.bank2.size() != 10240) __builtin_trap();
        if (!cf::image::Inspect_Image(images.bank).Consistent()) __builtin_trap();
        if (!cf::image::Inspect_Image(images.bank2).Consistent()) __builtin_trap();
    }

    cf::AppState st;
    st.AppDir = scratch.path();
    cf::Load_Setting(st);
    return 0;
}
