#pragma once
// The module contract: every module library enters through TAMDESK_MODULE, which exports
// ShowDllForm (the context by value, no exception out) beside two marks the loader reads before it
// calls anything: the contract's version, so that a library built against another contract is
// refused instead of called, and the option code the library serves. The module's body makes its
// data modules and forms; whether and at which step the application exception handler is
// installed is the module's own choice, stated where it enters:
//
//     TAMDESK_MODULE("hx43", kit::HandlerStep::AfterForms)
//     {
//         auto& dm = module.createDataModule<Thx43_dm>(module.owner());
//         module.createMainForm<Thx43_frm>(module, dm);
//     }
#include "kit/ModuleInstance.h"
#include "kit/core/ModuleMarks.h"

// The marks, ShowDllForm through the kit's entry frame, and the head of the module's body, which
// receives `::tamdesk::kit::ModuleInstance& module`.
#define TAMDESK_MODULE(optionCode, handlerStep) TAMDESK_MODULE_ENTRY(optionCode, ShowDllForm, handlerStep)

// The same with an entry point of another name, for a library that the suite starts by that name
// (ModuleLoader::runEntry) rather than as a menu option:
//
//     TAMDESK_MODULE_ENTRY("dwmusk", DwMuskitory, kit::HandlerStep::None) { ... }
#define TAMDESK_MODULE_ENTRY(optionCode, entryName, handlerStep)                                       \
    TAMDESK_MODULE_MARKS(optionCode)                                                                   \
    static void tamdeskModuleBody(::tamdesk::kit::ModuleInstance& module);                             \
    extern "C" __attribute__((visibility("default"))) int entryName(::tamdesk::kit::TLinkSection link)  \
    {                                                                                                  \
        using namespace ::tamdesk;                                                                     \
        return kit::RunModule(link, handlerStep, &tamdeskModuleBody);                                  \
    }                                                                                                  \
    static void tamdeskModuleBody(::tamdesk::kit::ModuleInstance& module)
