/*
 * Turns atlas plists into named SpriteFrame objects and keeps them for lookup by name. Both
 * loading routes run the XML through parseAtlas, which calls readFrame for each entry and knows
 * nothing of textures; addParsed then checks the result against the real texture size before it
 * registers anything. Two maps carry the state: frames_ holds the frames, and byFile_ remembers
 * which names a source brought in, so that they can be removed together. The texture has to exist
 * before addParsed, as the bounds check and the frames both need it.
 */
#include "engine/render/SpriteFrameCache.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/render/TextureCache.h"

namespace qv {

namespace {

bool finite(float v) {
    return std::isfinite(v);
}

// Reads one frame's dict into `out`; false with `error` naming what is wrong.
bool readFrame(const std::string& name, const Value& v, AtlasFrame& out, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "frame '" + name + "': " + why;
        return false;
    };
    if (!v.isDict()) return fail("is a " + std::string(Value::typeName(v.type())) + ", not a dict");
    out.name = name;
    // The three results matter: an absent key lets the caller try another spelling or a default,
    // while a malformed one refuses the frame. `r` is written only on success, so a default stays
    // intact otherwise.
    auto rectKey = [&](const char* key, Rect& r) -> int {  // 1 read, 0 absent, -1 malformed
        const Value* s = v.find(key);
        if (!s) return 0;
        auto parsed = Plist::parseRect(s->asString());
        if (!parsed) return -1;
        r = *parsed;
        return 1;
    };
    auto pointKey = [&](const char* key, Vec2& p) -> int {
        const Value* s = v.find(key);
        if (!s) return 0;
        auto parsed = Plist::parsePoint(s->asString());
        if (!parsed) return -1;
        p = *parsed;
        return 1;
    };
    auto sizeKey = [&](const char* key, Size& sz) -> int {
        const Value* s = v.find(key);
        if (!s) return 0;
        auto parsed = Plist::parseSize(s->asString());
        if (!parsed) return -1;
        sz = *parsed;
        return 1;
    };
    auto number = [&](const char* key, float& f) -> int {
        const Value* s = v.find(key);
        if (!s) return 0;
        if (!s->isNumber()) return -1;
        f = float(s->asDouble());
        return 1;
    };

