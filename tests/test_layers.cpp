// SPDX-License-Identifier: GPL-3.0-or-later
// The layers of src/: each folder includes only itself and the folders its library declares in
// src/CMakeLists.txt (written to layers.txt in the build folder), and only platform includes SDL.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testdirs.h"

namespace
{

// Folder (the layer) of each file below dir, by the file's name: a header's name is unique in src/.
void ListFiles(const std::string& dir, const std::string& layer,
               std::map<std::string, std::string>* pLayerOf, std::vector<std::string>* pFiles)
{
    // A failed ASSERT returns from this call alone, so a folder that can't be opened is reported
    // while the scan of its parent goes on.
    DIR* pDir = opendir(dir.c_str());
    ASSERT_NE(pDir, nullptr) << dir;
    while (dirent* pEntry = readdir(pDir))
    {
        std::string name = pEntry->d_name;
        // Skips "." and ".." as well as hidden files; following "." or ".." would make the
        // recursion go round the same folders.
        if (name[0] == '.')
            continue;
        std::string path = dir + "/" + name;
        struct stat st;
        if (stat(path.c_str(), &st) != 0)
            continue;
        // The first folder below src/ names the layer and deeper folders inherit it. Files
        // directly in the starting folder have an empty layer and are left out.
        if (S_ISDIR(st.st_mode))
            ListFiles(path, layer.empty() ? name : layer, pLayerOf, pFiles);
        else if (!layer.empty() && (name.size() > 2 && (name.substr(name.size() - 2) == ".h" ||
                                                        name.substr(name.size() - 4) == ".cpp")))
        {
            // Includes are looked up by bare file name, so a second file of the same name would
            // replace the first one's layer in the map.
            EXPECT_EQ(pLayerOf->count(name), 0u) << name << " is in two folders";
            (*pLayerOf)[name] = layer;
            pFiles->push_back(path);
        }
    }
    closedir(pDir);
}

// A line "a: b c" becomes uses["a"] = {"b", "c"}. A file that can't be opened gives an empty map,
// not an error, so the caller has to check the size.
std::map<std::string, std::set<std::string>> ReadLayers()
{
    std::map<std::string, std::set<std::string>> uses;
    std::ifstream file(BuildDir() + "/layers.txt");
    std::string line;
    while (std::getline(file, line))
    {
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        // Made before the words are read, so a layer that uses nothing still counts as declared.
        std::set<std::string>& mine = uses[line.substr(0, colon)];
        std::istringstream words(line.substr(colon + 1));
        std::string word;
        while (words >> word)
            mine.insert(word);
    }
    return uses;
}

} // namespace

TEST(Layers, TheDeclaredLayersRunOneWay)
{
    std::map<std::string, std::set<std::string>> uses = ReadLayers();
    ASSERT_GE(uses.size(), 2u) << "layers.txt is missing from the build folder";
    // A walk that meets a layer still on its path has found a circle.
    std::map<std::string, int> state; // 1 on the path, 2 done
    std::function<void(const std::string&, const std::string&)> walk =
        [&](const std::string& layer, const std::string& path)
    {
        // Two layers may share a third; it is walked once and that is no circle.
        if (state[layer] == 2)
            return;
        // If a uses b and b uses a, the walk marks both 1, comes back to a and fails here. The
        // ASSERT leaves only this step of the walk.
        ASSERT_NE(state[layer], 1) << "the layers run in a circle: " << path << " -> " << layer;
        state[layer] = 1;
        // The [] adds an empty entry for an undeclared name. The loop over uses below can bear
        // that, as inserting into a std::map keeps its iterators valid.
        for (const std::string& used : uses[layer])
        {
            EXPECT_EQ(uses.count(used), 1u) << layer << " uses " << used << ", no such layer";
            walk(used, path + " -> " + layer);
        }
        state[layer] = 2;
    };
    for (const auto& layer : uses)
        walk(layer.first, "");
}

TEST(Layers, EveryIncludeIsOfItsOwnLayerOrOneItUses)
{
    std::map<std::string, std::set<std::string>> uses = ReadLayers();
    std::map<std::string, std::string> layerOf;
    std::vector<std::string> files;
    ListFiles(SourceDir() + "/src", "", &layerOf, &files);
    ASSERT_FALSE(files.empty());
    for (const std::string& path : files)
    {
        std::string name = path.substr(path.rfind('/') + 1);
        const std::string& layer = layerOf[name];
        EXPECT_EQ(uses.count(layer), 1u) << path << ": its folder is no declared layer";
        std::ifstream file(path);
        std::string line;
        for (int nLine = 1; std::getline(file, line); nLine++)
        {
            // Cuts off the source folder and its slash, leaving a place such as src/a/b.cpp:12.
            std::string where = path.substr(SourceDir().size() + 1) + ":" + std::to_string(nLine);
            size_t at = line.find("#include");
            if (at == std::string::npos || line.find_first_not_of(" \t") != at)
                continue;
            size_t open = line.find_first_of("\"<", at);
            if (open == std::string::npos)
                continue;
            // For #include "a/b.h" the quotes are at 9 and 15, so 15 - 9 - 1 = 5 characters are
            // taken: a/b.h.
            std::string target =
                line.substr(open + 1, line.find_first_of("\">", open + 1) - open - 1);
            if (line[open] == '<')
            {
                // rfind with position 0 can match only at the start, so this tests for the prefix
                // SDL.
                EXPECT_TRUE(layer == "platform" || target.rfind("SDL", 0) != 0)
                    << where << ": only platform includes SDL (" << target << ")";
                continue;
            }
            // Without a slash rfind gives npos, and npos + 1 is 0, so the entire name is kept.
            std::string header = target.substr(target.rfind('/') + 1);
            auto found = layerOf.find(header);
            if (found == layerOf.end())
            {
                ADD_FAILURE() << where << ": includes " << target << ", which is not in src/";
                continue;
            }
            const std::string& other = found->second;
            // Only the layer's own list counts: using a layer does not give access to the layers
            // that one uses.
            EXPECT_TRUE(other == layer || uses[layer].count(other))
                << where << ": " << layer << " includes " << header << " of " << other
                << ", which it does not use";
        }
    }
}
