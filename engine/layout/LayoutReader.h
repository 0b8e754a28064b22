// Loads layout documents: the node trees and timelines the game asks for by path
// ("CSBs/MainScene.csb"). The files are our own JSON (docs/layout-format.md). Each file is
// read and parsed once and kept (read-only) until purgeCache(); every createNode builds a
// fresh tree from it.
//
//   Node* root = LayoutReader::createNode("CSBs/gameScene.csb");
//   ActionTimeline* timeline = LayoutReader::createTimeline("CSBs/gameScene.csb");
//   root->runAction(timeline);             // frame 0 shows; nothing plays yet
//   timeline->gotoFrameAndPause(0);
//
// Faults never crash. A file that is missing, is not JSON, has no usable root or a newer
// version gives null and one log line naming the file and the fault. Inside a usable
// document, a node of unknown type, or a nested file that is missing or would load itself
// again, is left out (with its subtree) with one line naming the node's path; a property
// with a bad value is ignored with one line, and the node keeps the rest. A missing
// picture keeps its node (and name), which then draws nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/scene/Node.h"

namespace qv {

class LayoutReader {
public:
    // Nested files deeper than this are refused (a longer chain is a mistake in the data).
    static constexpr int kMaxNesting = 16;

    // The document's root (autoreleased), or null.
    static Node* createNode(const std::string& path);
    // The document's timeline (autoreleased, not started), or null when the file cannot
    // be loaded. A document without a timeline gives an empty one (duration 0).
    static ActionTimeline* createTimeline(const std::string& path);
    // The parsed document (cached), or null with the log line.
    static std::shared_ptr<const LayoutDocument> loadDocument(const std::string& path);
    // The picture files (not atlas frames) the document and the files nested in it name,
    // each once, in document order; nothing for a document that cannot be loaded.
    static std::vector<std::string> picturesOf(const std::string& path);
    // Asks the texture loader for the ones of at most `maxBytes` decoded among them ahead
    // of a screen's opening (TextureCache::prefetch); returns how many were asked for.
    static int prefetchPictures(const std::string& path, size_t maxBytes = 256 * 1024);
    // Forgets every parsed document (tests; a tool that rewrites layouts).
    static void purgeCache();
};

}  // namespace qv
