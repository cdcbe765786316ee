#pragma once
// Test data roots made the way an installation makes them: by the installer tool of the program folder.
#include <QByteArray>
#include <QStringList>

#include <filesystem>
#include <string>

namespace tamdesk::test {

// Runs `tamdesk-dataroot create <root> <arguments>` with `input` on its standard input (a first
// user's password). A tool that does not start, does not finish or fails is a fatal test failure.
// In a folder whose parent is empty or absent, the root (and the companies' folders the tool makes
// beside it) is a private copy of what the tool made once for the same name, arguments and input
// with the same build of the program folder.
void createDataRoot(const std::filesystem::path& root, const QStringList& arguments, const QByteArray& input = {});

// Runs the tool itself, as createDataRoot does when it makes no copy.
void runDataRootTool(const std::filesystem::path& root, const QStringList& arguments, const QByteArray& input = {});

// A name for what the tool makes for a root named as `root`, these arguments and input, with this
// build of the program folder: equal names, equal data roots.
std::string dataRootKey(const std::filesystem::path& root, const QStringList& arguments, const QByteArray& input);

} // namespace tamdesk::test
