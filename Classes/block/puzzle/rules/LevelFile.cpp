/*
 * Loads level XML into plain LevelFile data and builds the relative paths of level files.
 * readLevelFile fetches the bytes and hands them to parseLevelFile, which walks two levels below
 * the root: elements, then their rows. Failures come back as an error text with no file set. Tag
 * names are not checked.
 */
#include "Classes/block/puzzle/rules/LevelFile.h"

#include <tinyxml2.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace rules {

const LevelElement* LevelFile::find(int level) const {
    const LevelElement* found = nullptr;
    for (const LevelElement& e : elements) {
        // Without the levelText test, an element lacking the attribute would match level 0. The
        // loop runs on after a match so that a later duplicate replaces it; the pointer refers
        // into elements and lasts only while that vector is unchanged.
        if (e.levelText && e.level() == level) found = &e;
    }
    return found;
}

LevelFileResult parseLevelFile(std::string_view text, const std::string& name) {
    LevelFileResult result;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        const char* detail = doc.ErrorStr();
        result.error =
            name + ": not a well-formed XML document (" + (detail ? detail : "unknown error") + ")";
        return result;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    // A document holding only a comment or declaration parses successfully yet has no root.
    if (!root) {
        result.error = name + ": the document has no root element";
        return result;
    }
    LevelFile file;
    file.name = name;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        LevelElement element;
        element.line = e->GetLineNum();
        if (const char* v = e->Attribute("level")) element.levelText = v;
        if (const char* v = e->Attribute("color")) element.colorText = v;
        for (const tinyxml2::XMLElement* row = e->FirstChildElement(); row; row = row->NextSiblingElement()) {
            const char* t = row->GetText();
            // GetText gives null for a row without text. The row is kept as an empty string, so
            // the rows after it keep their index.
            element.rows.emplace_back(t ? t : "");
        }
        file.elements.push_back(std::move(element));
    }
    result.file = std::move(file);
    return result;
}

LevelFileResult readLevelFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LevelFileResult result;
        result.error = path + ": cannot open the file";
        return result;
    }
    std::ostringstream buffer;
    // An empty file leaves the buffer empty, and the parser then reports it as an error.
    buffer << in.rdbuf();
    return parseLevelFile(buffer.str(), path);
}

const char* modeFolderName(int difficulty) {
    static const char* const kNames[] = {"Easy", "Normal", "Hard", "VeryHard"};
    // An unknown difficulty gives an empty folder name, so the path for scene 3 becomes
    // "xml//level3.xml".
    return (difficulty >= 0 && difficulty < 4) ? kNames[difficulty] : "";
}

std::string boardFilePath(int difficulty, int sceneNumber) {
    // The longest folder name with the widest int still fits in 64 characters, in trayFilePath as
    // well.
    char buf[64];
    std::snprintf(buf, sizeof buf, "xml/%s/level%d.xml", modeFolderName(difficulty), sceneNumber);
    return buf;
}

std::string trayFilePath(int difficulty, int sceneNumber) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "xml/%s/level%d_all.xml", modeFolderName(difficulty), sceneNumber);
    return buf;
}

}  // namespace rules
