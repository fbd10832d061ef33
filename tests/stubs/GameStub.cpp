// Stands in for the game's executable in the editor's tests: writes its
// command line, one argument a line, to the file named by HV_GAME_STUB_RECORD
// and then stays running like a game window until it is killed (or a minute
// has passed, so a test that fails midway leaves nothing behind for long).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    const char* record = std::getenv("HV_GAME_STUB_RECORD");
    if (record && *record)
    {
        // Written aside and renamed, so a reader never sees half of it.
        const std::string partial = std::string(record) + ".partial";
        if (std::FILE* out = std::fopen(partial.c_str(), "w"))
        {
            for (int i = 0; i < argc; ++i)
                std::fprintf(out, "%s\n", argv[i]);
            std::fclose(out);
            std::rename(partial.c_str(), record);
        }
    }
    std::this_thread::sleep_for(std::chrono::seconds(60));
    return 0;
}
