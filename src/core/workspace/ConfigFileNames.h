#pragma once
// The files of a configuration folder: the two XML files the editors write, and the device
// images in its bin folder.

namespace cf {

inline constexpr char kParGenFile[] = "ParGen.xml";
inline constexpr char kRCobDefFile[] = "RCobDef.xml";
inline constexpr char kBinFolder[] = "bin";
inline constexpr char kBankFile[] = "bank.bin";
inline constexpr char kBank2File[] = "bank2.bin";

} // namespace cf
