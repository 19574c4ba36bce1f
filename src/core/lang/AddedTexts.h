#pragma once
// The texts of the windows past the first 156 entries of the text table: one line each, with
// the name the code uses and the English default. An entry's number is its place in this list
// counted from 156, and language files name entries by that number: add new entries at the end
// only, never reorder or remove one, and give every shipped language file (lang/*.lng) its
// translation. "%1", "%2", ... stand for what the program fills in (numbers, names).
//
// X(name, "English default")
#define CF_ADDED_TEXTS(X)                                                                          \
    /* Receive frame editor: bus log import, catalog help, buffer meter, warnings */               \
    X(kTxImportBusLog, "Import from bus log\u2026")                                                \
    X(kTxImportBusLogTip,                                                                          \
      "Reads a CAN bus log (candump or gateway RAW) and adds rows for the PGNs it holds")          \
    X(kTxFillFromCatalog, "Fill from catalog")                                                     \
    X(kTxFillFromCatalogTip,                                                                       \
      "Fills the empty cells of the current row from the PGN catalog: framing, Start Byte, "       \
      "Num Bytes and Mnemonic. Nothing typed is overwritten.")                                     \
    X(kTxBufferMeterTip, "Bytes of the device's receive buffer the table uses: 8 for a "           \
                         "single-frame row, Num Bytes for the others")                             \
    X(kTxBufferMeter, "%1 / %2 bytes")                                                             \
    X(kTxBufferMeterOver, "%1 / %2 bytes: over the limit")                                         \
    X(kTxOneWarning, "1 warning")                                                                  \
    X(kTxWarnings, "%1 warnings")                                                                  \
    X(kTxWarningPrefix, "Warning:")                                                                \
    X(kTxRowStatus, "Row %1: PGN %2 %3 (%4)")                                                      \
    X(kTxRowStatusUnknown, "Row %1: PGN %2 is unknown to the catalog")                             \
    X(kTxPgnTip, "PGN %1 (%2): %3")                                                                \
    X(kTxPgnTipUnknown, "PGN %1 (%2): unknown to the catalog")                                     \
    /* What a PGN is in the catalog */                                                             \
    X(kTxFramingSingle, "single frame")                                                            \
    X(kTxFramingFastPacket, "fast packet")                                                         \
    X(kTxFramingIsoTransport, "ISO transport")                                                     \
    X(kTxFramingMixed, "mixed framing")                                                            \
    X(kTxSummaryBytes, "%1, %2 bytes")                                                             \
    X(kTxSummaryOneByte, "%1, 1 byte")                                                             \
    X(kTxSummaryAtLeastBytes, "%1, at least %2 bytes")                                             \
    X(kTxSummaryEvery, "%1, every %2 ms")                                                          \
    X(kTxSummaryIrregular, "%1, irregular")                                                        \
    /* Warnings about a configuration that passes the checks */                                    \
    X(kTxWarnDuplicate, "row %1: PGN %2 from source address %3 is already in row %4")              \
    X(kTxWarnIsoReadSingle, "row %1: PGN %2 (%3) is sent with the ISO transport protocol; read "   \
                            "as a single frame, data beyond 8 bytes is lost")                      \
    X(kTxWarnFastReadSingle, "row %1: PGN %2 (%3) is sent as fast packet; read as a single "       \
                             "frame, data beyond 8 bytes is lost")                                 \
    X(kTxWarnSingleWantsIso,                                                                       \
      "row %1: PGN %2 (%3) is a single frame; the row expects the transport protocol")             \
    X(kTxWarnSingleWantsFast,                                                                      \
      "row %1: PGN %2 (%3) is a single frame; the row expects fast packet")                        \
    X(kTxWarnIsoWantsFast, "row %1: PGN %2 (%3) is sent with the ISO transport protocol; the row " \
                           "expects fast packet")                                                  \
    X(kTxWarnFastWantsIso,                                                                         \
      "row %1: PGN %2 (%3) is sent as fast packet; the row expects the transport protocol")        \
    X(kTxWarnWindowBeyond, "row %1: bytes %2 to %3 reach beyond the %4 bytes of PGN %5 (%6)")      \
    X(kTxWarnMaskGap, "the subnet mask %1 is not contiguous")                                      \
    X(kTxWarnAddressNetwork, "the converter's address %1 is the network address of its subnet")    \
    X(kTxWarnAddressBroadcast,                                                                     \
      "the converter's address %1 is the broadcast address of its subnet")                         \
    X(kTxWarnGatewayOutside, "the gateway %1 is outside the converter's subnet %2 (mask %3)")      \
    /* Column tooltips of the receive grid */                                                      \
    X(kTxTipRowNumber, "Row number. The table ends at the first row without a PGN.")               \
    X(kTxTipPgn, "The parameter group number to receive (decimal, or hexadecimal after 0x). Type " \
                 "a number or part of a name to pick it from the catalog.")                        \
    X(kTxTipSourceAddress, "Source address of the sending device (0 to 255): the row takes the "   \
                           "PGN from that device only.")                                           \
    X(kTxTipTransportProtocol, "Framing of the PGN: tick when it arrives through the ISO "         \
                               "transport protocol (up to 1785 bytes).")                           \
    X(kTxTipFastPacket, "Framing of the PGN: tick when it arrives as fast-packet frames (up to "   \
                        "223 bytes). With neither box ticked the PGN is one frame of 8 bytes.")    \
    X(kTxTipStartByte, "First byte of the payload to keep, counted from 1. With Num Bytes it "     \
                       "chooses the window of the payload that the converter keeps.")              \
    X(kTxTipNumBytes, "How many bytes of the payload to keep from Start Byte on; they count "      \
                      "against the 2000-byte receive buffer.")                                     \
    X(kTxTipCancelData, "Cancel Data: the converter's delete flag for this row's data.")           \
    X(kTxTipOnRequest, "On Request: the converter asks for this PGN instead of waiting for it, "   \
                       "every Time(ms).")                                                          \
    X(kTxTipTime, "Time(ms): how often, in milliseconds, the PGN is asked for when On Request is " \
                  "ticked (0 to 10000000).")                                                       \
    X(kTxTipMnemonic, "A free label for the row; it stays in the configuration file and does "     \
                      "not reach the device.")                                                     \
    /* Bus log import */                                                                           \
    X(kTxLogTitle, "Import from bus log")                                                          \
    X(kTxLogFileFilter, "Bus logs (*.log *.candump *.txt);;All files (*)")                         \
    X(kTxLogAddRows, "Add rows")                                                                   \
    X(kTxLogAddRowsTip, "Adds the ticked rows after the table's last row; nothing is saved until " \
                        "OK")                                                                      \
    X(kTxLogCancel, "Cancel")                                                                      \
    X(kTxLogColAdd, "Add")                                                                         \
    X(kTxLogColPgn, "PGN")                                                                         \
    X(kTxLogColSource, "Source")                                                                   \
    X(kTxLogColRate, "Rate")                                                                       \
    X(kTxLogColFrames, "Frames")                                                                   \
    X(kTxLogColBus, "On the bus")                                                                  \
    X(kTxLogColCatalog, "Catalog")                                                                 \
    X(kTxLogColNote, "Note")                                                                       \
    X(kTxLogColFraming, "Framing")                                                                 \
    X(kTxLogColStartByte, "Start Byte")                                                            \
    X(kTxLogColNumBytes, "Num Bytes")                                                              \
    X(kTxLogColMnemonic, "Mnemonic")                                                               \
    X(kTxLogTipAdd, "Tick the rows to add to the table")                                           \
    X(kTxLogTipPgn, "Parameter group number")                                                      \
    X(kTxLogTipSource, "Source address of the device that sent it")                                \
    X(kTxLogTipRate, "Messages per second in the log")                                             \
    X(kTxLogTipFrames, "CAN frames in the log, transport frames included")                         \
    X(kTxLogTipBus, "Framing and payload length seen on the bus")                                  \
    X(kTxLogTipCatalog, "Name, framing and length in the PGN catalog")                             \
    X(kTxLogTipNote, "Where the bus and the catalog disagree")                                     \
    X(kTxLogTipFraming,                                                                            \
      "Proposed row: Transport Protocol (TP), Fast Packet (FP) or a single frame")                 \
    X(kTxLogTipStartByte, "Proposed row: Start Byte")                                              \
    X(kTxLogTipNumBytes, "Proposed row: Num Bytes")                                                \
    X(kTxLogTipMnemonic, "Proposed row: Mnemonic")                                                 \
    X(kTxLogFramingTP, "TP")                                                                       \
    X(kTxLogFramingFP, "FP")                                                                       \
    X(kTxLogFramingSingle, "single")                                                               \
    X(kTxLogInRow, "in row %1")                                                                    \
    X(kTxLogPair, "PGN %1 from source %2")                                                         \
    X(kTxLogPairInTable, "%1 is already in row %2 of the table")                                   \
    X(kTxLogAddressed, "%1, addressed to one device")                                              \
    X(kTxLogPriority, "priority %1")                                                               \
    X(kTxLogMessagesInFrames, "%1 in %2")                                                          \
    X(kTxLogFramingTip, "Transport Protocol %1, Fast Packet %2")                                   \
    X(kTxLogOneLine, "1 line")                                                                     \
    X(kTxLogLines, "%1 lines")                                                                     \
    X(kTxLogOneFrame, "1 frame")                                                                   \
    X(kTxLogFrames, "%1 frames")                                                                   \
    X(kTxLogOneMessage, "1 message")                                                               \
    X(kTxLogMessages, "%1 messages")                                                               \
    X(kTxLogOneRow, "1 row")                                                                       \
    X(kTxLogRows, "%1 rows")                                                                       \
    X(kTxLogOnePair, "1 PGN and source")                                                           \
    X(kTxLogPairs, "%1 PGNs and sources")                                                          \
    X(kTxLogHead, "%1: %2 read, %3 of 29-bit identifiers taken")                                   \
    X(kTxLogHeadPairs, "%1, %2")                                                                   \
    X(kTxLogHeadInTable, "%1 (%2 already in the table)")                                           \
    X(kTxLogNo29Bit, "The log holds no 29-bit frame: NMEA 2000 sends every message with a 29-bit " \
                     "identifier, so there is nothing to learn from it.")                          \
    X(kTxLogSkipped, "%1 skipped: %2")                                                             \
    X(kTxLogSkipKind, "%1 %2 (%3)")                                                                \
    X(kTxLogSkipLine, "line %1")                                                                   \
    X(kTxLogSkipLines, "lines %1")                                                                 \
    X(kTxLogTotal, "Receive buffer with the ticked rows: %1 of %2 bytes, %3 of %4 rows")           \
    X(kTxLogNoRowAdded, "No row was added:")                                                       \
    X(kTxLogAddedLeftOut, "%1 added, %2 left out:")                                                \
    X(kTxSkipEmptyLine, "empty line")                                                              \
    X(kTxSkipNotAFrame, "not a CAN frame line")                                                    \
    X(kTxSkipStandardId, "11-bit identifier")                                                      \
    X(kTxSkipErrorFrame, "error frame")                                                            \
    X(kTxSkipRemoteRequest, "remote request")                                                      \
    X(kTxSkipCanFd, "CAN FD frame")                                                                \
    X(kTxSkipBadData, "malformed data bytes")                                                      \
    X(kTxSkipLineTooLong, "line too long")                                                         \
    X(kTxSkipNotNmea2000, "not an NMEA 2000 identifier")                                           \
    X(kTxSkipTooManyPgns, "too many different PGNs and sources")                                   \
    X(kTxSkipHeader, "header or comment line")                                                     \
    X(kTxLenOneByte, "1 byte")                                                                     \
    X(kTxLenBytes, "%1 bytes")                                                                     \
    X(kTxLenAtLeastBytes, "at least %1 bytes")                                                     \
    X(kTxNotInCatalog, "not in the catalog")                                                       \
    X(kTxNoteBusCatalog, "bus: %1, catalog: %2")                                                   \
    X(kTxWhyTableFails, "the table fails the editor's check already")                              \
    X(kTxWhyInRow, "already in row %1")                                                            \
    X(kTxWhyNoRowLeft, "the table has no empty row left")                                          \
    X(kTxWhyRowNotEmpty, "row %1 after the table is not empty")                                    \
    X(kTxWhyBuffer, "the receive buffer would hold %1 of %2 bytes")                                \
    X(kTxWhyRefused, "the editor's check refuses the row")                                         \
    X(kTxProblemCheck,                                                                             \
      "row %1 of the table does not pass the editor's check; correct it before adding rows")       \
    X(kTxProblemBuffer, "more than the receive buffer's %1 bytes")                                 \
    X(kTxProblemRows, "more than %1 rows")                                                         \
    X(kTxProblemOneFree, "only 1 row is empty after the table's last row")                         \
    X(kTxProblemFree, "only %1 rows are empty after the table's last row")                         \
    /* Updaters, About box */                                                                      \
    X(kTxUpdaterNotStarted, "Cannot start the updater \"%1\": %2")                                 \
    X(kTxAboutTitle, "About...")                                                                   \
    X(kTxAboutSoftware, "Software Quillmarch ")                                                    \
    X(kTxAboutCode, "Software Code : ")                                                            \
    X(kTxAboutVersion, "Version :")                                                                \
    X(kTxAboutDocument, "Document Code :")                                                         \
    X(kTxAboutOk, "OK")                                                                            \
    X(kTxAboutGuide, "User guide")                                                                 \
    X(kTxAboutLogoTip, "The maker's home page")                                                    \
    /* Listening to the bus */                                                                     \
    X(kTxListenBus, "Listen to the bus\u2026")                                                     \
    X(kTxListenBusTip,                                                                             \
      "Listens to a CAN adapter or a gateway and adds rows for the PGNs heard; nothing is sent")