    int got = rectKey("frame", out.rect);
    // Kept so that the message names the key that was really read; "textureRect" is tried only
    // when "frame" is absent, not when it is malformed.
    const char* rectName = "frame";
    if (got == 0) {
        got = rectKey("textureRect", out.rect);
        rectName = "textureRect";
    }
    bool sourceKnown = false;
    if (got < 0) return fail("\"" + std::string(rectName) + "\" is not of the form {{x,y},{w,h}}");
    if (got > 0) {
        // Both spellings write the same field, so when a plist has both, the later one in the list
        // wins. An absent offset leaves out.offset as it was.
        for (auto [key, dst] : {std::pair{"offset", &out.offset}, std::pair{"spriteOffset", &out.offset}}) {
            if (pointKey(key, *dst) < 0) return fail("\"" + std::string(key) + "\" is not of the form {x,y}");
        }
        for (auto key : {"sourceSize", "spriteSourceSize"}) {
            int s = sizeKey(key, out.sourceSize);
            if (s < 0) return fail("\"" + std::string(key) + "\" is not of the form {w,h}");
            sourceKnown |= s > 0;
        }
        const Value* rot = v.find("rotated");
        if (!rot) rot = v.find("textureRotated");
        if (rot && !rot->isBool()) return fail("\"rotated\" is not <true/> or <false/>");
        out.rotated = rot && rot->asBool();
    } else {
        // The oldest form: separate numbers.
        float x = 0, y = 0, w = 0, h = 0;
        const char* need[] = {"x", "y", "width", "height"};
        float* dst[] = {&x, &y, &w, &h};
        // All four numbers are required. A missing one is reported together with "frame", since
        // the entry then matches none of the accepted forms.
        for (int i = 0; i < 4; ++i) {
            int n = number(need[i], *dst[i]);
            if (n == 0) return fail("has neither \"frame\" nor \"" + std::string(need[i]) + "\"");
            if (n < 0) return fail("\"" + std::string(need[i]) + "\" is not a number");
        }
        out.rect = Rect(x, y, w, h);
        if (number("offsetX", out.offset.x) < 0 || number("offsetY", out.offset.y) < 0)
            return fail("\"offsetX\"/\"offsetY\" is not a number");
        float ow = 0, oh = 0;
        // A source size needs both numbers; with one alone, sourceKnown stays false and the
        // rectangle's size is used below. The sign is dropped, so -64 and 48 give 64 x 48.
        int a = number("originalWidth", ow), b = number("originalHeight", oh);
        if (a < 0 || b < 0) return fail("\"originalWidth\"/\"originalHeight\" is not a number");
        if (a > 0 && b > 0) {
            out.sourceSize = Size(std::fabs(ow), std::fabs(oh));
            sourceKnown = true;
        }
    }
    const Rect& r = out.rect;
    // Has to come before the sign checks: an ordered comparison with NaN is false, so a NaN would
    // pass the "< 0" tests and later the bounds test in addParsed as well.
    if (!finite(r.origin.x) || !finite(r.origin.y) || !finite(r.size.width) || !finite(r.size.height) ||
        !finite(out.offset.x) || !finite(out.offset.y) || !finite(out.sourceSize.width) ||
        !finite(out.sourceSize.height))
        return fail("has a number that is not finite");
    if (r.origin.x < 0 || r.origin.y < 0 || r.size.width < 0 || r.size.height < 0)
        return fail("has a negative position or size");
    if (!sourceKnown) out.sourceSize = r.size;
    if (out.sourceSize.width < 0 || out.sourceSize.height < 0) return fail("has a negative source size");
    return true;
}

std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

// The first bad frame ends the parse and its error becomes the error of the whole atlas, so
// callers get either all frames or none.
Result<AtlasDescription> SpriteFrameCache::parseAtlas(std::string_view xml) {
    Result<Value::Dict> root = Plist::parseDictionary(xml);
    if (!root) return Result<AtlasDescription>::failure(root.error());
    const Value::Dict& dict = root.value();
    auto frames = dict.find("frames");
    if (frames == dict.end()) return Result<AtlasDescription>::failure("no \"frames\" dict");
    if (!frames->second.isDict())
        return Result<AtlasDescription>::failure(
            "\"frames\" is a " + std::string(Value::typeName(frames->second.type())) + ", not a dict");
    AtlasDescription atlas;
    for (const auto& [name, v] : frames->second.asDict()) {
        AtlasFrame f;
        std::string error;
        if (!readFrame(name, v, f, error)) return Result<AtlasDescription>::failure(error);
        atlas.frames.push_back(std::move(f));
    }
    // Metadata is optional, and "realTextureFileName" is consulted when "textureFileName" is not a
    // string. The name may stay empty; addSpriteFramesWithFile then builds one from the plist's
    // name.
    if (auto meta = dict.find("metadata"); meta != dict.end()) {
        const Value& file = meta->second["textureFileName"];
        atlas.textureFileName =
            file.isString() ? file.asString() : meta->second["realTextureFileName"].asString();
    }
    return atlas;
}

// Parses before the image is touched, so a malformed plist never loads a texture.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    FileUtils& files = FileUtils::getInstance();
    auto text = files.getStringFromFile(plist);
    if (!text) {
        logError("SpriteFrameCache: atlas '" + plist + "' not found in the search paths");
        return false;
    }
    Result<AtlasDescription> atlas = parseAtlas(*text);
    if (!atlas) {
        logError("SpriteFrameCache: atlas '" + plist + "' is refused: " + atlas.error());
        return false;
    }
    std::string image = textureFile;
    if (image.empty()) image = atlas->textureFileName;
    if (image.empty()) {
        image = plist;
        auto dot = image.find_last_of('.');
        // The dot must belong to the file name, not to a directory: "ui/GameHex.plist" becomes
        // "ui/GameHex.png", while "ui.v2/atlas" keeps its full path and becomes "ui.v2/atlas.png".
        if (dot != std::string::npos && image.find('/', dot) == std::string::npos) image.resize(dot);
        image += ".png";
    }
    // The PNG is looked for through the search paths, then beside the plist.
    if (!files.isFileExist(image)) {
        auto resolvedPlist = files.fullPathForFilename(plist);
        std::string beside = resolvedPlist ? directoryOf(*resolvedPlist) + image : std::string();
        if (!beside.empty() && files.isFileExist(beside)) image = beside;
    }
    Texture2D* texture = TextureCache::getInstance().addImage(image);
    if (!texture) {
        logError("SpriteFrameCache: atlas '" + plist + "' is refused: its image '" + image +
                 "' cannot be loaded");
        return false;
    }
    return addParsed(atlas.value(), texture, plist);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithData(std::string_view xml, Texture2D* texture,
                                               const std::string& source) {
    Result<AtlasDescription> atlas = parseAtlas(xml);
    if (!atlas) {
        logError("SpriteFrameCache: atlas '" + source + "' is refused: " + atlas.error());
        return false;
    }
    if (!texture) {
        logError("SpriteFrameCache: atlas '" + source + "' is refused: it has no image");
        return false;
    }
    return addParsed(atlas.value(), texture, source);
}

bool SpriteFrameCache::addParsed(const AtlasDescription& atlas, Texture2D* texture,
                                 const std::string& source) {
    // Check everything first: a refused atlas registers nothing.
    for (const AtlasFrame& f : atlas.frames) {
        // The covered pixels count, not the upright size: a rotated frame {{10,20},{30,50}} covers
        // 50 x 30 pixels and reaches x = 60, y = 50. Only the far edges are tested because
        // readFrame has already refused negative origins and sizes.
        Rect px = f.pixelRect();
        if (px.getMaxX() > float(texture->getPixelsWide()) ||
            px.getMaxY() > float(texture->getPixelsHigh())) {
            logError("SpriteFrameCache: atlas '" + source + "' is refused: frame '" + f.name +
                     "' reaches outside its " + std::to_string(texture->getPixelsWide()) + " x " +
                     std::to_string(texture->getPixelsHigh()) + " image (is it the right PNG?)");
            return false;
        }
    }
    // Created even for an atlas with no frames, so that the source still counts as loaded. Loading
    // the same source again appends to its list; the repeated names do no harm, because erasing an
    // absent key does nothing.
    std::vector<std::string>& names = byFile_[source];
    for (const AtlasFrame& f : atlas.frames) {
        frames_[f.name] = SpriteFrame::create(texture, f.pixelRect(), f.rotated, f.offset, f.sourceSize);
        names.push_back(f.name);
    }
    return true;
}

// Frames added here are not entered in byFile_. A null frame is ignored and leaves an earlier one
// of that name in place.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

// The pointer is borrowed: a caller that wants the frame to outlive its removal from the cache
// must retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

// The key is the string given when loading, not a resolved path, so another spelling of the same
// file is reported as not loaded.
bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return byFile_.count(plist) > 0;
}

// byFile_ still lists the name afterwards, so the plist goes on counting as loaded even when its
// last frame is removed this way.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = byFile_.find(plist);
    if (it == byFile_.end()) return;
    for (const std::string& name : it->second) frames_.erase(name);
    byFile_.erase(it);
}

// Both maps go together; otherwise a source would still count as loaded with its frames gone.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    byFile_.clear();
}

}  // namespace qv
