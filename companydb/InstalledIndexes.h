#pragma once
// Hands the catalogue built into the program to the data engine, so that each company's tables
// (and the data root's) get the catalogue's indexes at their first opening in this session.
namespace tamdesk::companydb {

void useInstalledIndexes();

} // namespace tamdesk::companydb
