#pragma once
// TLinkSection: the module context that the launcher (and QuickLink) hands to every module library
// by value. Seventeen fields in their fixed order; the reserved ones stay so that every side reads
// the same record. Each side owns its own copy: a module never writes back into its caller's copy.
#include <cstdint>
#include <string>

namespace tamdesk::kit {

struct TLinkSection {
    std::string Link_reserved0;
    std::string Link_user;         // user name of the logged-in user
    std::string Link_reserved8;    // user code, put there by the launcher for QuickLink's rights
    std::string Link_company;      // company number as decimal text; empty means company 1
    std::string Link_company_name;
    std::int32_t Link_language = 10; // 10 Canadian English, 21062 Canadian French
    std::string Link_printer;        // index in the system's printer list, as decimal text
    std::string Link_reserved28;
    std::string Link_customer;
    std::string Link_program_dir;  // program folder (help files)
    std::string Link_data_dir;     // data root; a company's folder is the data root + Link_company
    std::string Link_reserved44;
    std::string Link_reserved48;
    std::string Link_reserved52;
    std::int32_t Link_session = 0; // session number: suffix of per-session work tables
    std::int32_t Link_detail = 0;  // the user's detail level, passed on to lookup dialogs
    std::string Link_parameter;    // selector of the option being started; cleared after every call

    friend bool operator==(const TLinkSection&, const TLinkSection&) = default;
};

} // namespace tamdesk::kit
