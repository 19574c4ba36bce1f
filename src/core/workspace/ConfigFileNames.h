#pragma once
// The files of a configuration folder: the two XML files the editors write, and the device
// images in its bin folder.

namespace cf {

inline constexpr char kParGenFile[] = "ParGen.xml";
inline constexpr char kRCobDefFile[] = "RCobDef.xml";
inline constexpr char kBinFolder[] = "bin";
inline constexpr char kBankFile[] = "bank.bin";
inline constexpr char kBank2File[] = "bank2.bin";
// The tool's own file of which device each receive row was learned from (core/devices).
inline constexpr char kDevicesFile[] = "Devices.xml";

// The configuration's own files, beside bin: what Duplicate copies and every history entry keeps
// with its pair (as read for the build). A new file of the configuration is added here.
inline constexpr const char* kConfigurationFiles[] = {kParGenFile, kRCobDefFile, kDevicesFile};

} // namespace cf
