/*
 * Creates a starter game folder from fixed text templates plus a few generated values. RunNew
 * refuses a target that already has content, works out the game's name from the path, and then
 * passes each file to Write, which makes the folders needed and throws on failure. The templates
 * refer to each other by path and by the global GAME_NAME, so a change to one may need a matching
 * change in another.
 */
#include "tools/NewCommand.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/crypto/SecureRandom.h"
#include "platform/engine/text/Format.h"
#include "tools/Cli.h"

namespace corvane::tools {

namespace fs = std::filesystem;

namespace {

// The name as a Lua string literal.
std::string LuaString(const std::string& text) {
    // A quote or backslash gets a backslash in front, and a line break becomes an escape, since a
    // raw one is not allowed in a quoted Lua string: my"game is written as "my\"game".
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

void Write(const fs::path& file, const std::string& text, fs::perms perms = fs::perms::none) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // The file exists but is still empty here, so its text is not on disk under wider default
    // permissions. perms::none means the defaults are left alone.
    if (perms != fs::perms::none) fs::permissions(file, perms);  // before the secrets go in
    out << text;
    // Closing flushes the buffer, so the check has to come after it to notice a full disk.
    out.close();
    if (!out) throw std::runtime_error(file.string() + ": cannot be written");
}

// These paths must match the files RunNew writes: the build configuration, the Lua folder, and
// Assets/Game/Text, which holds the asset that Game.lua loads.
const char* kPackJson = R"({
  "buildConfig": "Assets/AppRes/_BuildConfig/_NewsBuildConfig.txt",
  "lua": "Lua",
  "bundles": [
    { "name": "common", "assets": ["Assets/AppRes", "Assets/Game/Text"] }
  ]
}
)";

const char* kMainLua = R"(-- The first script the host runs; then it calls Main().
function Main()
    print(GAME_NAME .. ": Main")
end
)";

const char* kGameLua = R"(-- The module the host talks to once the scripts have started: OnInitOK first, then the
-- application's life-cycle events.
Game = Game or {}

local function say(text) print(GAME_NAME .. ": " .. text) end

function Game.OnInitOK()
    say("OnInitOK")
    local rm = AppMainManager.Instance.m_ResMgr
    rm.LoadResourceAsyncCallBack = function(code, id, result)
        if code == 2 and id == 1 and result then say("text \"" .. result.text .. "\"") end
    end
    rm:LoadAsset(1, "Assets/Game/Text/Hello.txt", TextAsset)
end

function Game.OnApplicationFocusOut() say("OnApplicationFocusOut") end
function Game.OnApplicationFocusIn() say("OnApplicationFocusIn") end
function Game.OnApplicationFocus() say("OnApplicationFocus") end
function Game.OnApplicationQuit() say("OnApplicationQuit") end

return Game
)";

const char* kReadme = R"(# {0}

```sh
corvane run --source {0}                 # run it as it stands (--watch: again on every change)
corvane check {0}                        # validate pack.json, compile every script
corvane pack {0} -o out --settings {0}/settings.json
corvane run --package out/game.apk --settings {0}/settings.json --consent accept
```

`settings.json` holds this game's script archive password and cipher keys, generated for it:
keep it out of version control (`.gitignore` does) and out of what you publish.
)";

}  // namespace

void AddNewCommand(CLI::App& app, NewOptions& o) {
    auto* cmd = app.add_subcommand("new", "Write a working content source to start a game from");
    cmd->add_option("name", o.name, "the new folder (its last part names the game)")->required();
}

int RunNew(const NewOptions& o) {
    const fs::path root = o.name;
    std::error_code ec;
    // A missing path or an existing empty folder is accepted; a file, or a folder with anything in
    // it, is refused, so no user file is overwritten.
    if (fs::exists(root, ec) && !(fs::is_directory(root, ec) && fs::is_empty(root, ec))) {
        std::cerr << "corvane new: \"" << o.name << "\" already exists; choose another name or remove it\n";
        return kFailure;
    }
    std::string game = fs::absolute(root).lexically_normal().filename().string();
    // A path ending in a slash or a dot has an empty last part: "games/first/" keeps its slash
    // when normalized, so the name comes from the parent path, which gives "first".
    if (game.empty()) game = fs::absolute(root).lexically_normal().parent_path().filename().string();
    try {
        namespace crypto = engine::crypto;
        Write(root / "pack.json", kPackJson);
        Write(root / "Assets/AppRes/_BuildConfig/_NewsBuildConfig.txt", R"({ "appVer": "1.0.0", "resVer": "1" })"
                                                                        "\n");
        Write(root / "Assets/Game/Text/Hello.txt", "Hello from " + game + ".");
        Write(root / "Lua/Main.lua", "GAME_NAME = " + LuaString(game) + "\n\n" + kMainLua);
        Write(root / "Lua/Logic/Game.lua", kGameLua);
        // Hex digits need no escaping inside the JSON text. The values are drawn anew on each run,
        // so each game gets its own.
        Write(root / "settings.json",
              "{\n  \"secrets\": { \"scriptArchivePassword\": \"" + crypto::SecureRandom::Hex(24) +
                  "\" },\n  \"ciphers\": { \"serverKey\": \"" + crypto::SecureRandom::Hex(24) + "\", \"hexKey\": \"" +
                  crypto::SecureRandom::Hex(16) + "\" }\n}\n",
              fs::perms::owner_read | fs::perms::owner_write);
        Write(root / ".gitignore", "settings.json\n.corvane/\n");
        // Format replaces {0} with the path as typed, so the README's commands work from the
        // current folder. The pack and game templates hold literal braces and are written without
        // it.
        Write(root / "README.md", engine::text::Format(kReadme, o.name));
    } catch (const std::exception& e) {
        std::cerr << "corvane new: " << e.what() << "\n";
        return kFailure;
    }
    std::cout << "wrote the content source " << o.name << " (game \"" << game
              << "\"); run it with: corvane run --source " << o.name << std::endl;
    return 0;
}

}  // namespace corvane::tools
