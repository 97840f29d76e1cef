// Runs a fuzz target over every file of the folders (or the files) named on the command line,
// in name order, so the committed seed sets and the inputs that once crashed are replayed in
// every build. A fault ends the run through the sanitizers or a crash; an empty seed set fails.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

int main (int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;

    for (int i = 1; i < argc; ++i)
    {
        const fs::path given (argv[i]);

        if (fs::is_directory (given))
        {
            for (const auto& entry : fs::recursive_directory_iterator (given))
                if (entry.is_regular_file())
                    inputs.push_back (entry.path());
        }
        else if (fs::is_regular_file (given))
        {
            inputs.push_back (given);
        }
        else
        {
            std::cerr << "no such seed file or folder: " << given << std::endl;
            return 1;
        }
    }

    std::sort (inputs.begin(), inputs.end());

    if (inputs.empty())
    {
        std::cerr << "no inputs to replay" << std::endl;
        return 1;
    }

    for (const auto& path : inputs)
    {
        std::ifstream in (path, std::ios::binary);
        const std::vector<char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
        std::cout << "replaying " << path.filename().string() << " (" << bytes.size() << " bytes)" << std::endl;
        LLVMFuzzerTestOneInput (reinterpret_cast<const uint8_t*> (bytes.data()), bytes.size());
    }

    std::cout << "replay: " << inputs.size() << " passed, 0 failed" << std::endl;
    return 0;
}
