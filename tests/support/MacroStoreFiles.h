// A macro store on disk as the macro editor keeps it, for tests and
// benchmarks that need macros: "macro.config" names each macro with its
// "Guid", and each macro's events are in "<Guid>.mac" beside it.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

struct MacroFile {
    std::string name;
    int events = 0;
};

// Macro i gets the Guid "macro" + i; its events press and release the A key
// in turn, 10 ms apart.
inline void WriteMacroStore(const std::filesystem::path& folder,
                            const std::vector<MacroFile>& macros) {
    std::filesystem::create_directories(folder);
    std::ofstream store(folder / "macro.config");
    store << R"({"MacroInfo": [)";
    for (std::size_t m = 0; m < macros.size(); ++m) {
        const std::string guid = "macro" + std::to_string(m);
        store << (m > 0 ? "," : "") << R"({"MacroName": ")" << macros[m].name << R"(", "Guid": ")"
              << guid << R"("})";
        std::ofstream macro(folder / (guid + ".mac"));
        macro << R"({"Events": [)";
        for (int e = 0; e < macros[m].events; ++e) {
            macro << (e > 0 ? "," : "") << R"({"Action": ")" << (e % 2 == 0 ? "down" : "up")
                  << R"(", "Type": 10, "Button": 4, "Delay": "10"})";
        }
        macro << "]}";
    }
    store << "]}";
}

}  // namespace testing_support
