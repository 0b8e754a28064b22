/*
 * Turns layout files into node trees, timelines and lists of the pictures they use. The entry
 * points all go through one loader, which resolves the path, takes the parsed document from a
 * cache shared by the whole process, or reads, parses and stores it. To make nodes, a builder
 * walks the document's JSON from the root down: it checks a node's keys, creates the object for
 * its type, sets the common properties, then builds and adds the children. A File node starts a
 * second builder on another document, and both share a chain of open file paths that stops cycles
 * and too deep nesting. Bad input costs a log line and the smallest part possible: a bad value
 * leaves the node's default, a bad node is dropped with its subtree, and its siblings are still
 * built.
 */
#include "engine/layout/LayoutReader.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/layout/LayoutImages.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

namespace qv {

using layoutjson::ImageRef;
using layoutjson::Json;

// ---------------------------------------------------------------------------------------
// [SECTION] Document cache
// ---------------------------------------------------------------------------------------

namespace {

// The parsed documents of the process. They are held by shared pointer, so an entry can be
// replaced or cleared while a caller is still building from the same document.
struct DocumentCache {
    // Guards byPath. It is held for the look-up, the store and the clear, but not while a file is
    // read or parsed.
    std::mutex mutex;
    // Keyed by the resolved file path, so "CSBs/a.csb" and "a.csb" share one entry.
    std::unordered_map<std::string, std::shared_ptr<const LayoutDocument>> byPath;
};

// The one cache, made on first use; the language makes that first initialisation thread-safe, so
// load needs no set-up call before it.
DocumentCache& cache() {
    static DocumentCache c;
    return c;
}

// Null (with the log line) when the document cannot be had.
std::shared_ptr<const LayoutDocument> load(const std::string& path, std::string* resolvedOut) {
    // The path is resolved before the cache is asked, because the resolved path is the key.
    // Failures are not stored, so a later call tries the file again and logs again.
    auto& files = FileUtils::getInstance();
    auto full = files.fullPathForFilename(path);
    if (!full) {
        logError("layout '" + path + "': file not found in the search paths");
        return nullptr;
    }
    // Filled before the cache look-up, so the caller gets the resolved path on a cache hit too.
    // createNode and createNested need it for the chain of open files.
    if (resolvedOut) *resolvedOut = *full;
    auto& c = cache();
    {
        // The lock ends with this block, so reading and parsing do not hold up other threads. Two
        // threads that miss on the same file at once will both parse it; the later store replaces
        // the earlier one, and each caller keeps a valid document.
        std::lock_guard<std::mutex> lock(c.mutex);
        auto it = c.byPath.find(*full);
        if (it != c.byPath.end()) return it->second;
    }
    auto text = files.getStringFromFile(*full);
    if (!text) {
        logError("layout '" + path + "': the file could not be read");
        return nullptr;
    }
    std::vector<std::string> warnings;
    // The document is given the path as this caller wrote it, not the resolved one. A later caller
    // who spells it differently gets the cached document, whose messages still use the first
    // spelling.
    auto doc = LayoutDocument::parse(*text, path, warnings);
    // Logged before the error check, so warnings gathered ahead of a fatal error are shown as
    // well. A cache hit returns earlier, so a document's warnings appear when it is parsed and not
    // on each use.
    for (const auto& w : warnings) logWarning(w);
    if (!doc) {
        logError(doc.error());
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(c.mutex);
    c.byPath[*full] = doc.value();
    return doc.value();
}

// ---------------------------------------------------------------------------------------
// [SECTION] Building nodes
// ---------------------------------------------------------------------------------------

enum class Kind {
    Node,
    Sprite,
    ImageView,
    Button,
    Panel,
    Text,
    TextBMFont,
    LoadingBar,
    ScrollView,
    ProgressTimer,
    File
};

// One row of the table that ties a document's "type" string to a Kind.
struct KindInfo {
    const char* name;
    Kind kind;
};
// The type names a document may use, matched exactly and with case. A new kind needs a row here,
// its keys in kindKeys, a case in Builder::create and, if it is a widget, a place in isWidgetKind.
constexpr KindInfo kKinds[] = {
    {"Node", Kind::Node},
    {"Sprite", Kind::Sprite},
    {"ImageView", Kind::ImageView},
    {"Button", Kind::Button},
    {"Panel", Kind::Panel},
    {"Text", Kind::Text},
    {"TextBMFont", Kind::TextBMFont},
    {"LoadingBar", Kind::LoadingBar},
    {"ScrollView", Kind::ScrollView},
    {"ProgressTimer", Kind::ProgressTimer},
    {"File", Kind::File},
};

// Keys every node takes.
const std::set<std::string, std::less<>> kCommonKeys = {
    "type",           "name",         "tag",          "position", "anchor", "size",     "scale",
    "rotation",       "opacity",      "color",        "visible",  "zOrder", "children", "comment",
    "cascadeOpacity", "cascadeColor", "ignoreAnchor",
};
// Keys accepted on widget kinds in addition to their own. They are kept apart from the common keys
// so that build can give a clearer message than "unknown key" when one stands on a plain node.
const std::set<std::string, std::less<>> kWidgetKeys = {"touchEnabled", "enabled", "swallowTouches"};

// The keys of each kind beyond the common ones.
const std::set<std::string, std::less<>>& kindKeys(Kind k) {
    // The sets are built once, on the first call, and returned by reference. They serve only the
    // unknown-key check in build: a key that create reads but that is absent here still works, yet
    // logs a warning each time.
    static const std::set<std::string, std::less<>> none;
    static const std::set<std::string, std::less<>> sprite = {"image", "flipX", "flipY"};
    static const std::set<std::string, std::less<>> imageView = {"image"};
    static const std::set<std::string, std::less<>> button = {"normal", "pressed", "disabled", "title",
                                                              "zoomOnPress"};
    static const std::set<std::string, std::less<>> panel = {"backgroundColor", "backgroundOpacity",
                                                             "backgroundImage", "clipping"};
    static const std::set<std::string, std::less<>> text = {"text",   "font",   "fontSize", "textColor",
                                                            "hAlign", "vAlign", "areaSize"};
    static const std::set<std::string, std::less<>> bmfont = {"text", "fntFile", "hAlign"};
    static const std::set<std::string, std::less<>> bar = {"image", "percent", "direction"};
    static const std::set<std::string, std::less<>> scroll = {
        "backgroundColor", "backgroundOpacity", "backgroundImage", "clipping",
        "innerSize",       "direction",         "bounce"};
    static const std::set<std::string, std::less<>> progress = {"image",         "barType",    "midpoint",
                                                                "barChangeRate", "percentage", "reverse"};
    static const std::set<std::string, std::less<>> file = {"file"};
    switch (k) {
        case Kind::Sprite:
            return sprite;
        case Kind::ImageView:
            return imageView;
        case Kind::Button:
            return button;
        case Kind::Panel:
            return panel;
        case Kind::Text:
            return text;
        case Kind::TextBMFont:
            return bmfont;
        case Kind::LoadingBar:
            return bar;
        case Kind::ScrollView:
            return scroll;
        case Kind::ProgressTimer:
            return progress;
        case Kind::File:
            return file;
        case Kind::Node:
            return none;
    }
    // Reached only by a value without a case above; it then has no keys of its own.
    return none;
}

// Used by the key check in build. A widget kind left out here would have its "touchEnabled",
// "enabled" and "swallowTouches" reported as ignored.
bool isWidgetKind(Kind k) {
    return k == Kind::ImageView || k == Kind::Button || k == Kind::Panel || k == Kind::Text ||
           k == Kind::TextBMFont || k == Kind::LoadingBar || k == Kind::ScrollView;
}

// One createNode call: the chain of files being loaded (for cycles) and the messages'
// prefix.
class Builder {
public:
    // The chain is kept by reference and must outlive the builder. It already holds the resolved
    // path of the document about to be built.
    explicit Builder(std::vector<std::string>& chain) : chain_(chain) {}

    // Sets source_ first, since the messages and the atlas registration during the build use it.
    // The design size goes along as the default size of a plain root. Null when the root was left
    // out, which has been logged by then.
    Node* buildDocument(const LayoutDocument& doc) {
        source_ = doc.getSource();
        Node* root = build(doc.getRoot(), "", true, doc.getDesignSize());
        return root;
    }

private:
    // The path of a node in messages: "Panel_4/Button_7", or "#2" for an unnamed child.
    static std::string childPath(const std::string& parent, const Json& j, size_t index) {
        // A child that is not an object, or whose name is missing, empty or not a string, is
        // called by its place in the "children" array, counted from 0: the third unnamed child of
        // Panel_4 becomes "Panel_4/#2".
        std::string name;
        if (j.is_object()) {
            auto it = j.find("name");
            if (it != j.end() && it->is_string()) name = it->get<std::string>();
        }
        if (name.empty()) name = "#" + std::to_string(index);
        return parent.empty() ? name : parent + "/" + name;
    }

    // "layout 'CSBs/x.csb': node 'Panel_4/Button_7'", the start of every line about a node.
    std::string nodeSource(const std::string& nodePath) const {
        return "layout '" + source_ + "': node '" + (nodePath.empty() ? std::string("(root)") : nodePath) +
               "'";
    }
    void warn(const std::string& nodePath, const std::string& what) const {
        logWarning(nodeSource(nodePath) + ": " + what);
    }

    // Reads key `k` of `j` with `read`; on a bad value logs and returns nullopt.
    template <class Fn>
    auto get(const Json& j, const char* k, const std::string& nodePath, Fn read) const
        -> decltype(read(j, std::declval<std::string&>())) {
        // A missing key and a bad value both give nullopt, and only the bad value is logged.
        // Callers can therefore write "if there is a value, set it" and otherwise leave the node's
        // default alone.
        auto it = j.find(k);
        if (it == j.end()) return std::nullopt;
        std::string why;
        auto v = read(*it, why);
        if (!v) warn(nodePath, "\"" + std::string(k) + "\" ignored: " + why);
        return v;
    }
    std::optional<ImageRef> image(const Json& j, const char* k, const std::string& p) const {
        return get(j, k, p, [](const Json& v, std::string& w) { return layoutjson::readImage(v, w); });
    }
    std::optional<std::string> str(const Json& j, const char* k, const std::string& p) const {
        return get(j, k, p, [](const Json& v, std::string& w) { return layoutjson::readString(v, w); });
    }
    std::optional<bool> flag(const Json& j, const char* k, const std::string& p) const {
        return get(j, k, p, [](const Json& v, std::string& w) { return layoutjson::readBool(v, w); });
    }
    std::optional<float> number(const Json& j, const char* k, const std::string& p) const {
        return get(j, k, p, [](const Json& v, std::string& w) { return layoutjson::readNumber(v, w); });
    }
    std::optional<Vec2> vec2(const Json& j, const char* k, const std::string& p) const {
        return get(j, k, p, [](const Json& v, std::string& w) { return layoutjson::readVec2(v, w); });
    }
    std::optional<Size> size(const Json& j, const char* k, const std::string& p) const {
        return get(j, k, p, [](const Json& v, std::string& w) { return layoutjson::readSize(v, w); });
    }
    std::optional<Color3B> color3(const Json& j, const char* k, const std::string& p) const {
        return get(j, k, p, [](const Json& v, std::string& w) { return layoutjson::readColor3(v, w); });
    }

    // The name and kind a widget method takes for a picture; registers an atlas plist the
    // first time one of its frames is named.
    std::string widgetPicture(const ImageRef& ref, ui::TextureResType& type) const {
        // A frame wins when the reference has both a frame and a file. `type` is set on both
        // branches, so callers may pass it uninitialised.
        if (!ref.frame.empty()) {
            LayoutImages::registerAtlas(ref.plist, source_);
            type = ui::TextureResType::PLIST;
            return ref.frame;
        }
        type = ui::TextureResType::LOCAL;
        return ref.file;
    }

    // A picture missing from the search paths is reported once here, naming the node.
    void checkPicture(const ImageRef& ref, const std::string& p) const {
        // Only reports; the callers hand the name to the widget afterwards all the same. The
        // Sprite and ProgressTimer cases do not come here, because LayoutImages::find logs a
        // missing picture itself.
        if (!LayoutImages::exists(ref))
            warn(p, "picture " + ref.describe() + " not found; the node draws nothing");
    }

    // Makes the object for `kind` and applies the keys that belong to that kind alone; the common
    // keys are left to build, which runs after it. A null result makes build drop the node without
    // looking at its children.
    Node* create(Kind kind, const Json& j, const std::string& p) {
        switch (kind) {
            case Kind::Node:
                return Node::create();
            case Kind::Sprite: {
                Sprite* s = Sprite::create();
                if (auto img = image(j, "image", p)) {
                    // With no frame found the sprite stays without a picture but is still
                    // returned, so its name, place and children survive.
                    if (SpriteFrame* f = LayoutImages::find(*img, nodeSource(p))) s->setSpriteFrame(f);
                }
                if (auto f = flag(j, "flipX", p)) s->setFlippedX(*f);
                if (auto f = flag(j, "flipY", p)) s->setFlippedY(*f);
                return s;
            }
            case Kind::ImageView: {
                auto* v = ui::ImageView::create();
                if (auto img = image(j, "image", p)) {
                    ui::TextureResType t;
                    std::string name = widgetPicture(*img, t);
                    checkPicture(*img, p);
                    v->loadTexture(name, t);
                }
                return v;
            }
            case Kind::Button: {
                auto* b = ui::Button::create();
                // Index 0 is normal, 1 pressed and 2 disabled; the loop below picks the load
                // method by that index. States the document does not name are skipped and keep the
                // button's default.
                std::optional<ImageRef> pics[3] = {image(j, "normal", p), image(j, "pressed", p),
                                                   image(j, "disabled", p)};
                for (int i = 0; i < 3; ++i) {
                    if (!pics[i]) continue;
                    ui::TextureResType t;
                    std::string name = widgetPicture(*pics[i], t);
                    checkPicture(*pics[i], p);
                    if (i == 0) b->loadTextureNormal(name, t);
                    if (i == 1) b->loadTexturePressed(name, t);
                    if (i == 2) b->loadTextureDisabled(name, t);
                }
                if (auto z = flag(j, "zoomOnPress", p)) b->setPressedActionEnabled(*z);
                if (auto it = j.find("title"); it != j.end()) {
                    if (!it->is_object()) {
                        warn(p, "\"title\" ignored: expected an object with text, font, fontSize, color");
                    } else {
                        const Json& t = *it;
                        // The title is an object of its own, so the key check in build does not
                        // see inside it; its keys are checked here. Unknown ones are reported and
                        // the known ones still applied.
                        for (auto k = t.begin(); k != t.end(); ++k)
                            if (k.key() != "text" && k.key() != "font" && k.key() != "fontSize" &&
                                k.key() != "color")
                                warn(p, "unknown title key '" + k.key() + "' ignored");
                        if (auto f = str(t, "font", p)) b->setTitleFontName(*f);
                        if (auto s = number(t, "fontSize", p)) b->setTitleFontSize(*s);
                        if (auto c = color3(t, "color", p)) b->setTitleColor(*c);
                        if (auto s = str(t, "text", p)) b->setTitleText(*s);
                    }
                }
                return b;
            }
            case Kind::Panel: {
                auto* panel = ui::Panel::create();
                applyPanel(panel, j, p);
                return panel;
            }
            case Kind::ScrollView: {
                auto* sv = ui::ScrollView::create();
                // A scroll view takes the same background and clipping keys as a panel and shares
                // the code that reads them. What follows is particular to scrolling.
                applyPanel(sv, j, p);
                if (auto s = size(j, "innerSize", p)) sv->setInnerContainerSize(*s);
                // An unknown word is logged and the view keeps the direction it was created with.
                if (auto d = str(j, "direction", p)) {
                    if (*d == "vertical")
                        sv->setDirection(ui::ScrollView::Direction::VERTICAL);
                    else if (*d == "horizontal")
                        sv->setDirection(ui::ScrollView::Direction::HORIZONTAL);
                    else if (*d == "both")
                        sv->setDirection(ui::ScrollView::Direction::BOTH);
                    else
                        warn(p, "\"direction\" ignored: '" + *d + "' is not vertical, horizontal or both");
                }
                if (auto b = flag(j, "bounce", p)) sv->setBounceEnabled(*b);
                return sv;
            }
            case Kind::Text: {
                auto* t = ui::Text::create();
                if (auto f = str(j, "font", p)) t->setFontName(*f);
                if (auto s = number(j, "fontSize", p)) {
                    // Zero and negative sizes are refused here because readNumber checks the type
                    // and not the sign: 24 is set, while 0 or -3 gives a warning and keeps the
                    // default size.
                    if (*s > 0)
                        t->setFontSize(*s);
                    else
                        warn(p, "\"fontSize\" ignored: must be above 0");
                }
                if (auto c = get(j, "textColor", p,
                                 [](const Json& v, std::string& w) { return layoutjson::readColor4(v, w); }))
                    t->setTextColor(*c);
                if (auto h = hAlign(j, p)) t->setTextHorizontalAlignment(*h);
                if (auto v = str(j, "vAlign", p)) {
                    if (*v == "top")
                        t->setTextVerticalAlignment(TextVAlignment::TOP);
                    else if (*v == "center")
                        t->setTextVerticalAlignment(TextVAlignment::CENTER);
                    else if (*v == "bottom")
                        t->setTextVerticalAlignment(TextVAlignment::BOTTOM);
                    else
                        warn(p, "\"vAlign\" ignored: '" + *v + "' is not top, center or bottom");
                }
                if (auto a = size(j, "areaSize", p)) t->setTextAreaSize(*a);
                // The string is set last, once font, size, alignment and area are in place.
                if (auto s = str(j, "text", p)) t->setString(*s);
                return t;
            }
            case Kind::TextBMFont: {
                auto* t = ui::TextBMFont::create();
                if (auto f = str(j, "fntFile", p)) t->setFntFile(*f);
                if (auto h = hAlign(j, p)) t->setTextHorizontalAlignment(*h);
                if (auto s = str(j, "text", p)) t->setString(*s);
                return t;
            }
            case Kind::LoadingBar: {
                auto* bar = ui::LoadingBar::create();
                if (auto img = image(j, "image", p)) {
                    ui::TextureResType t;
                    std::string name = widgetPicture(*img, t);
                    checkPicture(*img, p);
                    bar->loadTexture(name, t);
                }
                if (auto d = str(j, "direction", p)) {
                    if (*d == "left")
                        bar->setDirection(ui::LoadingBar::Direction::LEFT);
                    else if (*d == "right")
                        bar->setDirection(ui::LoadingBar::Direction::RIGHT);
                    else
                        warn(p, "\"direction\" ignored: '" + *d + "' is not left or right");
                }
                if (auto v = number(j, "percent", p)) bar->setPercent(*v);
                return bar;
            }
            case Kind::ProgressTimer: {
                // The timer draws through a sprite, so the picture goes on that sprite first. A
                // missing picture leaves it empty but does not stop the timer from being made.
                Sprite* s = Sprite::create();
                if (auto img = image(j, "image", p)) {
                    if (SpriteFrame* f = LayoutImages::find(*img, nodeSource(p))) s->setSpriteFrame(f);
                }
                auto* pt = ProgressTimer::create(s);
                if (!pt) return nullptr;
                // The type for documents without "barType"; an unknown word below also leaves it
                // at BAR.
                pt->setType(ProgressTimer::Type::BAR);
                if (auto t = str(j, "barType", p)) {
                    if (*t == "bar")
                        pt->setType(ProgressTimer::Type::BAR);
                    else if (*t == "radial")
                        pt->setType(ProgressTimer::Type::RADIAL);
                    else
                        warn(p, "\"barType\" ignored: '" + *t + "' is not bar or radial");
                }
                if (auto m = vec2(j, "midpoint", p)) pt->setMidpoint(*m);
                if (auto r = vec2(j, "barChangeRate", p)) pt->setBarChangeRate(*r);
                if (auto v = number(j, "percentage", p)) pt->setPercentage(*v);
                if (auto r = flag(j, "reverse", p)) pt->setReverseDirection(*r);
                return pt;
            }
            case Kind::File:
                return createNested(j, p);
        }
        return nullptr;
    }

    // Shared by Text and TextBMFont. A missing key, a value that is not a string and an unknown
    // word all give nullopt, so the label keeps its own alignment.
    std::optional<TextHAlignment> hAlign(const Json& j, const std::string& p) const {
        auto h = str(j, "hAlign", p);
        if (!h) return std::nullopt;
        if (*h == "left") return TextHAlignment::LEFT;
        if (*h == "center") return TextHAlignment::CENTER;
        if (*h == "right") return TextHAlignment::RIGHT;
        warn(p, "\"hAlign\" ignored: '" + *h + "' is not left, center or right");
        return std::nullopt;
    }

    // Reads the background and clipping keys for both Panel and ScrollView, which can be passed
    // here as a Panel.
    void applyPanel(ui::Panel* panel, const Json& j, const std::string& p) const {
        if (auto c = color3(j, "backgroundColor", p)) panel->setBackGroundColor(*c);
        if (auto it = j.find("backgroundOpacity"); it != j.end()) {
            std::string why;
            // The range check makes the cast below lossless: 255 passes, while 256, which would
            // wrap to 0, is refused with a warning.
            if (auto o = layoutjson::readInt(*it, why, 0, 255))
                panel->setBackGroundColorOpacity(uint8_t(*o));
            else
                warn(p, "\"backgroundOpacity\" ignored: " + why);
        }
        if (auto img = image(j, "backgroundImage", p)) {
            ui::TextureResType t;
            std::string name = widgetPicture(*img, t);
            checkPicture(*img, p);
            panel->setBackGroundImage(name, t);
        }
        if (auto c = flag(j, "clipping", p)) panel->setClippingEnabled(*c);
    }

    // Loads another document and returns its root in place of the File node. Back in build, the
    // File node's own keys (name, position, scale and so on) are set on that root after the nested
    // document's values and so override them, and its "children" are added to the ones the root
    // already has.
    Node* createNested(const Json& j, const std::string& p) {
        auto file = str(j, "file", p);
        if (!file) {
            // A "file" of the wrong type has already been logged by str, so only a missing key is
            // reported here.
            if (!j.contains("file")) warn(p, "a File node needs \"file\", the layout to load; left out");
            return nullptr;
        }
        auto full = FileUtils::getInstance().fullPathForFilename(*file);
        if (!full) {
            warn(p, "nested file '" + *file + "' not found in the search paths; left out");
            return nullptr;
        }
        // The chain holds resolved paths, so two spellings of one file count as the same. If a.csb
        // nests b.csb and b.csb nests a.csb, the chain is [a, b] when the second a is met, and
        // that node is left out. Without this check the build would go on nesting until the depth
        // limit.
        if (std::find(chain_.begin(), chain_.end(), *full) != chain_.end()) {
            warn(p,
                 "nested file '" + *file + "' would load itself again (a cycle of nested files); left out");
            return nullptr;
        }
        // The chain includes the outermost file, so the limit counts files and not steps between
        // them: with a limit of 3, a, b and c are built and a file named inside c is left out.
        // This is the reader's limit, not the one of the same name for JSON brackets.
        if (int(chain_.size()) >= LayoutReader::kMaxNesting) {
            warn(p, "nested file '" + *file + "' lies more than " +
                        std::to_string(LayoutReader::kMaxNesting) + " files deep; left out");
            return nullptr;
        }
        std::string resolved;
        auto doc = load(*file, &resolved);
        if (!doc) {
            warn(p, "nested file '" + *file + "' could not be loaded; left out");
            return nullptr;
        }
        // The path is on the chain only while its document is being built. After the pop, a
        // sibling may nest the same file again, as with a row of equal boxes; only a file inside
        // itself is refused.
        chain_.push_back(resolved);
        // A builder of its own gives the nested document its own source_, so messages from inside
        // it name the nested file and this builder's messages still name the outer one.
        Builder inner(chain_);
        Node* n = inner.buildDocument(*doc);
        chain_.pop_back();
        if (!n) {
            warn(p, "nested file '" + *file + "' has no usable root; left out");
        }
        return n;
    }

    // Builds one node and its children; null when the node is left out.
    Node* build(const Json& j, const std::string& p, bool isRoot, Size designSize) {
        if (!j.is_object()) {
            warn(p, "a node must be a JSON object; left out");
            return nullptr;
        }
        // The type is settled before anything is created, so a node without a usable one costs a
        // log line and leaves nothing to undo.
        auto typeIt = j.find("type");
        if (typeIt == j.end() || !typeIt->is_string()) {
            warn(p, "no \"type\" string; left out");
            return nullptr;
        }
        const std::string type = typeIt->get<std::string>();
        std::optional<Kind> kind;
        for (const auto& k : kKinds)
            if (type == k.name) kind = k.kind;
        if (!kind) {
            warn(p, "unknown type '" + type + "'; left out");
            return nullptr;
        }
        // This pass only reports, to make misspelt keys visible; the node is built whatever it
        // finds. "comment" passes as a common key though nothing here reads it, so documents can
        // carry notes.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (kCommonKeys.count(k) || kindKeys(*kind).count(k)) continue;
            if (kWidgetKeys.count(k)) {
                if (!isWidgetKind(*kind)) warn(p, "\"" + k + "\" ignored: a " + type + " is not a widget");
                continue;
            }
            warn(p, "unknown key '" + k + "' ignored");
        }

        // Comes before the common properties, so those have the last word over what creation, or a
        // nested document's root, has set.
        Node* n = create(*kind, j, p);
        if (!n) return nullptr;

        if (auto name = str(j, "name", p)) n->setName(*name);
        if (auto it = j.find("tag"); it != j.end()) {
            std::string why;
            if (auto t = layoutjson::readInt(*it, why))
                n->setTag(*t);
            else
                warn(p, "\"tag\" ignored: " + why);
        }
        // Content adaptation is switched off before the size is set, so that a widget takes the
        // document's size and not that of its picture or text.
        if (auto s = size(j, "size", p)) {
            if (auto* w = dynamic_cast<ui::Widget*>(n)) w->ignoreContentAdaptWithSize(false);
            n->setContentSize(*s);
        } else if (isRoot && *kind == Kind::Node) {
            // A plain Node root without a "size" covers its document's design area. This holds for
            // a nested root as well, with its own document's design size: one designed at 600 ×
            // 400 gets 600 × 400 unless the File node that loads it gives a "size".
            n->setContentSize(designSize);
        }
        if (auto a = vec2(j, "anchor", p)) n->setAnchorPoint(*a);
        if (auto v = vec2(j, "position", p)) n->setPosition(*v);
        if (auto v =
                get(j, "scale", p, [](const Json& x, std::string& w) { return layoutjson::readScale(x, w); }))
            n->setScale(v->x, v->y);
        if (auto r = number(j, "rotation", p)) n->setRotation(*r);
        if (auto it = j.find("opacity"); it != j.end()) {
            std::string why;
            // Held to 0..255 so that the cast to a byte cannot wrap.
            if (auto o = layoutjson::readInt(*it, why, 0, 255))
                n->setOpacity(uint8_t(*o));
            else
                warn(p, "\"opacity\" ignored: " + why);
        }
        if (auto c = color3(j, "color", p)) n->setColor(*c);
        if (auto v = flag(j, "visible", p)) n->setVisible(*v);
        if (auto v = flag(j, "cascadeOpacity", p)) n->setCascadeOpacityEnabled(*v);
        if (auto v = flag(j, "cascadeColor", p)) n->setCascadeColorEnabled(*v);
        if (auto v = flag(j, "ignoreAnchor", p)) n->setIgnoreAnchorPointForPosition(*v);
        if (auto* w = dynamic_cast<ui::Widget*>(n)) {
            if (auto v = flag(j, "touchEnabled", p)) w->setTouchEnabled(*v);
            if (auto v = flag(j, "swallowTouches", p)) w->setSwallowTouches(*v);
            if (auto v = flag(j, "enabled", p)) w->setEnabled(*v);
        }

        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) {
                warn(p, "\"children\" ignored: expected an array of nodes");
            } else {
                // Children are built in array order. One that is left out does not shift the
                // numbers of the rest, since `i` is the place in the file: after a dropped "#1"
                // the next unnamed child is still "#2".
                for (size_t i = 0; i < it->size(); ++i) {
                    const Json& c = (*it)[i];
                    const std::string cp = childPath(p, c, i);
                    Node* child = build(c, cp, false, designSize);
                    if (!child) continue;
                    // The order is read here and not in the child's own build, because addChild
                    // takes it as an argument. Without a usable "zOrder" the child is added at 0,
                    // a nested document's root included.
                    int z = 0;
                    if (c.is_object()) {
                        if (auto zi = c.find("zOrder"); zi != c.end()) {
                            std::string why;
                            if (auto zv = layoutjson::readInt(*zi, why))
                                z = *zv;
                            else
                                warn(cp, "\"zOrder\" ignored: " + why);
                        }
                    }
                    n->addChild(child, z);
                }
            }
        }
        // A root is not added to a parent by this build, so its order is set on the node directly.
        if (isRoot) {
            if (auto zi = j.find("zOrder"); zi != j.end()) {
                std::string why;
                if (auto zv = layoutjson::readInt(*zi, why)) n->setLocalZOrder(*zv);
            }
        }
        return n;
    }

