/*
 * Holds the wording of the listening window as constants, `inline` so that the files including it
 * share one copy of each. Labels stand alone, while status and error texts carry numbered markers;
 * a reworded text must keep its markers' numbers, since they tie each place to a value.
 */
#pragma once
// Every text of "Listen to the bus…", in English, in one place until the language table takes
// them. %1, %2 are filled in where the text is used.

namespace cf::ui::listen_text {

// The receive editor's button and its tooltip are entries of the text table already.
inline constexpr char kTitle[] = "Listen to the bus";
inline constexpr char kSource[] = "Source:";
inline constexpr char kKindCan[] = "CAN adapter";
inline constexpr char kKindTcp[] = "Gateway, TCP";
inline constexpr char kKindUdp[] = "Gateway, UDP";
inline constexpr char kKindSerial[] = "Gateway, serial port";
inline constexpr char kPlugin[] = "Plugin:";
inline constexpr char kInterface[] = "Interface:";
// The two literals join into one text. It matches CanAdapterSource::Open, which sets no bit rate
// for the socketcan plugin.
inline constexpr char kCanNote[] = "250 kbit/s; a SocketCAN interface is set up by the system "
                                   "(ip link set can0 type can bitrate 250000)";
inline constexpr char kHost[] = "Host:";
inline constexpr char kPort[] = "Port:";
inline constexpr char kSerialPort[] = "Serial port:";
inline constexpr char kBaud[] = "Baud rate:";
inline constexpr char kStart[] = "Start";
inline constexpr char kStartTip[] =
    "Starts listening; nothing is ever sent to the bus or the gateway";
inline constexpr char kStop[] = "Stop";
// The ellipsis is one character outside ASCII, so the bytes must be decoded with the encoding the
// compiler wrote, usually UTF-8.
inline constexpr char kSave[] = "Save capture\u2026";
inline constexpr char kSaveTip[] = "Writes the frames received as a candump -L log";
inline constexpr char kSaveTitle[] = "Save capture";
// Qt's file dialogs split filters at the double semicolon.
inline constexpr char kSaveFilter[] = "candump logs (*.log);;All files (*)";
inline constexpr char kIdle[] = "Choose the source and press Start.";
inline constexpr char kConnecting[] = "Opening %1\u2026";
inline constexpr char kListening[] = "Listening to %1: %2, %3";
inline constexpr char kStopped[] = "Stopped after %1: %2. Tick the rows to add.";
inline constexpr char kLost[] = "%1: %2; the capture ends with what was received (%3, %4).";
inline constexpr char kSaved[] = "%1 saved to %2.";
inline constexpr char kFrame[] = "frame";
inline constexpr char kFrames[] = "frames";
inline constexpr char kCannotOpen[] = "%1 cannot be opened: %2";
inline constexpr char kBadSource[] = "The source is not complete: %1";
// The hints say 29-bit because To_Frame skips frames with 11-bit identifiers: a bus carrying
// nothing else is busy and still yields no frame.
inline constexpr char kNothingCan[] =
    "No 29-bit frame received: check that the adapter is on the NMEA 2000 bus and runs at "
    "250 kbit/s.";
inline constexpr char kNothingNet[] =
    "No 29-bit frame received: check the gateway's address and port, and that it sends the bus "
    "as text lines in a format the bus log import reads.";
inline constexpr char kNothingSerial[] =
    "No 29-bit frame received: check the serial port, its baud rate, and that the gateway sends "
    "the bus as text lines in a format the bus log import reads.";

} // namespace cf::ui::listen_text
