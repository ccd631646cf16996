// Runs JUCE's LV2 manifest generator with HOME pointed at a folder inside the build tree.
// The generator constructs the processor and the editor once; the preset store they create
// must land there, never in the home folder of whoever builds.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

int main (int argc, char** argv)
{
    const std::string home = KAVRO_LV2_HELPER_HOME;
    if (mkdir (home.c_str(), 0700) != 0 && errno != EEXIST)
    {
        std::perror ("mkdir");
        return 1;
    }

    setenv ("HOME", home.c_str(), 1);
    (void) argc;
    execv (KAVRO_LV2_TURTLE_DUMP, argv);
    std::perror ("execv");
    return 127;
}
