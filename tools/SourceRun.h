#pragma once
// `corvane run --source DIR [--watch]`: runs a content source folder (the folder `corvane
// pack` reads) as it stands, without packing. Scripts come from its scripts folder, searched
// before everything else; assets and scenes straight from its files through the loader
// without bundles, which serves the files its bundles list. The defaults are those of a
// developer at their desk: platform windows-editor (the settings file's platform does not
// apply), data directory DIR/.corvane/data, settings DIR/settings.json when it is there, and
// the privacy consent accepted.
//
// --watch runs the host as a child process and starts it again whenever a file under DIR
// changes (the data directory, hidden files and "~" backups aside); Ctrl-C ends both.
#include <string>

namespace CLI {
class App;
}
namespace engine {
class Engine;
}

namespace corvane::tools {

struct RunOptions;

void AddSourceOptions(CLI::App& run, RunOptions& options);
// Checks the source and fills in the source-mode defaults; 0, or the exit code (2) after the
// error was printed.
int ApplySourceDefaults(RunOptions& options);
// Installs the source's assets and scripts and adds its first scene (its "firstScene", or
// the bootstrap scene). Throws std::runtime_error naming the file that cannot be read.
void StartSourceRun(const RunOptions& options, engine::Engine& engine);
// Undoes StartSourceRun's installations.
void EndSourceRun();
// The --watch loop; its exit code.
int WatchSource(const RunOptions& options);

}  // namespace corvane::tools
