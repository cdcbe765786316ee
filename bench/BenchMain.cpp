// The benchmarks' entry point: the process's memory policy as the programs set it, then the
// benchmarks chosen on the command line.
#include "core/MemoryPolicy.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    tamdesk::core::keepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
