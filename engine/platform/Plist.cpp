/*
 * Parses XML with tinyxml2 and converts the element tree into Values by recursive descent.
 * Plist::parse picks the top element and hands it to a Reader, whose read and readDict call each
 * other for nested containers and record the first error; parseDictionary and loadDictionary build
 * on parse, adding the dict requirement and the file name. Geometry strings take a separate path
 * through Scanner, which consumes its text from the front and shares just the number parsing with
 * the XML side.
 */
#include "engine/platform/Plist.h"

#include <tinyxml2.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace qv {
namespace {

using tinyxml2::XMLElement;

std::string at(const XMLElement* e) {
    return "line " + std::to_string(e->GetLineNum()) + ": ";
}

// The result is a view into the caller's text, so it is valid only as long as that text is.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// GetText gives null for an element without text, so <string></string> becomes "" rather than a
// null view. The view points into the document.
std::string_view textOf(const XMLElement* e) {
    const char* t = e->GetText();
    return t ? std::string_view(t) : std::string_view();
}

// Succeeds only if the whole text is used: "12px" fails, and so does "3.5" read as an integer,
// because parsing stops at the '.'. Values out of range for T fail through ec. from_chars ignores
// the locale, so the decimal point is '.' on every system.
template <class T>
bool parseNumber(std::string_view s, T& out) {
    // from_chars does not accept a leading '+'.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Used for one document. When read or readDict returns false, error holds the reason and the
// output value is not to be used.
struct Reader {
    std::string error;

    bool fail(const XMLElement* e, const std::string& what) {
        // The first message is kept, which is the one closest to the fault. Returning false lets
        // callers write "return fail(...)".
        if (error.empty()) error = at(e) + what;
        return false;
    }

    bool read(const XMLElement* e, int depth, Value& out) {
        // The top element has depth 1 and each container adds one, so level 64 is read and level
        // 65 refused. This bounds the recursion and with it the stack.
        if (depth > Plist::kMaxDepth)
            return fail(e, "nesting deeper than " + std::to_string(Plist::kMaxDepth) + " levels");
        const char* name = e->Name();
        if (std::strcmp(name, "dict") == 0) return readDict(e, depth, out);
        if (std::strcmp(name, "array") == 0) {
            Value::Array items;
            for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
                Value v;
                if (!read(c, depth + 1, v)) return false;
                items.push_back(std::move(v));
            }
            out = Value(std::move(items));
            return true;
        }
        // Text is taken as it stands, without the trimming that numbers get.
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0) {
            out = Value(std::string(textOf(e)));
            return true;
        }
        if (std::strcmp(name, "data") == 0) {
            std::string packed;
            // Base64 is usually wrapped and indented in the file: "AB\n  CD" is stored as "ABCD",
            // still encoded.
            for (char ch : textOf(e))
                if (!std::isspace(static_cast<unsigned char>(ch))) packed += ch;
            out = Value(std::move(packed));
            return true;
        }
        if (std::strcmp(name, "integer") == 0) {
            int64_t i = 0;
            std::string_view t = trim(textOf(e));
            if (!parseNumber(t, i))
                return fail(e, "<integer> \"" + std::string(t) + "\" is not a 64-bit whole number");
            out = Value(i);
            return true;
        }
        if (std::strcmp(name, "real") == 0) {
            double d = 0;
            std::string_view t = trim(textOf(e));
            if (!parseNumber(t, d)) return fail(e, "<real> \"" + std::string(t) + "\" is not a number");
            out = Value(d);
            return true;
        }
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            // Just "true" and "false" reach this line, so the first letter decides.
            out = Value(name[0] == 't');
            return true;
        }
        return fail(e, "unknown element <" + std::string(name) + ">");
    }

    // Walks the children in pairs: k is a key and v the sibling after it. An empty dict gives an
    // empty Value::Dict.
    bool readDict(const XMLElement* e, int depth, Value& out) {
        Value::Dict dict;
        for (const XMLElement* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
            if (std::strcmp(k->Name(), "key") != 0)
                return fail(k, "<dict> expects a <key>, found <" + std::string(k->Name()) + ">");
            std::string key(textOf(k));
            const XMLElement* v = k->NextSiblingElement();
            if (!v) return fail(k, "<key> \"" + key + "\" has no value");
            // Two keys in a row mean the first has no value: the message names the first key but
            // carries the line of the second.
            if (std::strcmp(v->Name(), "key") == 0) return fail(v, "<key> \"" + key + "\" has no value");
            Value value;
            if (!read(v, depth + 1, value)) return false;
            dict.insert_or_assign(std::move(key), std::move(value));
            // Moves onto the value, so that the loop's own step lands on the next key.
            k = v;
        }
        out = Value(std::move(dict));
        return true;
    }
};

