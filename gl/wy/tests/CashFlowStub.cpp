// Stands in for the outside cash-flow program in tests: appends one line, its working folder, to
// "started.txt" in that folder, and ends.
#include <filesystem>
#include <fstream>

int main()
{
    const auto folder = std::filesystem::current_path();
    std::ofstream(folder / "started.txt", std::ios::app) << folder.string() << '\n';
    return 0;
}
