/*
 * Stamps the commit before RunLaneloop, which may print it, and returns its exit code.
 */
#include <string>
#include <vector>

#include "app/BuildCommit.h"
#include "app/Startup.h"
#include "app/Version.h"

int main(int argc, char** argv) {
    app::SetBuildCommit(app::build::Commit);
    std::vector<std::string> args(argv + 1, argv + argc);
    return app::RunLaneloop(args);
}
