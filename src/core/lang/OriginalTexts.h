#pragma once
// The texts of the original windows, entries 0 to 155 of the text table: one line each, with the
// name the code uses and the English default. An entry's number is its place in this list counted
// from 0 (the comment before each line), and language files name entries by that number (STRnnn):
// never reorder, add or remove a line; new texts go to the end of AddedTexts.h. Several entries
// share an English text; each is an entry of its own and is translated separately. Blanks at the
// start or end of a default belong to it.
//
// X(name, "English default")
#define CF_ORIGINAL_TEXTS(X)                                                                       \
    /* Main window; 22 to 24 are filled but no window shows them */                                \
    /*   0 */ X(kTxMainBegin, "Begin")                                                             \
    /*   1 */ X(kTxStep1, "Step 1")                                                                \
    /*   2 */ X(kTxStep2, "Step 2")                                                                \
    /*   3 */ X(kTxStep3, "Step 3")                                                                \
    /*   4 */ X(kTxStep4, "Step 4")                                                                \
    /*   5 */ X(kTxStep5, "Step 5")                                                                \
    /*   6 */ X(kTxStep6, "Step 6")                                                                \
    /*   7 */ X(kTxStep7, "Step 7")                                                                \
    /*   8 */ X(kTxStep8, "Step 8")                                                                \
    /*   9 */ X(kTxMainNoConfiguration, "None Configuration Opened ")                              \
    /*  10 */ X(kTxMainNoConfigurationHint, "Use Step1 to open or create new configuration")       \
    /*  11 */ X(kTxMainOpenedConfiguration, "Opened Configuration of the Converter : ")            \
    /*  12 */ X(kTxMainInformationTip, "Information")                                              \
    /*  13 */ X(kTxMainOptionsTip, "Options")                                                      \
    /*  14 */ X(kTxMainCloseTip, "Close Configurator")                                             \
    /*  15 */ X(kTxMainNewConfiguration, "New Configuration")                                      \
    /*  16 */ X(kTxMainOpenConfiguration, "Open Configuration")                                    \
    /*  17 */ X(kTxMainUpdateDevice, "Update Device")                                              \
    /*  18 */ X(kTxMainProjectInvalid, "Error! Project not Valid")                                 \
    /*  19 */ X(kTxMainNewVersion, "New Version Available. Click Here for more Details")           \
    /*  20 */ X(kTxMainSetCommunication, "Set Communication")                                      \
    /*  21 */ X(kTxMainReceiveNmea, "Receive NMEA 2000")                                           \
    /*  22 */ X(kTxMainTransmitNmea, "Transmit NMEA 2000")                                         \
    /*  23 */ X(kTxMainDefineNmea1, "Define NMEA 2000")                                            \
    /*  24 */ X(kTxMainDefineNmea2, "Define NMEA 2000")                                            \
    /* New configuration dialog; 30 to 32 are the name check's messages */                         \
    /*  25 */ X(kTxNewTitle, "Create New Configuration")                                           \
    /*  26 */ X(kTxNewDescription, "Create New Configuration")                                     \
    /*  27 */ X(kTxNewNameLabel, "Name of the new Configuration")                                  \
    /*  28 */ X(kTxNewOk, "OK")                                                                    \
    /*  29 */ X(kTxNewCancel, "Cancel")                                                            \
    /*  30 */ X(kTxNameInvalid, "Error! Name project is not valid")                                \
    /*  31 */ X(kTxNameExists,                                                                     \
                "Error! Name project is not valid because directory already exists")               \
    /*  32 */ X(kTxNameEmpty, "Error! Name Project is not valid")                                  \
    /* Open configuration dialog */                                                                \
    /*  33 */ X(kTxOpenTitle, "Open Configuration")                                                \
    /*  34 */ X(kTxOpenDescription, "Open an Existing Configuration")                              \
    /*  35 */ X(kTxOpenListLabel, "List of Avaliable Configurations")                              \
    /*  36 */ X(kTxOpenOk, "OK")                                                                   \
    /*  37 */ X(kTxOpenCancel, "Cancel")                                                           \
    /* Software options dialog */                                                                  \
    /*  38 */ X(kTxOptTitle, "Software Options")                                                   \
    /*  39 */ X(kTxOptDescription, "Software Options")                                             \
    /*  40 */ X(kTxOptLanguageTab, "Language")                                                     \
    /*  41 */ X(kTxOptConnectionTab, "Connection Options")                                         \
    /*  42 */ X(kTxOptSelectedLanguage, "Selected Language : ")                                    \
    /*  43 */ X(kTxOptPage, "Page ")                                                               \
    /*  44 */ X(kTxOptPageOf, " / ")                                                               \
    /*  45 */ X(kTxOptPrevious, "Previous")                                                        \
    /*  46 */ X(kTxOptNext, "Next")                                                                \
    /*  47 */ X(kTxOptEnableInternet, "Enable Internet Connection")                                \
    /*  48 */ X(kTxOptCheckUpdateAtStart, "Check Software Update at Start of Program")             \
    /*  49 */ X(kTxOptCheckUpdate, "Check Available Update")                                       \
    /*  50 */ X(kTxOptOk, "OK")                                                                    \
    /*  51 */ X(kTxOptCancel, "Cancel")                                                            \
    /*  52 */ X(kTxOptNewVersion, "New Version Available. Click Here for more Details")            \
    /*  53 */ X(kTxOptNoUpdate, "No Update Available")                                             \
    /*  54 */ X(kTxOptChangeLanguageFrom, "Do you want to change the Language from ")              \
    /*  55 */ X(kTxOptChangeLanguageTo, " to ")                                                    \
    /*  56 */ X(kTxOptChangeLanguageEnd, "?")                                                      \
    /* Ethernet update wizard */                                                                   \
    /*  57 */ X(kTxTcpTitle, "Update Firmware from Etherner (UDP)")                                \
    /*  58 */ X(kTxTcpIpAddressLabel, "Insert the IP Address of ")                                 \
    /*  59 */ X(kTxTcpPingLabel, "Check the Connection the device")                                \
    /*  60 */ X(kTxTcpPing, "Ping")                                                                \
    /*  61 */ X(kTxTcpCancel, "Cancel")                                                            \
    /*  62 */ X(kTxTcpNext, "Next")                                                                \
    /*  63 */ X(kTxTcpOptions, "Update Device Options")                                            \
    /*  64 */ X(kTxTcpFirmware, "Firmware")                                                        \
    /*  65 */ X(kTxTcpReadFirmware, "Read Firmware when finish")                                   \
    /*  66 */ X(kTxTcpConfiguration, "Configuration")                                              \
    /*  67 */ X(kTxTcpReadConfiguration, "Read Configuration when finish")                         \
    /*  68 */ X(kTxTcpExecute, "Execute update firmware")                                          \
    /*  69 */ X(kTxDeviceFound, "Device Found!")                                                   \
    /*  70 */ X(kTxDeviceNotFound, "Device Not Found!")                                            \
    /*  71 */ X(kTxCheckIpAddress, "Error!!! Check the Ip Address")                                \
    /*  72 */ X(kTxDeviceNotInNetwork, "Device not found in network")                              \
    /* Serial update wizard */                                                                     \
    /*  73 */ X(kTxSerTitle, "Update Device by Serial")                                            \
    /*  74 */ X(kTxSerDescription, "Update Device Using the Serial Port")                          \
    /*  75 */ X(kTxSerStepsIntro, "Follow these steps to update from RS232:")                      \
    /*  76 */ X(kTxSerStepTurnOff, "1 - Turn OFF the Device")                                      \
    /*  77 */ X(kTxSerStepBootMode, "2 - Use the Dip-Switch to set the Boot Mode")                 \
    /*  78 */ X(kTxSerStepSelectPort, "3 - Select the COM Port for the Update")                    \
    /*  79 */ X(kTxSerStepTurnOn, "4 - Turn ON the Device")                                        \
    /*  80 */ X(kTxSerRefreshPortsTip, "Update COM Ports List")                                    \
    /*  81 */ X(kTxSerOptions, "Update Device Options")                                            \
    /*  82 */ X(kTxSerFirmware, "Firmware")                                                        \
    /*  83 */ X(kTxSerReadFirmware, "Read Firmware After Write")                                   \
    /*  84 */ X(kTxSerConfiguration, "Configuration")                                              \
    /*  85 */ X(kTxSerReadConfiguration, "Read Configuration After Write")                         \
    /*  86 */ X(kTxSerCancel, "Cancel")                                                            \
    /*  87 */ X(kTxSerNext, "Next")                                                                \
    /*  88 */ X(kTxSerExecute, "Execute Update Firmware")                                          \
    /*  89 */ X(kTxSerNoPortSelected, "Error! Select the COM port to use for the Update")          \
    /* Communication settings editor; 95 and 96 name the device types wherever they are shown */   \
    /*  90 */ X(kTxCommTitle, "Set Communication")                                                 \
    /*  91 */ X(kTxCommDescription, "Set Communication Setting")                                   \
    /*  92 */ X(kTxCommOk, "OK")                                                                   \
    /*  93 */ X(kTxCommCancel, "Cancel")                                                           \
    /*  94 */ X(kTxCommDeviceGroup, " Select Device ")                                             \
    /*  95 */ X(kTxDeviceTypeJumper, "Device till April 2014 (with Jumper)")                       \
    /*  96 */ X(kTxDeviceTypeDipSwitch, "Device from May 2014 (with Dip-Switch)")                  \
    /*  97 */ X(kTxCommNmeaGroup, " NMEA 2000 ")                                                   \
    /*  98 */ X(kTxCommBaudrate, "Baudrate")                                                       \
    /*  99 */ X(kTxCommDataTimeOut, "TimeOut Data (s)")                                            \
    /* 100 */ X(kTxCommPeerToPeer, "Enable Peer to Peer")                                          \
    /* 101 */ X(kTxCommDeviceId, "Device ID NMEA 2000")                                            \
    /* 102 */ X(kTxCommFecaFilter, "Filter FECA (ms)")                                             \
    /* 103 */ X(kTxCommEthernetGroup, " Ethernet ")                                                \
    /* 104 */ X(kTxCommIpAddress, "IP ADDRESS")                                                    \
    /* 105 */ X(kTxCommSubnetMask, "SUBNET Mask")                                                  \
    /* 106 */ X(kTxCommGateway, "GATEWAY")                                                         \
    /* 107 */ X(kTxCommPort, "Port")                                                               \
    /* 108 */ X(kTxCommProtocol, "Protocol")                                                       \
    /* 109 */ X(kTxCommCollapseTip, "Collapse")                                                    \
    /* 110 */ X(kTxCommExpandTip, "Expand")                                                        \
    /* Messages of the communication settings checks */                                            \
    /* 111 */ X(kTxErrTimeOutData, "Error NMEA 2000!! TimeOut must be between 0 and 100000s")      \
    /* 112 */ X(kTxErrDeviceId, "Error NMEA 2000!! Device ID must be between 0 and 239")           \
    X(kTxErrFecaType1,                                                                             \
      "Error NMEA 2000!! Filter FECA TimeOut must be between 0 and 10000") /* 113 */               \
    X(kTxErrFecaOther,                                                                             \
      "Error NMEA 2000!! Filter FECA TimeOut must be between 0 and 1000") /* 114 */                \
    /* 115 */ X(kTxErrIp1, "Error Ethernet!! IP Address 1 must be between 0 and 255")              \
    /* 116 */ X(kTxErrIp2, "Error Ethernet!! IP Address 2 must be between 0 and 255")              \
    /* 117 */ X(kTxErrIp3, "Error Ethernet!! IP Address 3 must be between 0 and 255")              \
    /* 118 */ X(kTxErrIp4, "Error Ethernet!! IP Address 4 must be between 0 and 255")              \
    /* 119 */ X(kTxErrMask1, "Error Ethernet!! SUBNET Mask 1 must be between 0 and 255")           \
    /* 120 */ X(kTxErrMask2, "Error Ethernet!! SUBNET Mask 2 must be between 0 and 255")           \
    /* 121 */ X(kTxErrMask3, "Error Ethernet!! SUBNET Mask 3 must be between 0 and 255")           \
    /* 122 */ X(kTxErrMask4, "Error Ethernet!! SUBNET Mask 4 must be between 0 and 255")           \
    /* 123 */ X(kTxErrGateway1, "Error Ethernet!! GATEWAY IP 1 must be between 0 and 255")         \
    /* 124 */ X(kTxErrGateway2, "Error Ethernet!! GATEWAY IP 2 must be between 0 and 255")         \
    /* 125 */ X(kTxErrGateway3, "Error Ethernet!! GATEWAY IP 3 must be between 0 and 255")         \
    /* 126 */ X(kTxErrGateway4, "Error Ethernet!! GATEWAY IP 4 must be between 0 and 255")         \
    /* 127 */ X(kTxErrPort, "Error Ethernet!! PORT must be between 0 and 65535")                   \
    /* 128 */ X(kTxExitWithoutSaving, "Do you want to exit without saving changes?")               \
    /* Receive frame editor */                                                                     \
    /* 129 */ X(kTxRecvTitle, "Receive NMEA 2000 Frames")                                          \
    /* 130 */ X(kTxRecvDescription, "Receive NMEA 2000 Frames")                                    \
    /* 131 */ X(kTxRecvOk, "OK")                                                                   \
    /* 132 */ X(kTxRecvCancel, "Cancel")                                                           \
    /* 133 */ X(kTxRecvDeleteRow, "Delete Row")                                                    \
    /* 134 */ X(kTxRecvInsertRow, "Insert Row")                                                    \
    /* Titles of the receive grid's columns, in column order */                                    \
    /* 135 */ X(kTxColNumber, "N°")                                                                \
    /* 136 */ X(kTxColPgn, "PGN")                                                                  \
    /* 137 */ X(kTxColSourceAddress, "Source Address")                                             \
    /* 138 */ X(kTxColTransportProtocol, "Transport Protocol")                                     \
    /* 139 */ X(kTxColFastPacket, "Fast Packet")                                                   \
    /* 140 */ X(kTxColStartByte, "Start Byte")                                                     \
    /* 141 */ X(kTxColNumBytes, "Num Bytes")                                                       \
    /* 142 */ X(kTxColCancelData, "Cancel Data")                                                   \
    /* 143 */ X(kTxColOnRequest, "On Request")                                                     \
    /* 144 */ X(kTxColTime, "Time(ms)")                                                            \
    /* 145 */ X(kTxColMnemonic, "Mnemonic")                                                        \
    /* Messages of the receive table checks */                                                     \
    /* 146 */ X(kTxErrorInRow, "Error in row ")                                                    \
    /* 147 */ X(kTxErrPgn, "!! PGN must be between 0x00000 and 0x1FFFF")                           \
    /* 148 */ X(kTxErrSourceAddress, "!! Source Address must be between 0 and 255")                \
    /* 149 */ X(kTxErrTpStartByte, "!! Start Byte must be between 1 and 1785")                     \
    /* 150 */ X(kTxErrTpWindow, "!! Start Byte plus Number Bytes must be between 1 and 1786")      \
    /* 151 */ X(kTxErrFpStartByte, "!! Start Byte must be between 1 and 223")                      \
    /* 152 */ X(kTxErrFpWindow, "!! Start Byte plus Number Bytes must be between 1 and 224")       \
    /* 153 */ X(kTxErrBufferFull, "!! The Configuration use more of 2000 bytes")                   \
    /* 154 */ X(kTxErrOnRequestTime, "!! Time(ms) must be between 0 and 10000000")                 \
    X(kTxDeleteRowQuestion, "Are you sure to delete the Row number ") /* 155 */
