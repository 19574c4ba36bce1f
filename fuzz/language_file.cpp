// A language file of any bytes, read as the configurator reads it: the table keeps its size.
#include "FuzzFiles.h"

#include "core/lang/LanguageFile.h"
#include "core/lang/TextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static cf::fuzz::Scratch scratch;
    std::string path =
        scratch.write("Fuzz.lng", std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> texts;
    cf::Build_Default_Texts(texts);
    cf::Load_Language_File(path, texts);
    if (texts.size() != static_cast<size_t>(cf::kTextCount)) __builtin_trap();
    return 0;
}
