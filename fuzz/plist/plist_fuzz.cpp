// Fuzzes the property-list reader and the geometry strings of atlases ("{x,y}", "{w,h}",
// "{{x,y},{w,h}}"). The whole input is read as a document, and also as a geometry string
// (short inputs); every string value of a document that parses is read as geometry too.
// A document that parses must agree with parseDictionary, and geometry must be finite.
#include <cmath>
#include <string>

#include "engine/platform/Plist.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

// Geometry strings longer than this are not worth reading as geometry.
constexpr size_t kMaxGeometryText = 256;

void readGeometry(std::string_view text) {
    if (text.size() > kMaxGeometryText) return;
    if (auto p = qv::Plist::parsePoint(text)) QV_FUZZ_CHECK(std::isfinite(p->x) && std::isfinite(p->y));
    if (auto s = qv::Plist::parseSize(text))
        QV_FUZZ_CHECK(std::isfinite(s->width) && std::isfinite(s->height));
    if (auto r = qv::Plist::parseRect(text)) {
        QV_FUZZ_CHECK(std::isfinite(r->origin.x) && std::isfinite(r->origin.y));
        QV_FUZZ_CHECK(std::isfinite(r->size.width) && std::isfinite(r->size.height));
    }
}

// Visits every value, as a reader of atlases and tables would.
size_t walk(const qv::Value& v, int depth) {
    QV_FUZZ_CHECK(depth <= qv::Plist::kMaxDepth);
    size_t n = 1;
    switch (v.type()) {
        case qv::Value::Type::String:
            readGeometry(v.asString());
            break;
        case qv::Value::Type::Array:
            for (const qv::Value& item : v.asArray()) n += walk(item, depth + 1);
            break;
        case qv::Value::Type::Dict:
            for (const auto& [key, item] : v.asDict()) {
                QV_FUZZ_CHECK(v.find(key) == &item);
                n += walk(item, depth + 1);
            }
            break;
        default:
            (void)v.asInt();
            (void)v.asDouble();
            (void)v.asBool();
            break;
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = qv::fuzz::asText(data, size);
    readGeometry(text);

    const qv::Result<qv::Value> doc = qv::Plist::parse(text);
    const qv::Result<qv::Value::Dict> dict = qv::Plist::parseDictionary(text);
    if (!doc) {
        QV_FUZZ_CHECK(!doc.error().empty());
        QV_FUZZ_CHECK(!dict);
        return 0;
    }
    QV_FUZZ_CHECK(dict.ok() == doc->isDict());
    if (dict) {
        // Same keys (values may hold NaN, which equals nothing).
        QV_FUZZ_CHECK(dict->size() == doc->asDict().size());
        for (const auto& [key, item] : dict.value()) QV_FUZZ_CHECK(doc->find(key) != nullptr);
    }
    walk(doc.value(), 1);
    return 0;
}
