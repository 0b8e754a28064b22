/*
 * Turns the text of a layout into an immutable document in two stages. Syntax, version and root
 * node are checked first, and a failure there ends the parse with an error. The remaining
 * top-level keys are then read one by one, and a bad one costs a warning and leaves its default in
 * place. The root's children are not examined here; the tree is stored as JSON.
 */
#include "engine/layout/LayoutDocument.h"

namespace qv {

using layoutjson::Json;
using R = Result<std::shared_ptr<const LayoutDocument>>;

R LayoutDocument::parse(const std::string& text, const std::string& source,
                        std::vector<std::string>& warnings) {
    using namespace layoutjson;
    auto fail = [&](const std::string& what) { return R::failure("layout '" + source + "': " + what); };
    Json doc;
    std::string parseError;
    // The qualified name is needed: inside this member function a plain parse would find
    // LayoutDocument::parse, in spite of the using directive.
    if (!layoutjson::parse(text, doc, parseError)) return fail(parseError);
    if (!doc.is_object()) return fail("the document must be a JSON object");

    auto d = std::make_shared<LayoutDocument>();
    d->source_ = source;
    std::string why;
    auto ver = doc.find("version");
    if (ver == doc.end())
        return fail("no \"version\" (this reader reads version " + std::to_string(kVersion) + ")");
    auto v = readInt(*ver, why, 1);
    if (!v) return fail("\"version\": " + why);
    if (*v > kVersion)
        return fail("version " + std::to_string(*v) + " is newer than this reader (" +
                    std::to_string(kVersion) + ")");
    d->version_ = *v;

    auto rootIt = doc.find("root");
    if (rootIt == doc.end()) return fail("no \"root\" node");
    if (!rootIt->is_object()) return fail("\"root\" must be a node object");
    if (!rootIt->contains("type")) return fail("the root node has no \"type\"");

    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        if (k == "version" || k == "root" || k == "format" || k == "comment") continue;
        if (k == "designSize") {
            auto s = readSize(it.value(), why);
            // readSize accepts a side of 0, so that case is caught here and brings its own
            // message, as why is filled only when readSize fails. The default size stays.
            if (!s || s->width <= 0 || s->height <= 0) {
                warnings.push_back("layout '" + source + "': \"designSize\" ignored: " +
                                   (s ? std::string("both sides must be above 0") : why));
                continue;
            }
            d->designSize_ = *s;
        } else if (k == "timeline") {
            std::vector<std::string> w;
            auto t = TimelineData::fromJson(it.value(), source, w);
            for (auto& line : w) warnings.push_back(std::move(line));
            if (!t) {
                warnings.push_back(t.error() + "; the document has no animation");
                continue;
            }
            d->timeline_ = t.value();
        } else {
            warnings.push_back("layout '" + source + "': unknown top-level key '" + k + "' ignored");
        }
    }
    // Reached when the key is absent or its timeline was refused. The empty timeline carries the
    // source, so log lines of an ActionTimeline made from it still name this document.
    if (!d->timeline_) {
        d->timeline_ = std::make_shared<const TimelineData>(0, std::vector<TimelineTrack>{},
                                                            std::vector<AnimationRange>{},
                                                            std::vector<FrameEventMark>{}, source);
    }
    // Moving leaves null behind in doc, so the root must not be read from it after this.
    d->root_ = std::move(*rootIt);
    return std::shared_ptr<const LayoutDocument>(std::move(d));
}

}  // namespace qv
