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
      "Reads a CAN bus log (candump, gateway RAW, Vector ASC, PCAN trace, SavvyCAN CSV, canboat, " \
      "Actisense or iKonvert) and adds rows for the PGNs it holds")                                \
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
    X(kTxLogFileFilter, "Bus logs (*.log *.candump *.txt *.asc *.trc *.csv *.canboat *.actisense " \
                        "*.ikonvert);;All files (*)")                                              \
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
      "Listens to a CAN adapter or a gateway and adds rows for the PGNs heard; nothing is sent")   \
    /* Update wizards and Update Device */                                                         \
    X(kTxUpdRunning,                                                                               \
      "The updater %1 is running. This window takes no input until it ends (at most 150 s).")      \
    X(kTxUpdEndedWithStatus, "The updater %1 ended with exit status %2.")                          \
    X(kTxUpdEndedBySignal, "The updater %1 was ended by signal %2.")                               \
    X(kTxUpdEndedUnknown, "The updater %1 ended; its exit status could not be read.")              \
    X(kTxUpdLeftRunning,                                                                           \
      "The updater %1 is still running after 150 s and was left running. No other update can "     \
      "start until it has ended.")                                                                 \
    X(kTxUpdCloseWizard, "Close the update window?")                                               \
    X(kTxUpdEarlierRunning,                                                                        \
      "The updater started earlier is still working on the device. Wait until it has ended, "      \
      "then execute the update again.")                                                            \
    X(kTxUpdCloseWhileRunning,                                                                     \
      "An updater started from this configurator is still working on the device. Close the "       \
      "configurator anyway? The updater goes on running.")                                         \
    X(kTxUpdAdapterNamed,                                                                          \
      "The serial adapter %2 is now %1 for the updater: the link %3 was made for it.")             \
    X(kTxUpdAdapterNoPrefix,                                                                       \
      "The serial adapter %1 has no COM name yet, and there is no Wine prefix at %2 to give "      \
      "it one. Run winecfg once to create the prefix, then choose the adapter again.")             \
    X(kTxUpdAdapterFailed, "The serial adapter %1 could not be given a COM name in %2: %3")        \
    X(kTxUpdNoParGen,                                                                              \
      "This configuration has no communication settings (ParGen.xml): the converter will get "     \
      "the default communication settings. Update the device anyway?")                             \
    X(kTxUpdNoReceiveRows,                                                                         \
      "This configuration has no receive rows (RCobDef.xml): the converter will forward "          \
      "nothing from the NMEA 2000 bus. Update the device anyway?")                                 \
    /* Configuration editors' safety questions */                                                  \
    X(kTxDroppedOneRow,                                                                            \
      "The PGN of row %1 is empty: 1 row with data from there on will not be saved. Save "         \
      "without it?")                                                                               \
    X(kTxDroppedRows,                                                                              \
      "The PGN of row %1 is empty: %2 rows with data from there on will not be saved. Save "       \
      "without them?")                                                                             \
    X(kTxPushOutRow250,                                                                            \
      "Row 250 holds data: inserting a row pushes it out of the table and it is lost. Insert "     \
      "the row?")                                                                                  \
    X(kTxChangedOnDisk,                                                                            \
      "%1 was changed on disk after this window showed it (by another program, another "           \
      "window or a hand edit). Write over it with the values shown here?")                         \
    X(kTxWarningMark, "Warning")                                                                   \
    /* The system around the program: workspace, web browser, updaters' place */                   \
    X(kTxWorkspaceNotCreated, "The workspace folder \"%1\" cannot be created: %2.")                \
    X(kTxWorkspaceNotCreatedEffect, "Configurations and settings cannot be saved until it can.")   \
    X(kTxNoBrowser, "No web browser could be started: %1.")                                        \
    X(kTxOpenAddressYourself, "Open this address in a web browser yourself:")                      \
    X(kTxUpdaterMissing, "put the maker's updater \"%1\" into the folder \"%2\"")                  \
    X(kTxUpdaterAlsoIn, " (it is also looked for in \"%1\")")                                      \
    /* Listening to the bus: the dialog */                                                         \
    X(kTxListenTitle, "Listen to the bus")                                                         \
    X(kTxListenSource, "Source:")                                                                  \
    X(kTxListenKindCan, "CAN adapter")                                                             \
    X(kTxListenKindTcp, "Gateway, TCP")                                                            \
    X(kTxListenKindUdp, "Gateway, UDP")                                                            \
    X(kTxListenKindSerial, "Gateway, serial port")                                                 \
    X(kTxListenPlugin, "Plugin:")                                                                  \
    X(kTxListenInterface, "Interface:")                                                            \
    X(kTxListenCanNote,                                                                            \
      "250 kbit/s; a SocketCAN interface is set up by the system (ip link set can0 type can "      \
      "bitrate 250000)")                                                                           \
    X(kTxListenHost, "Host:")                                                                      \
    X(kTxListenPort, "Port:")                                                                      \
    X(kTxListenSerialPort, "Serial port:")                                                         \
    X(kTxListenBaud, "Baud rate:")                                                                 \
    X(kTxListenStart, "Start")                                                                     \
    X(kTxListenStartTip, "Starts listening; nothing is ever sent to the bus or the gateway")       \
    X(kTxListenStop, "Stop")                                                                       \
    X(kTxListenSave, "Save capture\u2026")                                                         \
    X(kTxListenSaveTip, "Writes the frames received as a candump -L log")                          \
    X(kTxListenSaveTitle, "Save capture")                                                          \
    X(kTxListenSaveFilter, "candump logs (*.log);;All files (*)")                                  \
    X(kTxListenIdle, "Choose the source and press Start.")                                         \
    X(kTxListenConnecting, "Opening %1\u2026")                                                     \
    X(kTxListenListening, "Listening to %1: %2, %3")                                               \
    X(kTxListenStopped, "Stopped after %1: %2. Tick the rows to add.")                             \
    X(kTxListenLost, "%1: %2; the capture ends with what was received (%3, %4).")                  \
    X(kTxListenSaved, "%1 saved to %2.")                                                           \
    X(kTxListenFrame, "frame")                                                                     \
    X(kTxListenFrames, "frames")                                                                   \
    X(kTxListenCannotOpen, "%1 cannot be opened: %2")                                              \
    X(kTxListenBadSource, "The source is not complete: %1")                                        \
    X(kTxListenNothingCan,                                                                         \
      "No 29-bit frame received: check that the adapter is on the NMEA 2000 bus and runs at "      \
      "250 kbit/s.")                                                                               \
    X(kTxListenNothingNet,                                                                         \
      "No 29-bit frame received: check the gateway's address and port, and that it sends the "     \
      "bus as text lines in a format the bus log import reads.")                                   \
    X(kTxListenNothingSerial,                                                                      \
      "No 29-bit frame received: check the serial port, its baud rate, and that the gateway "      \
      "sends the bus as text lines in a format the bus log import reads.")                         \
    /* The update history's change line, its details and the changes it lists */                   \
    X(kTxHistBitRate, "bit rate")                                                                  \
    X(kTxHistDataTimeOut, "data time-out")                                                         \
    X(kTxHistPeerToPeer, "peer-to-peer")                                                           \
    X(kTxHistDeviceId, "device ID")                                                                \
    X(kTxHistFecaFilter, "FECA filter")                                                            \
    X(kTxHistFecaTime, "FECA time")                                                                \
    X(kTxHistIpAddress, "IP address")                                                              \
    X(kTxHistSubnetMask, "subnet mask")                                                            \
    X(kTxHistGateway, "gateway")                                                                   \
    X(kTxHistGatewayAddress, "gateway address")                                                    \
    X(kTxHistPort, "port")                                                                         \
    X(kTxHistProtocol, "protocol")                                                                 \
    X(kTxHistRowPgn, "PGN")                                                                        \
    X(kTxHistRowSource, "source")                                                                  \
    X(kTxHistRowFraming, "framing")                                                                \
    X(kTxHistRowStartByte, "start byte")                                                           \
    X(kTxHistRowBytes, "bytes")                                                                    \
    X(kTxHistRowCancelData, "cancel data")                                                         \
    X(kTxHistRowOnRequest, "on request")                                                           \
    X(kTxHistRowRequestTime, "request time")                                                       \
    X(kTxHistOn, "on")                                                                             \
    X(kTxHistOff, "off")                                                                           \
    X(kTxHistYes, "yes")                                                                           \
    X(kTxHistNo, "no")                                                                             \
    X(kTxHistNone, "none")                                                                         \
    X(kTxHistNotSet, "not set")                                                                    \
    X(kTxHistOtherValue, "value %1")                                                               \
    X(kTxHistSeconds, "%1 s")                                                                      \
    X(kTxHistMilliseconds, "%1 ms")                                                                \
    X(kTxHistBitRateCode, "code %1")                                                               \
    X(kTxHistSingleFrame, "single frame")                                                          \
    X(kTxHistTransportProtocol, "transport protocol")                                              \
    X(kTxHistFastPacket, "fast packet")                                                            \
    X(kTxHistBothFramings, "transport protocol and fast packet")                                   \
    X(kTxHistInBank, "%1 (bank.bin: %2)")                                                          \
    X(kTxHistPgnWithPage, "%1 (data page %2)")                                                     \
    X(kTxHistSettingChanged, "%1: %2 -> %3")                                                       \
    X(kTxHistRowAdded, "row %1 added: %2")                                                         \
    X(kTxHistRowRemoved, "row %1 removed: %2")                                                     \
    X(kTxHistRowChanged, "row %1 changed (%2): %3")                                                \
    X(kTxHistRowMoved, "row %1 moved to row %2: %3")                                               \
    X(kTxHistRowIdentity, "PGN %1 from source %2")                                                 \
    X(kTxHistFieldChange, "%1 %2 -> %3")                                                           \
    X(kTxHistFieldValue, "%1 %2")                                                                  \
    X(kTxHistListSeparator, ", ")                                                                  \
    X(kTxHistFieldSeparator, "; ")                                                                 \
    X(kTxHistRowAddedOne, "1 row added")                                                           \
    X(kTxHistRowsAdded, "%1 rows added")                                                           \
    X(kTxHistRowRemovedOne, "1 row removed")                                                       \
    X(kTxHistRowsRemoved, "%1 rows removed")                                                       \
    X(kTxHistRowChangedOne, "1 row changed")                                                       \
    X(kTxHistRowsChanged, "%1 rows changed")                                                       \
    X(kTxHistRowMovedOne, "1 row moved")                                                           \
    X(kTxHistRowsMoved, "%1 rows moved")                                                           \
    X(kTxHistSettingChangedShort, "%1 changed")                                                    \
    X(kTxHistSettingsChanged, "%1 settings changed")                                               \
    X(kTxHistNoChange, "no change since the last update")                                          \
    X(kTxHistFirstUpdate, "first update of this configuration")                                    \
    X(kTxHistChangesLabel, "Changes on the device: %1")                                            \
    X(kTxHistDetailsButton, "Details\u2026")                                                       \
    X(kTxHistDetailsTitle, "Changes on the device")                                                \
    X(kTxHistDetailsIntro,                                                                         \
      "What the new images change against the last pair written to the device:")                   \
    X(kTxHistCloseButton, "Close")                                                                 \
    X(kTxHistHistoryNotWritten,                                                                    \
      "The record of earlier images could not be written; the update goes on without it.")         \
    X(kTxNoteFramingCatalog, "framing from the catalog")                                           \
    X(kTxNoteFramingRule,                                                                          \
      "framing from the catalog's rule for unknown PGNs (fast packet up to %1 bytes, "             \
      "ISO transport above)")                                                                      \
    /* Hand-written "y" flags, and messages a bus log cut short */                                 \
    X(kTxWarnLowercaseYes, "row %1, column %2: \"%3\" shows as not set here, but the device "      \
                           "image counts it as set (write Y or N)")                                \
    X(kTxNoteIncomplete, "message incomplete in the log")                                          \
    /* Newcomer fixes: bus log refusals, step states, refused names */                             \
    X(kTxLogTableRefused, "No row can be added while the editor's check refuses the table: %1")    \
    X(kTxLogGoToCell, "Go to the cell")                                                            \
    X(kTxLogGoToCellTip,                                                                           \
      "Closes this list, keeping its ticks, and selects the cell in the editor")                   \
    X(kTxStepNeedsConfig, "Create or open a configuration first (step 1)")                         \
    X(kTxStepSettingsSaved, "Settings saved: %1")                                                  \
    X(kTxStepSettingsDefaults, "No settings saved yet: the defaults apply")                        \
    X(kTxStepFileUnreadable, "%1 cannot be read")                                                  \
    X(kTxStepNoRows, "No rows yet")                                                                \
    X(kTxStepOneRow, "1 row, %1 of %2 buffer bytes")                                               \
    X(kTxStepRows, "%1 rows, %2 of %3 buffer bytes")                                               \
    X(kTxStepNoUpdate, "Not updated yet")                                                          \
    X(kTxStepImagesOnly, "Images written %1; no updater has run since")                            \
    X(kTxStepLastUpdateOk, "Last update %1: succeeded")                                            \
    X(kTxStepLastUpdateFailed, "Last update %1: %2")                                               \
    X(kTxNameRefusedChar, "The name cannot contain \"%1\". A name may use any character except / " \
                          "and \\, and cannot be . or ..")                                         \
    /* Data map: the field panel of the receive editor and the data map window */                  \
    X(kTxFieldPanelHeader, "Row %1: PGN %2 %3, buffer bytes %4")                                   \
    X(kTxFieldPanelNone, "Row %1: no field list in the catalog for this PGN")                      \
    X(kTxFieldPanelEmpty, "Select a row to see which fields of its PGN its window keeps")          \
    X(kTxMapField, "Field")                                                                        \
    X(kTxMapKept, "Kept")                                                                          \
    X(kTxMapByteBit, "Byte.bit")                                                                   \
    X(kTxMapBits, "Bits")                                                                          \
    X(kTxMapUnit, "Unit")                                                                          \
    X(kTxMapScale, "Scale")                                                                        \
    X(kTxMapValue, "Value")                                                                        \
    X(kTxMapWhole, "whole")                                                                        \
    X(kTxMapCut, "cut")                                                                            \
    X(kTxMapOutside, "outside")                                                                    \
    X(kTxMapUnknown, "unknown")                                                                    \
    X(kTxMapNotAvailable, "not available")                                                         \
    X(kTxMapError, "error")                                                                        \
    X(kTxMapMissing, "missing")                                                                    \
    X(kTxMapNotSeen, "not seen")                                                                   \
    X(kTxMapCutMark, "The window cuts a field in two: %1")                                         \
    X(kTxMapPastLength, "The window reaches past the PGN's length of %1 bytes")                    \
    X(kTxMapFirstRepetition, "%1 (first repetition)")                                              \
    X(kTxFitToFields, "Fit to fields")                                                             \
    X(kTxFitToFieldsTip, "Widens the row's window at both ends so that it keeps whole fields, "    \
                         "within the PGN's length")                                                \
    X(kTxDataMapButton, "Data map\u2026")                                                          \
    X(kTxDataMapTip, "The whole table as the receive buffer: where each field of each row lands")  \
    X(kTxDataMapTitle, "Data map")                                                                 \
    X(kTxDataMapSaveCsv, "Save as CSV\u2026")                                                      \
    X(kTxDataMapSaveHtml, "Save as HTML\u2026")                                                    \
    X(kTxDataMapPrint, "Print\u2026")                                                              \
    X(kTxDataMapClose, "Close")                                                                    \
    X(kTxDataMapSaveFailed, "The file could not be written: %1")                                   \
    X(kTxMapConfiguration, "Configuration")                                                        \
    X(kTxMapDate, "Date")                                                                          \
    X(kTxMapDeviceType, "Device type")                                                             \
    X(kTxMapIpAddress, "IP address")                                                               \
    X(kTxMapPort, "Port")                                                                          \
    X(kTxMapProtocol, "Protocol")                                                                  \
    X(kTxMapTotal, "Receive buffer in use")                                                        \
    X(kTxMapRow, "Row")                                                                            \
    X(kTxMapPgn, "PGN")                                                                            \
    X(kTxMapName, "Name")                                                                          \
    X(kTxMapSource, "Source")                                                                      \
    X(kTxMapFraming, "Framing")                                                                    \
    X(kTxMapWindow, "Window")                                                                      \
    X(kTxMapBufferBytes, "Buffer bytes")                                                           \
    X(kTxMapType, "Type")                                                                          \
    X(kTxMapSigned, "Signed")                                                                      \
    X(kTxMapResolution, "Resolution")                                                              \
    X(kTxMapOffset, "Offset")                                                                      \
    X(kTxMapYes, "yes")                                                                            \
    X(kTxMapNo, "no")                                                                              \
    X(kTxMapNoFields, "PGN not in the catalog")                                                    \
    /* Configurations and tables: the Open list, rename, duplicate, delete, undo, copy and paste,  \
       moving rows, CSV */                                                                         \
    X(kTxNotUtf8, "the text is not UTF-8")                                                         \
    X(kTxQuoteNotClosed, "a quoted field is never closed")                                         \
    X(kTxQuoteInField,                                                                             \
      "a quote inside a field that does not start with one, or text after a closing quote")        \
    X(kTxCsvUnknownColumn, "unknown column \"%1\"")                                                \
    X(kTxCsvRepeatedColumn, "the column \"%1\" is named twice")                                    \
    X(kTxCsvNoPgnColumn, "the header has no column \"%1\"")                                        \
    X(kTxTooManyRows, "more than %1 rows: the table holds at most %1")                             \
    X(kTxTooManyFields, "more fields than there are columns")                                      \
    X(kTxCheckCellValue, "a check column takes Y, N or nothing")                                   \
    X(kTxCsvEmptyPgn, "the PGN is empty: the rows after it would not be saved")                    \
    X(kTxFailureAtColumn, "line %1, column %2 (%4): %3")                                           \
    X(kTxFailureAtField, "line %1, column %2: %3")                                                 \
    X(kTxFailureAtLine, "line %1: %2")                                                             \
    X(kTxConfColName, "Name")                                                                      \
    X(kTxConfColChanged, "Last changed")                                                           \
    X(kTxConfColDevice, "Device type")                                                             \
    X(kTxConfColRows, "Rows")                                                                      \
    X(kTxConfColBuffer, "Buffer bytes")                                                            \
    X(kTxConfColLastUpdate, "Last update")                                                         \
    X(kTxConfNoFiles, "not saved yet")                                                             \
    X(kTxConfNeverUpdated, "never")                                                                \
    X(kTxConfActiveTip, "The active configuration")                                                \
    X(kTxConfFilterHint, "Type to filter the list; Enter opens")                                   \
    X(kTxConfRename, "Rename\u2026")                                                               \
    X(kTxConfDuplicate, "Duplicate\u2026")                                                         \
    X(kTxConfDelete, "Delete\u2026")                                                               \
    X(kTxConfRenameTitle, "Rename Configuration")                                                  \
    X(kTxConfRenamePrompt, "New name of the configuration \"%1\":")                                \
    X(kTxConfDuplicateTitle, "Duplicate Configuration")                                            \
    X(kTxConfDuplicatePrompt,                                                                      \
      "Name of the copy of \"%1\" (its two files are copied, not its images or history):")         \
    X(kTxConfDeleteQuestion,                                                                       \
      "Delete the configuration \"%1\"? It holds: %2. The folder goes to the trash.")              \
    X(kTxConfHoldsNothing, "no files")                                                             \
    X(kTxConfHoldsImages, "%1 image files")                                                        \
    X(kTxConfHoldsHistory, "%1 entries of the update history")                                     \
    X(kTxConfNoTrash,                                                                              \
      "\"%1\" cannot be moved to a trash here (%2). Remove it for good? This cannot be undone.")   \
    X(kTxConfBusy, "The configuration \"%1\" is in use by another program; nothing was changed. "  \
                   "Try again when it has finished.")                                              \
    X(kTxUndo, "Undo")                                                                             \
    X(kTxRedo, "Redo")                                                                             \
    X(kTxUndoTip, "Undoes the last change of the table (Ctrl+Z)")                                  \
    X(kTxRedoTip, "Redoes the change last undone (Ctrl+Y or Ctrl+Shift+Z)")                        \
    X(kTxCopyRows, "Copy Rows")                                                                    \
    X(kTxPasteRows, "Paste Rows")                                                                  \
    X(kTxCopyRowsTip, "Copies the selected rows as tab-separated text with a header line, for a "  \
                      "spreadsheet (Ctrl+C)")                                                      \
    X(kTxPasteRowsTip, "Inserts rows copied from a spreadsheet (tab-separated, with or without "   \
                       "the header line) at the current row (Ctrl+V)")                             \
    X(kTxMoveUp, "Move Up")                                                                        \
    X(kTxMoveDown, "Move Down")                                                                    \
    X(kTxMoveUpTip,                                                                                \
      "Moves the selected rows up by one; the order sets each row's place in the buffer (Alt+Up)") \
    X(kTxMoveDownTip, "Moves the selected rows down by one (Alt+Down)")                            \
    X(kTxPasteRefused, "Nothing was pasted: %1")                                                   \
    X(kTxPasteNoRoom, "Nothing was pasted: %1 rows do not fit at row %2, as the table holds at "   \
                      "most 250 rows and rows with data would be pushed out.")                     \
    X(kTxPasteEmpty, "The clipboard holds no rows to paste.")                                      \
    /* Update wizards: Back, an updater not started, no firmware, pings and ports refused */       \
    X(kTxUpdBack, "Back")                                                                          \
    X(kTxUpdNotStarted, "The updater %1 was not started.")                                         \
    X(kTxUpdNoFirmwareFile,                                                                        \
      "There is no firmware file \"%1\": the updater has no firmware to write. Start it with "     \
      "Firmware ticked anyway?")                                                                   \
    X(kTxPingNotPermitted, "Ping not allowed")                                                     \
    X(kTxPingNotPermittedHelp,                                                                     \
      "This computer does not let the program send pings (ICMP echoes), so the device could not "  \
      "be tested: this is no fault of the device or of its address. To allow it, run once "        \
      "\"sudo setcap cap_net_raw+ep %1\", or let every user send pings with "                      \
      "\"sudo sysctl -w net.ipv4.ping_group_range='0 2147483647'\". (%2)")                         \
    X(kTxPortDenied, "(no permission)")                                                            \
    X(kTxPortDeniedHelp,                                                                           \
      "You may not open %1: serial ports are open to the members of the \"dialout\" group only. "  \
      "Join it with \"sudo usermod -aG dialout %2\", then log out and in again.")                  \
    /* The converter's address offered second */                                                   \
    X(kTxLastUsedAddress, "Last used: %1")                                                         \
    X(kTxLastUsedAddressTip, "Fills in %1, the address used last")                                 \
    /* table: cells that RCobDef.xml cannot hold */                                                \
    X(kTxCellTooLong, "longer than %1 characters")                                                 \
    X(kTxCellControl, "holds the character %1, which RCobDef.xml cannot hold")                     \
    X(kTxErrCell, "!! %1 %2")                                                                      \
    /* ui: reading in the background, names proposed, buttons told apart */                        \
    X(kTxLogReading, "Reading %1: %2 lines, %3 MB read")                                           \
    X(kTxLogValuesPick, "Select a row to see the latest values of its PGN")                        \
    X(kTxLogValuesOf, "Latest values of %1")                                                       \
    X(kTxLogValuesNotSeen, "%1: no whole message seen yet")                                        \
    X(kTxLogValuesNoFields, "%1: no field list in the catalog for this PGN")                       \
    /* cli: names a configuration folder may not have */                                           \
    X(kTxNameRefusedControl, "The name cannot contain the control character %1 (a line break, a "  \
                             "tab or another character that is not shown).")                       \
    X(kTxNameRefusedDot, "The name cannot start with \".\": a folder whose name starts with a "    \
                         "dot is hidden.")                                                         \
    X(kTxNameRefusedUtf8, "The name is not valid UTF-8 text: the byte %1 is no character.")        \
    /* devices: devices from the bus, rows tied to them, the table audited against a log */        \
    X(kTxAuditMoved, "row %1: %2 (NAME %3) now at %4, was %5")                                     \
    X(kTxAuditOtherDevice,                                                                         \
      "row %1: address %2 is now held by %3 (NAME %4); the row's %5 (NAME %6) is not on the bus")  \
    X(kTxAuditNotSeen, "row %1: PGN %2 never came from address %3 in the log")                     \
    X(kTxAuditFraming, "row %1: the bus carries PGN %2 as %3, the row says %4")                    \
    X(kTxAuditLength, "row %1: the messages hold %2 bytes, the row's window ends at byte %3: "     \
                      "part of it is never filled")                                                \
    X(kTxAuditGap, "row %1: up to %2 s between two messages, longer than the data time-out of %3 " \
                   "s: the converter may cancel the data between messages")                        \
    X(kTxAuditNoTimes, "The log has no times: the intervals between messages are not judged "      \
                       "against the data time-out.")                                               \
    X(kTxAuditUnknownDevice, "an unknown device")                                                  \
    X(kTxDeviceOfRow, "Device: %1 (NAME %2)")                                                      \
    X(kTxDeviceOfRowNone, "Device: not known (the row was not learned from the bus)")              \
    X(kTxAuditFix, "Apply new addresses")                                                          \
    X(kTxAuditFixTip, "Changes the source address of every row whose device the bus shows at "     \
                      "another address (can be undone)")                                           \
    X(kTxAuditFixed, "%1 rows changed to the address their device holds now")                      \
    X(kTxAuditFindings, "Bus audit: %1 rows have findings")                                        \
    X(kTxDevicesTitle, "Devices")                                                                  \
    X(kTxDevAddress, "Address")                                                                    \
    X(kTxDevMaker, "Maker")                                                                        \
    X(kTxDevModel, "Model")                                                                        \
    X(kTxDevSerial, "Serial")                                                                      \
    X(kTxDevInstallation, "Installation")                                                          \
    X(kTxDevPgns, "PGNs")                                                                          \
    X(kTxDevAddPgns, "Add this device's PGNs")                                                     \
    X(kTxDevAddPgnsTip, "Ticks every PGN the selected device sent")                                \
    X(kTxDuplicateName, "%1 copy")                                                                 \
    X(kTxDuplicateNameNth, "%1 copy %2")                                                           \
    X(kTxWarnTimeOutDataCut, "TimeOut_Data %1 s: bank.bin keeps only its low 8 bits, so the "      \
                             "serial update sets %2 s (bank2.bin keeps %1 s); use at most %3 s")   \
    X(kTxWarnRefusedByImage, "%1: %2; Update Device will refuse it")                               \
    X(kTxUndoCaption, "Undo")                                                                      \
    X(kTxTcpPingFirst, "Test the address with %1 first: %2 goes on once the device has answered.") \
    X(kTxUpdFirmwareMissing,                                                                       \
      "No firmware file: %1 is missing. To write the firmware, put it in %2.")                     \
    /* write: history entries the user cannot remove */                                            \
    X(kTxHistEntriesKept, "These earlier images in the record were made by another user and "      \
                          "cannot be removed by you; they are kept until they can be: %1")         \
    /* map: the printed data map, the units values are shown in */                                 \
    X(kTxMapBufferOffset, "Buffer offset")                                                         \
    X(kTxMapBytes, "Bytes")                                                                        \
    X(kTxMapPageOf, "Page %1 of %2")                                                               \
    X(kTxOptUnits, "Values shown in")                                                              \
    X(kTxOptUnitsSi, "SI units of the catalog (radians, m/s, kelvin, pascal, metres)")             \
    X(kTxOptUnitsNautical, "Nautical units (degrees, knots, \u00B0C, hPa, nautical miles)")        \
    X(kTxDataMapFileName, "%1 \u2013 data map")                                                    \
    X(kTxDataMapFileNameBare, "data map")                                                          \
    X(kTxCaptureFileName, "%1 \u2013 bus capture")                                                 \
    X(kTxCaptureFileNameBare, "bus capture")                                                       \
    X(kTxBufferCutByEmptyRow,                                                                      \
      "Row %1 is empty: the rows after it are not counted, checked or saved.")                     \
    /* tidy: the singular of the rows the receive editor counts */                                 \
    X(kTxAuditFixedOne, "1 row changed to the address its device holds now")                       \
    X(kTxAuditFindingsOne, "Bus audit: 1 row has findings")                                        \
    X(kTxPasteNoRoomOne, "Nothing was pasted: 1 row does not fit at row %1, as the table holds "   \
                         "at most 250 rows and rows with data would be pushed out.")               \
    /* winpaths: names Windows cannot give a folder, refused on every system */                    \
    X(kTxNameRefusedEnd, "The name cannot end with a blank or a dot: Windows drops them from the " \
                         "end of a folder name.")                                                  \
    X(kTxNameRefusedDevice, "The name cannot be \"%1\": Windows keeps CON, PRN, AUX, NUL, COM1 "   \
                            "to COM9 and LPT1 to LPT9, with any extension, for its devices.")
