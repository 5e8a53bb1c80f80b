/*
 * Assembles the one-line version text from build constants and a commit string kept here.
 */
#include "app/Version.h"

#include "app/BuildInfo.h"

namespace app {
namespace {

// Created on first use, so static initialisation order does not matter.
std::string& Commit() {
    static std::string commit;
    return commit;
}

}  // namespace

void SetBuildCommit(std::string commit) { Commit() = std::move(commit); }

std::string VersionText() {
    std::string text = std::string(build::Name) + " " + build::Version + " (" + build::Type;
    if (!Commit().empty()) text += ", commit " + Commit();
    return text + ")\n";
}

}  // namespace app
