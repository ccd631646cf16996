// Runs JUCE's LV2 manifest generator with HOME pointed at a folder inside the build tree, then
// mends what the generator writes wrongly about the parameters (see TurtleMending.h).
// The generator constructs the processor and the editor once; the preset store they create
// must land there, never in the home folder of whoever builds.
#include "TurtleMending.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
int runGenerator (char** argv)
{
    const auto child = fork();
    if (child < 0)
    {
        std::perror ("fork");
        return 1;
    }
    if (child == 0)
    {
        execv (KAVRO_LV2_TURTLE_DUMP, argv);
        std::perror ("execv");
        _exit (127);
    }

    int status = 0;
    if (waitpid (child, &status, 0) < 0)
    {
        std::perror ("waitpid");
        return 1;
    }
    return WIFEXITED (status) ? WEXITSTATUS (status) : 1;
}

bool mendFile (const std::string& path)
{
    std::ifstream in (path);
    if (! in)
        return true; // the generator writes no such file for this plug-in
    std::stringstream text;
    text << in.rdbuf();
    in.close();

    std::ofstream out (path, std::ios::trunc);
    out << kavro::lv2::mendTurtle (text.str());
    return static_cast<bool> (out);
}
} // namespace

int main (int argc, char** argv)
{
    const std::string home = KAVRO_LV2_HELPER_HOME;
    if (mkdir (home.c_str(), 0700) != 0 && errno != EEXIST)
    {
        std::perror ("mkdir");
        return 1;
    }

    setenv ("HOME", home.c_str(), 1);
    if (const auto result = runGenerator (argv); result != 0)
        return result;

    // The generator writes its files next to the plug-in binary, its one argument.
    if (argc < 2)
        return 1;
    const std::string binary = argv[1];
    const auto bundle = binary.substr (0, binary.find_last_of ('/') + 1);
    for (const auto* name : { "manifest.ttl", "dsp.ttl", "ui.ttl" })
        if (! mendFile (bundle + name))
        {
            std::fprintf (stderr, "cannot write %s%s\n", bundle.c_str(), name);
            return 1;
        }
    return 0;
}
