// Reading and writing the three XML files and loading a language file, each beside its floor:
// reading or writing the same bytes without any XML or text work.

#include "core/lang/LanguageFile.h"
#include "core/lang/TextTable.h"
#include "core/fs/AtomicFile.h"
#include "core/fs/FilePaths.h"
#include "core/fs/FileReader.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"
#include "core/workspace/SettingsFile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Times the file layer against real files in one temporary directory, whose path is held here.
// main fills it before any benchmark runs, and the shared fixture copies it into its settings on
// first use, so it must be set before the first fixture() call. Read benchmarks write their input
// file before the timed loop, so each can run alone or in any order. Floors that write prepare
// their bytes before the loop and time the file write alone.
std::string g_dir;

struct Fixture {
    cf::ParGenSettings settings;
    std::vector<cf::ReceiveEntry> rows;
    cf::AppState st;
    std::string language;
};

// Built on the first call and kept for the whole run, so later calls cost only a reference.
Fixture& fixture() {
    static Fixture f = [] {
        Fixture x;
        for (int i = 0; i < 250; ++i) {
            char pgn[16];
            // Gives 250 distinct values: row 0 is 0x1F000 and row 249 is 0x1F0F9, seven characters
            // that fit the buffer with room to spare.
            std::snprintf(pgn, sizeof pgn, "0x%05X", 0x1F000 + i);
            // The last text holds & and <, which XML text cannot carry raw, so every row needs
            // escaping.
            x.rows.push_back({pgn, std::to_string(i), "N", i % 2 ? "Y" : "N", "1", "8", "N", "N",
                              "1000", "Row " + std::to_string(i) + " & <mnemonic>"});
        }
        x.st.AppDir = g_dir;
        x.st.ProjectName = "Boat";
        x.st.LastIpAddress = "192.168.2.205";
        x.st.LanguageName = "Italiano";
        // A language file covering every entry, as the shipped ones do.
        std::vector<std::string> texts;
        cf::Build_Default_Texts(texts);
        // The index both names the line and picks the text: entry 0 becomes STR0 = and its text
        // between two 0xB6 bytes, ended by CR LF.
        for (size_t i = 0; i < texts.size(); ++i)
            x.language += "STR" + std::to_string(i) + " = \xB6" + texts[i] + "\xB6\r\n";
        return x;
    }();
    return f;
}

// Where a timed loop calls this, joining the path is part of the measured time.
std::string path(const char* name) { return cf::Join_Path(g_dir, name); }

void BM_ParGen_Write(benchmark::State& state) {
    for (auto _ : state) cf::Write_ParGen(fixture().settings, path("ParGen.xml"));
}
void BM_ParGen_Write_Floor(benchmark::State& state) {
    std::string bytes = cf::ParGen_Bytes(fixture().settings);
    // A file name of its own keeps the floor from replacing the ParGen.xml that the other
    // benchmarks use.
    for (auto _ : state) cf::Write_File_Atomic(path("ParGen.floor"), bytes);
}
void BM_ParGen_Read(benchmark::State& state) {
    cf::Write_ParGen(fixture().settings, path("ParGen.xml"));
    // One object takes every read, so from the second iteration on the target is already filled.
    cf::ParGenSettings s;
    for (auto _ : state) benchmark::DoNotOptimize(cf::Read_ParGen(path("ParGen.xml"), s));
}
void BM_ParGen_Read_Floor(benchmark::State& state) {
    cf::Write_ParGen(fixture().settings, path("ParGen.xml"));
    std::string bytes;
    for (auto _ : state) benchmark::DoNotOptimize(cf::Read_File(path("ParGen.xml"), bytes));
}
void BM_RCobDef250_Write(benchmark::State& state) {
    for (auto _ : state) cf::Write_RCobDef(fixture().rows, path("RCobDef.xml"));
}
void BM_RCobDef250_Write_Floor(benchmark::State& state) {
    std::string bytes = cf::RCobDef_Bytes(fixture().rows);
    for (auto _ : state) cf::Write_File_Atomic(path("RCobDef.floor"), bytes);
}
void BM_RCobDef250_Read(benchmark::State& state) {
    cf::Write_RCobDef(fixture().rows, path("RCobDef.xml"));
    // The result comes back by value, so its destruction at the end of each iteration is timed
    // too.
    for (auto _ : state) benchmark::DoNotOptimize(cf::Read_RCobDef(path("RCobDef.xml")));
}
void BM_RCobDef250_Read_Floor(benchmark::State& state) {
    cf::Write_RCobDef(fixture().rows, path("RCobDef.xml"));
    std::string bytes;
    for (auto _ : state) benchmark::DoNotOptimize(cf::Read_File(path("RCobDef.xml"), bytes));
}
void BM_Settings_Write(benchmark::State& state) {
    for (auto _ : state) cf::Save_Setting(fixture().st);
}
void BM_Settings_Write_Floor(benchmark::State& state) {
    std::string bytes = cf::Settings_Bytes(fixture().st);
    for (auto _ : state) cf::Write_File_Atomic(path("Settings.floor"), bytes);
}
void BM_Settings_Read(benchmark::State& state) {
    cf::Save_Setting(fixture().st);
    cf::AppState st;
    // Load_Setting gets no path, only this state, so the directory has to be set in it first.
    st.AppDir = g_dir;
    for (auto _ : state) benchmark::DoNotOptimize(cf::Load_Setting(st));
}
void BM_Settings_Read_Floor(benchmark::State& state) {
    cf::Save_Setting(fixture().st);
    std::string bytes;
    // This name must stay the one Save_Setting writes under AppDir.
    for (auto _ : state) benchmark::DoNotOptimize(cf::Read_File(path("Quillmarch.xml"), bytes));
}
void BM_LanguageFile_Load(benchmark::State& state) {
    cf::Write_File_Atomic(path("Italiano.lng"), fixture().language);
    std::vector<std::string> texts;
    for (auto _ : state) {
        // Rebuilt each time so that every load starts from the default texts; the figure therefore
        // includes this step, which the floor leaves out.
        cf::Build_Default_Texts(texts);
        benchmark::DoNotOptimize(cf::Load_Language_File(path("Italiano.lng"), texts));
    }
}
void BM_LanguageFile_Load_Floor(benchmark::State& state) {
    cf::Write_File_Atomic(path("Italiano.lng"), fixture().language);
    std::string bytes;
    for (auto _ : state) benchmark::DoNotOptimize(cf::Read_File(path("Italiano.lng"), bytes));
}

} // namespace

BENCHMARK(BM_ParGen_Read)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParGen_Read_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParGen_Write)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParGen_Write_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RCobDef250_Read)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RCobDef250_Read_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RCobDef250_Write)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RCobDef250_Write_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Settings_Read)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Settings_Read_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Settings_Write)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Settings_Write_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LanguageFile_Load)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LanguageFile_Load_Floor)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "cf-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer.
    if (!::mkdtemp(tmpl.data())) return 1;
    g_dir = tmpl;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // With the error code passed in, a failed removal does not throw and the exit status stays 0.
    std::filesystem::remove_all(g_dir, ec);
    return 0;
}
