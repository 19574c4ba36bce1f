// The receive table as CSV (cf40718 table --import and --csv) and as the tab-separated rows of
// the editor's paste and copy, from any bytes: what the reader accepts, the writer writes back,
// and reading that again gives the same table; an accepted table is saved as an RCobDef.xml that
// reads back the same.
#include "FuzzFiles.h"

#include "core/editors/ReceiveDelimited.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Paste, then copy (a header of the titles and the rows), then paste again: the same rows.
void Paste_Round_Trip(std::string_view in) {
    const cf::DelimitedRead read = cf::Read_Delimited(in, '\t', false);
    if (read.failure || read.records.empty()) return;
    const bool header = cf::Is_Receive_Header(read.records.front());
    const cf::ReceiveRowsRead rows =
        cf::Receive_Rows_From_Records(read.records, header, cf::kReceiveRows);
    if (!rows.failures.empty() || rows.rows.empty()) return;
    auto table = std::make_unique<cf::ReceiveTable>();
    for (size_t r = 0; r < rows.rows.size(); ++r)
        for (int c = 1; c <= cf::kReceiveColumns; ++c)
            table->Set_Cell(static_cast<int>(r) + 1, c, rows.rows[r][static_cast<size_t>(c - 1)]);
    std::vector<std::string> titles;
    for (int c = 1; c <= cf::kReceiveColumns; ++c)
        titles.push_back(cf::Receive_Column_Title(c));
    std::string copied = cf::Delimited_Line(titles, '\t');
    const auto cells = cf::Receive_Rows(*table, 1, static_cast<int>(rows.rows.size()));
    for (const cf::ReceiveRowCells& row : cells)
        copied += cf::Delimited_Line(row, '\t');
    const cf::DelimitedRead again = cf::Read_Delimited(copied, '\t', false);
    if (again.failure || again.records.empty() || !cf::Is_Receive_Header(again.records.front()))
        __builtin_trap();
    const cf::ReceiveRowsRead back =
        cf::Receive_Rows_From_Records(again.records, true, cf::kReceiveRows);
    if (!back.failures.empty() || back.rows != cells) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static cf::fuzz::Scratch scratch;
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    Paste_Round_Trip(in);

    const cf::ReceiveCsvRead read = cf::Read_Receive_Csv(in);
    if (!read.failures.empty()) {
        for (const cf::DelimitedFailure& f : read.failures)
            if (cf::Describe_Delimited_Failure(f, nullptr).size() > 400) __builtin_trap();
        return 0;
    }
    const std::string csv = cf::Receive_Csv(*read.table);
    const cf::ReceiveCsvRead again = cf::Read_Receive_Csv(csv);
    if (!again.failures.empty() || !(*again.table == *read.table)) __builtin_trap();
    if (cf::Receive_Csv(*again.table) != csv) __builtin_trap();

    // What an import writes reads back the same.
    const std::string path = cf::Join_Path(scratch.path(), "RCobDef.xml");
    if (read.table->Save(path)) __builtin_trap();
    auto loaded = std::make_unique<cf::ReceiveTable>();
    if (!loaded->Load(path).empty() || !(*loaded == *read.table)) __builtin_trap();
    return 0;
}
