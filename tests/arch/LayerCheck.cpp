#include "arch/LayerCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace arch {

namespace {

std::string Trim(const std::string& s)
{
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    const auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// The names written `like/this/` in a piece of text, without their closing slash.
std::vector<std::string> RoomNames(const std::string& text)
{
    std::vector<std::string> names;
    static const std::regex room("`([a-z][a-z0-9_/]*)/`");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), room); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

// The room a path below src/ belongs to: the longest room name that is the path's folder or one
// of its parents. Empty when none.
std::string RoomOf(const std::string& path, const std::map<std::string, int>& levels)
{
    std::string best;
    for (const auto& [room, level] : levels) {
        if (path.size() > room.size() && path.compare(0, room.size(), room) == 0 && path[room.size()] == '/' &&
            room.size() > best.size())
            best = room;
    }
    return best;
}

struct tagEdge {
    std::string file;
    int line = 0;
    std::string header;
};

}  // namespace

std::string tagFinding::ToString() const
{
    return file + ":" + std::to_string(line) + ": " + text;
}

tagLayers ReadLayers(const std::string& documentPath)
{
    tagLayers layers;
    std::ifstream in(documentPath);
    std::string line;
    enum { kNone, kLayers, kKept } section = kNone;
    static const std::regex numbered(R"(^\s*[0-9]+\.\s+(.*)$)");
    static const std::regex kept(R"(^\s*[-*]\s+`([^`]+)`\s*:(.*)$)");
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) {
            const std::string title = Trim(line.substr(3));
            section = title == "Layers" ? kLayers : title == "Headers kept to some rooms" ? kKept : kNone;
            continue;
        }
        std::smatch m;
        if (section == kLayers && std::regex_match(line, m, numbered)) {
            // The rooms of a level are named before the dash that starts their description.
            std::string head = m[1];
            const auto dash = head.find(" — ");
            if (dash != std::string::npos)
                head = head.substr(0, dash);
            const std::vector<std::string> rooms = RoomNames(head);
            if (!rooms.empty())
                layers.levels.push_back(rooms);
        } else if (section == kKept && std::regex_match(line, m, kept)) {
            layers.keptHeaders.push_back({m[1], RoomNames(m[2])});
        }
    }
    return layers;
}

std::vector<tagFinding> CheckLayers(const std::string& root, const tagLayers& layers)
{
    std::vector<tagFinding> findings;
    std::map<std::string, int> levelOf;
    for (size_t i = 0; i < layers.levels.size(); ++i)
        for (const std::string& room : layers.levels[i])
            levelOf[room] = static_cast<int>(i);

    const fs::path src = fs::path(root) / "src";
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());

    // Between rooms: who includes whom, with the first include that does it.
    std::map<std::string, std::map<std::string, tagEdge>> edges;
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const fs::path& file : files) {
        const std::string relative = fs::relative(file, src).generic_string();
        const std::string shown = "src/" + relative;
        const std::string room = RoomOf(relative, levelOf);
        if (room.empty()) {
            findings.push_back({shown, 1, "the file is in no room of the layers"});
            continue;
        }
        std::ifstream in(file);
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            ++number;
            std::smatch m;
            if (!std::regex_search(text, m, include))
                continue;
            const std::string header = m[1];
            // A name without a folder is a neighbour or a generated file of the same room.
            if (header.find('/') == std::string::npos)
                continue;
            const std::string target = RoomOf(header, levelOf);
            if (target.empty())
                continue;
            for (const auto& keptHeader : layers.keptHeaders) {
                if (keptHeader.header == header &&
                    std::find(keptHeader.rooms.begin(), keptHeader.rooms.end(), room) == keptHeader.rooms.end())
                    findings.push_back({shown, number, room + "/ includes " + header + ", kept to other rooms"});
            }
            if (target == room)
                continue;
            if (levelOf[target] > levelOf[room])
                findings.push_back({shown, number,
                                    room + "/ includes " + header + ", of " + target + "/, a room above it"});
            else
                edges[room].emplace(target, tagEdge{shown, number, header});
        }
    }

    // Circles: an include from room a to room b where b reaches a again. Only includes that keep
    // the order are followed (one upward is named already), so a circle lies within one level. It
    // is named once, by its rooms, with the include of every step on the shortest way back.
    std::set<std::set<std::string>> named;
    for (const auto& [from, targets] : edges) {
        for (const auto& [to, edge] : targets) {
            std::map<std::string, std::string> cameFrom{{to, std::string()}};
            std::vector<std::string> queue{to};
            for (size_t i = 0; i < queue.size() && !cameFrom.count(from); ++i) {
                const auto it = edges.find(queue[i]);
                if (it == edges.end())
                    continue;
                for (const auto& [next, unused] : it->second) {
                    if (cameFrom.emplace(next, queue[i]).second)
                        queue.push_back(next);
                }
            }
            if (!cameFrom.count(from))
                continue;
            std::vector<std::string> back;  // from ... to, walked backwards from `from`
            for (std::string room = from; !room.empty(); room = cameFrom[room])
                back.push_back(room);
            std::vector<std::string> circle{from};
            circle.insert(circle.end(), back.rbegin(), back.rend() - 1);  // to ... (before from)
            if (!named.insert(std::set<std::string>(circle.begin(), circle.end())).second)
                continue;
            std::string text = "circle between rooms:";
            for (size_t i = 0; i < circle.size(); ++i) {
                const std::string& a = circle[i];
                const std::string& b = circle[(i + 1) % circle.size()];
                const tagEdge& step = edges.at(a).at(b);
                text += " " + a + "/ -> " + b + "/ (" + step.file + ":" + std::to_string(step.line) + ")";
            }
            findings.push_back({edge.file, edge.line, text});
        }
    }
    return findings;
}

}  // namespace arch
