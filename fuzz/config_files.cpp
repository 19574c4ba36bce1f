// ParGen.xml, RCobDef.xml and Quillmarch.xml as arbitrary bytes, read as the configurator reads
// them; the bytes serve as all three files at once.
#include "FuzzFiles.h"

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

    cf::AppState st;
    st.AppDir = scratch.path();
    cf::Load_Setting(st);
    return 0;
}