    // Resolved paths of the files being built, outermost first and the current one last. The
    // vector belongs to createNode and is shared by the nested builders, so each push needs its
    // pop before the next sibling is built.
    std::vector<std::string>& chain_;
    // The document's path as its messages show it; also handed to the atlas registration.
    std::string source_;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// [SECTION] Reader
// ---------------------------------------------------------------------------------------

std::shared_ptr<const LayoutDocument> LayoutReader::loadDocument(const std::string& path) {
    return load(path, nullptr);
}

namespace {
// Walks `j` and what lies below it, adding image files to `out` in the order first met. `depth`
// counts nested documents, not JSON levels, so it grows only when a File node is followed. Nothing
// is logged for a bad picture value.
void collectPictures(const Json& j, int depth, std::set<std::string>& docsSeen, std::set<std::string>& seen,
                     std::vector<std::string>& out) {
    if (j.is_array()) {
        for (const Json& v : j) collectPictures(v, depth, docsSeen, seen, out);
        return;
    }
    if (!j.is_object()) return;
    for (const char* key : {"image", "normal", "pressed", "disabled", "backgroundImage"}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        std::string why;
        auto ref = layoutjson::readImage(*it, why);
        // Atlas frames carry no file name and are passed over. The set makes each file appear
        // once, however many nodes show it.
        if (ref && !ref->file.empty() && seen.insert(ref->file).second) out.push_back(ref->file);
    }
    if (auto t = j.find("type");
        t != j.end() && t->is_string() && *t == "File" && depth < LayoutReader::kMaxNesting) {
        // Each nested name is followed once, which also ends cycles. Names are compared as
        // written, so a file under two spellings is walked twice, but `seen` still keeps its
        // pictures from being listed again.
        auto f = j.find("file");
        if (f != j.end() && f->is_string() && docsSeen.insert(f->get<std::string>()).second) {
            if (auto doc = LayoutReader::loadDocument(f->get<std::string>()))
                collectPictures(doc->getRoot(), depth + 1, docsSeen, seen, out);
        }
    }
    // Goes into each nested array and object, not only "children"; strings and numbers cannot hold
    // a picture key and are skipped.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.value().is_object() || it.value().is_array())
            collectPictures(it.value(), depth, docsSeen, seen, out);
}
}  // namespace

// Empty when the document cannot be loaded. No nodes are made, but nested documents are loaded and
// so end up in the cache, where a later createNode finds them.
std::vector<std::string> LayoutReader::picturesOf(const std::string& path) {
    std::vector<std::string> out;
    auto doc = loadDocument(path);
    if (!doc) return out;
    // The starting path counts as seen, so a nested reference back to it by the same name is not
    // followed.
    std::set<std::string> docsSeen{path}, seen;
    collectPictures(doc->getRoot(), 0, docsSeen, seen, out);
    return out;
}

// Returns how many pictures the texture cache accepted for prefetching, not how many the layout
// has. `maxBytes` goes unchanged to each call; it is not a total that shrinks from picture to
// picture.
int LayoutReader::prefetchPictures(const std::string& path, size_t maxBytes) {
    int asked = 0;
    for (const std::string& picture : picturesOf(path))
        if (TextureCache::getInstance().prefetch(picture, maxBytes)) ++asked;
    return asked;
}

// Builds a new tree on each call; only the parsed document is shared. The local pointer keeps that
// document alive through the build, even if the cache is purged meanwhile.
Node* LayoutReader::createNode(const std::string& path) {
    std::string resolved;
    auto doc = load(path, &resolved);
    if (!doc) return nullptr;
    // Starting the chain with the outermost file lets a nested reference back to it be recognised
    // as a cycle.
    std::vector<std::string> chain{resolved};
    Builder builder(chain);
    Node* root = builder.buildDocument(*doc);
    return root;  // a root that could not be built has been reported by the builder
}

// Each call makes a separate timeline over the document's shared data. Null when the document
// could not be loaded, which load has logged.
ActionTimeline* LayoutReader::createTimeline(const std::string& path) {
    auto doc = load(path, nullptr);
    if (!doc) return nullptr;
    return ActionTimeline::create(doc->getTimeline());
}

// Drops the cache's own references, so later loads read the files again. Documents still in use
// elsewhere live on, and a load under way on another thread may store its document after the
// clear.
void LayoutReader::purgeCache() {
    auto& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.byPath.clear();
}

}  // namespace qv
