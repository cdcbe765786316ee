#pragma once
// The marks of the module contract (kit/ModuleContract.h) that the loader reads from a module
// library before it calls anything: the contract's version and the option code the library serves.
// No screen: the marks are plain exported constants.

namespace tamdesk::kit {

// Raised whenever the context record or the entry's calling convention changes.
inline constexpr int ModuleContractVersion = 1;
inline constexpr const char* ModuleContractVersionName = "TamdeskModuleContract";
inline constexpr const char* ModuleOptionCodeName = "TamdeskModuleOption";

} // namespace tamdesk::kit

// The two marks alone, for a library whose ShowDllForm is written by hand (the loader's own test
// fixtures, which misbehave on purpose).
#define TAMDESK_MODULE_MARKS(optionCode)                                                                \
    extern "C" __attribute__((visibility("default"))) const int TamdeskModuleContract =                \
        ::tamdesk::kit::ModuleContractVersion;                                                         \
    extern "C" __attribute__((visibility("default"))) const char TamdeskModuleOption[] = optionCode;
