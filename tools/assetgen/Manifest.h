#pragma once
// The asset manifest: every picture, sheet, font and sound the screens name (besides the
// animation catalogue's frames), with the size each picture is made at and the drawing
// that makes it. Read by the generator and by the asset-completeness test.
//
//   path WxH drawer args...          a picture (size "-" for fonts and sounds)
//   sheet path.plist                 a sprite sheet; the lines up to "end" are its frames
//   name.png WxH drawer args...
//   end
//
// A line expands like a shell brace: {1..4} counts, {a,b,c} lists (an empty entry is
// allowed), and $1, $2 … repeat the value the first, second … group took. Arguments in
// double quotes keep their spaces. "#" starts a comment.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace assetgen {

struct ManifestEntry {
    std::string path;   // relative to the asset root; a frame name inside a sheet
    int width = 0;      // 0 when the entry is no picture
    int height = 0;
    std::string drawer;
    std::vector<std::string> args;
    int line = 0;
};

struct ManifestSheet {
    std::string path;  // the .plist
    std::vector<ManifestEntry> frames;
    int line = 0;
};

struct Manifest {
    std::vector<ManifestEntry> files;
    std::vector<ManifestSheet> sheets;
    std::vector<std::string> errors;
};

namespace manifest_detail {

inline std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (char c : line) {
        if (quoted) {
            if (c == '"') quoted = false;
            else word += c;
        } else if (c == '"') {
            quoted = inWord = true;
        } else if (c == '#') {
            break;
        } else if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

// Alternatives of one brace group: "1..4" or "a,b,,c".
inline std::vector<std::string> groupValues(const std::string& body) {
    std::vector<std::string> values;
    size_t dots = body.find("..");
    if (dots != std::string::npos && body.find(',') == std::string::npos) {
        int from = std::atoi(body.substr(0, dots).c_str());
        int to = std::atoi(body.substr(dots + 2).c_str());
        for (int i = from; i <= to; ++i) values.push_back(std::to_string(i));
        return values;
    }
    std::string value;
    for (char c : body) {
        if (c == ',') {
            values.push_back(value);
            value.clear();
        } else {
            value += c;
        }
    }
    values.push_back(value);
    return values;
}

// Every expansion of a line: the chosen values of its brace groups, in group order.
inline void expandChoices(const std::vector<std::vector<std::string>>& groups, size_t at, std::vector<std::string>& chosen,
                          std::vector<std::vector<std::string>>& out) {
    if (at == groups.size()) {
        out.push_back(chosen);
        return;
    }
    for (const std::string& v : groups[at]) {
        chosen.push_back(v);
        expandChoices(groups, at + 1, chosen, out);
        chosen.pop_back();
    }
}

// Replaces the brace groups of a word, in order starting at group index `first`, and $n.
inline std::string substitute(const std::string& word, const std::vector<std::string>& chosen, size_t& group) {
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        if (c == '{') {
            size_t close = word.find('}', i);
            if (close == std::string::npos) return out + word.substr(i);
            out += group < chosen.size() ? chosen[group] : "";
            ++group;
            i = close;
        } else if (c == '$' && i + 1 < word.size() && word[i + 1] >= '1' && word[i + 1] <= '9') {
            size_t n = static_cast<size_t>(word[i + 1] - '1');
            out += n < chosen.size() ? chosen[n] : "";
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

inline std::vector<std::vector<std::string>> expandLine(const std::vector<std::string>& words) {
    std::vector<std::vector<std::string>> groups;
    for (const std::string& w : words) {
        size_t open = 0;
        while ((open = w.find('{', open)) != std::string::npos) {
            size_t close = w.find('}', open);
            if (close == std::string::npos) break;
            groups.push_back(groupValues(w.substr(open + 1, close - open - 1)));
            open = close + 1;
        }
    }
    std::vector<std::vector<std::string>> choices;
    std::vector<std::string> chosen;
    expandChoices(groups, 0, chosen, choices);
    std::vector<std::vector<std::string>> lines;
    for (const std::vector<std::string>& c : choices) {
        std::vector<std::string> line;
        size_t group = 0;
        for (const std::string& w : words) line.push_back(substitute(w, c, group));
        lines.push_back(line);
    }
    return lines;
}

inline bool parseSize(const std::string& text, int& w, int& h) {
    if (text == "-") {
        w = h = 0;
        return true;
    }
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    w = std::atoi(text.substr(0, x).c_str());
    h = std::atoi(text.substr(x + 1).c_str());
    return w > 0 && h > 0;
}

}  // namespace manifest_detail

inline Manifest parseManifest(std::istream& in) {
    using namespace manifest_detail;
    Manifest manifest;
    ManifestSheet* sheet = nullptr;
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        std::vector<std::string> words = splitWords(text);
        if (words.empty()) continue;
        if (words[0] == "sheet" && words.size() == 2) {
            manifest.sheets.push_back({words[1], {}, lineNo});
            sheet = &manifest.sheets.back();
            continue;
        }
        if (words[0] == "end" && words.size() == 1) {
            if (!sheet) manifest.errors.push_back("line " + std::to_string(lineNo) + ": end without sheet");
            sheet = nullptr;
            continue;
        }
        for (const std::vector<std::string>& line : expandLine(words)) {
            ManifestEntry entry;
            entry.line = lineNo;
            if (line.size() < 3 || !parseSize(line[1], entry.width, entry.height)) {
                manifest.errors.push_back("line " + std::to_string(lineNo) + ": expected 'path WxH drawer args'");
                break;
            }
            entry.path = line[0];
            entry.drawer = line[2];
            entry.args.assign(line.begin() + 3, line.end());
            (sheet ? sheet->frames : manifest.files).push_back(entry);
        }
    }
    if (sheet) manifest.errors.push_back("sheet " + sheet->path + " has no end");
    return manifest;
}

inline Manifest loadManifest(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Manifest m;
        m.errors.push_back("cannot read " + path);
        return m;
    }
    return parseManifest(in);
}

// The picture beside a sheet's list: "a/b.plist" -> "a/b.png".
inline std::string sheetTexturePath(const std::string& plistPath) {
    size_t dot = plistPath.rfind('.');
    return (dot == std::string::npos ? plistPath : plistPath.substr(0, dot)) + ".png";
}

}  // namespace assetgen