// A cursor over a geometry string such as "{{1,2},{3,4}}"; spaces are allowed anywhere.
struct Scanner {
    // The part not yet consumed, a view into the caller's string.
    std::string_view s;
    void skip() {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    }
    // On a mismatch only leading spaces have been consumed, so another character may still be
    // tried.
    bool eat(char c) {
        skip();
        if (s.empty() || s.front() != c) return false;
        s.remove_prefix(1);
        return true;
    }
    // The token runs to the next ',', '}' or space: from "12.5,3}" it takes "12.5" and leaves
    // ",3}". An empty token, as in "{,3}", fails in parseNumber.
    bool number(float& out) {
        skip();
        size_t n = 0;
        while (n < s.size() && s[n] != ',' && s[n] != '}' && !std::isspace(static_cast<unsigned char>(s[n])))
            ++n;
        // from_chars also accepts "inf" and "nan", which have no place in geometry, hence the
        // isfinite test.
        if (!parseNumber(s.substr(0, n), out) || !std::isfinite(out)) return false;
        s.remove_prefix(n);
        return true;
    }
    // Relies on && running left to right and stopping at the first failure. a may already be set
    // when the pair fails, so callers drop their result in that case.
    bool pair(float& a, float& b) { return eat('{') && number(a) && eat(',') && number(b) && eat('}'); }
    // Separates "{1,2} " from "{1,2}x": trailing spaces are fine, other text is not.
    bool done() {
        skip();
        return s.empty();
    }
};

}  // namespace

// The elements belong to doc and die with it; Reader copies the text into strings, so the returned
// Value does not depend on doc or xml.
Result<Value> Plist::parse(std::string_view xml) {
    tinyxml2::XMLDocument doc;
    // The length is passed along because a string_view need not end in a NUL.
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        return Result<Value>::failure(std::string("not well-formed XML: ") + doc.ErrorStr());
    }
    const XMLElement* root = doc.RootElement();
    if (!root) return Result<Value>::failure("empty document");
    const XMLElement* top = root;
    // Inside <plist> the value may be of any kind that Reader knows, such as a lone <string>; a
    // bare root must be a container.
    if (std::strcmp(root->Name(), "plist") == 0) {
        top = root->FirstChildElement();
        if (!top) return Result<Value>::failure(at(root) + "<plist> holds no value");
        if (const XMLElement* extra = top->NextSiblingElement())
            return Result<Value>::failure(at(extra) + "<plist> holds more than one value");
    } else if (std::strcmp(root->Name(), "dict") != 0 && std::strcmp(root->Name(), "array") != 0) {
        return Result<Value>::failure(at(root) + "root element <" + root->Name() +
                                      "> is not <plist>, <dict> or <array>");
    }
    Reader reader;
    Value v;
    if (!reader.read(top, 1, v)) return Result<Value>::failure(reader.error);
    return v;
}

Result<Value::Dict> Plist::parseDictionary(std::string_view xml) {
    Result<Value> r = parse(xml);
    if (!r) return Result<Value::Dict>::failure(r.error());
    if (!r->isDict())
        return Result<Value::Dict>::failure(std::string("the root value is a ") + Value::typeName(r->type()) +
                                            ", not a dict");
    return r->asDict();
}

Result<Value::Dict> Plist::loadDictionary(std::string_view name, const FileUtils& files) {
    std::optional<std::string> text = files.getStringFromFile(name);
    if (!text) return Result<Value::Dict>::failure(std::string(name) + ": file not found");
    Result<Value::Dict> r = parseDictionary(*text);
    if (!r) return Result<Value::Dict>::failure(std::string(name) + ": " + r.error());
    return r;
}

std::optional<Vec2> Plist::parsePoint(std::string_view text) {
    Scanner sc{text};
    Vec2 p;
    if (!sc.pair(p.x, p.y) || !sc.done()) return std::nullopt;
    return p;
}

std::optional<Size> Plist::parseSize(std::string_view text) {
    Scanner sc{text};
    Size sz;
    if (!sc.pair(sz.width, sz.height) || !sc.done()) return std::nullopt;
    return sz;
}

std::optional<Rect> Plist::parseRect(std::string_view text) {
    Scanner sc{text};
    Rect r;
    // For "{{1,2},{3,4}}" the steps consume "{", "{1,2}", ",", "{3,4}" and "}" in turn, and done()
    // then requires that nothing is left.
    if (!sc.eat('{') || !sc.pair(r.origin.x, r.origin.y) || !sc.eat(',') ||
        !sc.pair(r.size.width, r.size.height) || !sc.eat('}') || !sc.done())
        return std::nullopt;
    return r;
}

}  // namespace qv
