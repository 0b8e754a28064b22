/*
 * Checks the reading of XML property lists into Value trees, the errors for bad input, the
 * geometry strings used in atlases, and the typed reads of Value. Most tests hand text to
 * Plist::parse or parseDictionary and get a Result that holds either the value or an error text.
 * loadDictionary puts a FileUtils lookup in front and the file name into its errors. The last test
 * needs no XML and checks what Value returns when asked for a type it does not hold.
 */
#include "engine/platform/Plist.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/platform/PlatformTestSupport.h"

namespace qv {
namespace {

const char* const kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

std::string plist(const std::string& body) {
    return kHeader + std::string("<plist version=\"1.0\">\n") + body + "\n</plist>\n";
}

// The innermost array is empty, so depth is exactly the number of nested arrays.
std::string nestedArrays(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<array>";
    for (int i = 0; i < depth; ++i) s += "</array>";
    return s;
}

TEST(Plist, ReadsEveryElementType) {
    Result<Value::Dict> r = Plist::parseDictionary(plist(R"(<dict>
    <key>win</key><string>Bien joué &amp; bravo</string>
    <key>empty</key><string></string>
    <key>spaced</key><string>  two  words </string>
    <key>count</key><integer> -42 </integer>
    <key>big</key><integer>9007199254740993</integer>
    <key>ratio</key><real>0.25</real>
    <key>exp</key><real>-1.5e3</real>
    <key>yes</key><true/>
    <key>no</key><false/>
    <key>when</key><date>2024-02-29T09:30:00Z</date>
    <key>blob</key><data>
        SGVs
        bG8=
    </data>
    <key>list</key><array><integer>1</integer><string>two</string><array/><dict/></array>
    <key>nested</key><dict><key>inner</key><dict><key>deep</key><true/></dict></dict>
    <key>dup</key><integer>1</integer>
    <key>dup</key><integer>2</integer>
</dict>)"));
    ASSERT_TRUE(r.ok()) << r.error();
    const Value v(r.value());
    EXPECT_EQ(v["win"].asString(), "Bien joué & bravo");
    EXPECT_TRUE(v["empty"].isString());
    EXPECT_EQ(v["empty"].asString(), "");
    // Strings keep their spaces, whereas the padded integer checked next is trimmed to -42.
    EXPECT_EQ(v["spaced"].asString(), "  two  words ");
    EXPECT_EQ(v["count"].asInt(), -42);
    // This is 2^53 + 1, which no double holds exactly, so the check fails if integers pass through
    // floating point on the way.
    EXPECT_EQ(v["big"].asInt(), 9007199254740993);
    EXPECT_TRUE(v["ratio"].isReal());
    EXPECT_DOUBLE_EQ(v["ratio"].asDouble(), 0.25);
    EXPECT_DOUBLE_EQ(v["exp"].asDouble(), -1500.0);
    EXPECT_EQ(v["yes"], Value(true));
    EXPECT_EQ(v["no"], Value(false));
    // Dates stay text as written and are not turned into a time.
    EXPECT_EQ(v["when"].asString(), "2024-02-29T09:30:00Z");
    // Data is not decoded either: line breaks and indentation are dropped and the encoded text is
    // kept.
    EXPECT_EQ(v["blob"].asString(), "SGVsbG8=");
    ASSERT_EQ(v["list"].size(), 4u);
    EXPECT_EQ(v["list"][0].asInt(), 1);
    EXPECT_EQ(v["list"][1].asString(), "two");
    EXPECT_TRUE(v["list"][2].isArray());
    EXPECT_TRUE(v["list"][3].isDict());
    EXPECT_TRUE(v["nested"]["inner"]["deep"].asBool());
    // The last value of a repeated key wins, so the 15 keys written at the top level make 14
    // entries.
    EXPECT_EQ(v["dup"].asInt(), 2);
    EXPECT_EQ(v.size(), 14u);
}

TEST(Plist, ReadsAnAtlasAndItsGeometryStrings) {
    Result<Value> r = Plist::parse(plist(R"(<dict>
    <key>frames</key>
    <dict>
        <key>Hexagonal.png</key>
        <dict>
            <key>frame</key><string>{{2,4},{60,70}}</string>
            <key>offset</key><string>{-1.5,2}</string>
            <key>rotated</key><true/>
            <key>sourceColorRect</key><string>{{ 0, 1 }, { 60, 70 }}</string>
            <key>sourceSize</key><string>{64,72}</string>
        </dict>
    </dict>
    <key>metadata</key>
    <dict><key>format</key><integer>2</integer><key>textureFileName</key><string>GameHex.png</string></dict>
</dict>)"));
    ASSERT_TRUE(r.ok()) << r.error();
    // The dot in Hexagonal.png is part of the key, which is looked up whole and not as a path.
    const Value& frame = (*r)["frames"]["Hexagonal.png"];
    EXPECT_EQ(Plist::parseRect(frame["frame"].asString()), Rect(2, 4, 60, 70));
    // Blanks inside the braces are allowed, as this string has them around its numbers.
    EXPECT_EQ(Plist::parseRect(frame["sourceColorRect"].asString()), Rect(0, 1, 60, 70));
    EXPECT_EQ(Plist::parsePoint(frame["offset"].asString()), Vec2(-1.5f, 2));
    EXPECT_EQ(Plist::parseSize(frame["sourceSize"].asString()), Size(64, 72));
    EXPECT_TRUE(frame["rotated"].asBool());
    EXPECT_EQ((*r)["metadata"]["textureFileName"].asString(), "GameHex.png");
}

TEST(Plist, AcceptsABareRootDictOrArray) {
    // The <plist> wrapper and the header lines may be absent, but the root must still be a
    // container: the table in the next test has a bare <string> refused.
    EXPECT_EQ(Plist::parse("<dict><key>a</key><integer>1</integer></dict>")->size(), 1u);
    EXPECT_EQ(Plist::parse("<array><true/><false/></array>")->size(), 2u);
}

TEST(Plist, RefusesMalformedInputWithAReadableError) {
    // Errors are matched by a fragment, as the full text may also carry a line number. A key
    // without a value is refused even when another key follows, so pairs cannot slip by one.
    // Integers must fill their element and fit 64 bits: 99999999999999999999 lies above the
    // largest, 9223372036854775807, and is refused instead of being clamped.
    struct Case {
        std::string xml;
        const char* error;  // a part of the expected message
    } cases[] = {
        {"", "not well-formed"},
        {"<plist><dict>", "not well-formed"},
        {"this is not xml", "not well-formed"},
        {plist("<dict><key>a</key></dict>"), "<key> \"a\" has no value"},
        {plist("<dict><key>a</key><key>b</key><string/></dict>"), "<key> \"a\" has no value"},
        {plist("<dict><string>orphan</string></dict>"), "<dict> expects a <key>, found <string>"},
        {plist("<dict><key>a</key><colour>red</colour></dict>"), "unknown element <colour>"},
        {plist("<dict><key>n</key><integer>12a</integer></dict>"), "<integer> \"12a\" is not"},
        {plist("<dict><key>n</key><integer></integer></dict>"), "<integer> \"\" is not"},
        {plist("<dict><key>n</key><integer>99999999999999999999</integer></dict>"), "is not a 64-bit"},
        {plist("<dict><key>n</key><integer>1.5</integer></dict>"), "is not a 64-bit"},
        {plist("<dict><key>x</key><real>abc</real></dict>"), "<real> \"abc\" is not a number"},
        {plist(""), "<plist> holds no value"},
        {plist("<dict/><dict/>"), "<plist> holds more than one value"},
        {"<string>x</string>", "root element <string> is not"},
        {plist(nestedArrays(70)), "nesting deeper than 64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Result<Value> r = Plist::parse(c.xml);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
    }
}

TEST(Plist, NestingUpToTheLimitIsRead) {
    // One array for each permitted level, so the surrounding <plist> element must not count as a
    // level itself.
    Result<Value> r = Plist::parse(plist(nestedArrays(Plist::kMaxDepth)));
    ASSERT_TRUE(r.ok()) << r.error();
}

TEST(Plist, ErrorsNameTheLine) {
    Result<Value> r =
        Plist::parse("<plist>\n<dict>\n<key>a</key><string>x</string>\n<key>b</key>\n</dict>\n</plist>");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "line 4: <key> \"b\" has no value");
}

TEST(Plist, DictionaryReaderRefusesOtherRoots) {
    // Plist::parse takes an array as the root; the dictionary reader insists on a dict and names
    // the type it found.
    Result<Value::Dict> r = Plist::parseDictionary(plist("<array/>"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "the root value is a array, not a dict");
}

TEST(Plist, LoadsThroughFileUtilsAndNamesTheFileInErrors) {
    test::TempDir tmp;
    test::writeFile(tmp / "languages/en.plist", plist("<dict><key>win</key><string>VICTORY</string></dict>"));
    test::writeFile(tmp / "languages/bad.plist", plist("<dict><key>win</key>"));
    FileUtils files;
    // No search paths are set, so the names below resolve directly under the root.
    files.setResourceRoot(tmp.path());

    Result<Value::Dict> en = Plist::loadDictionary("languages/en.plist", files);
    ASSERT_TRUE(en.ok()) << en.error();
    EXPECT_EQ(en->at("win").asString(), "VICTORY");

    Result<Value::Dict> bad = Plist::loadDictionary("languages/bad.plist", files);
    ASSERT_FALSE(bad.ok());
    // An rfind limited to position 0 is a test for how the text starts; the parser's details after
    // this prefix may vary.
    EXPECT_EQ(bad.error().rfind("languages/bad.plist: not well-formed", 0), 0u) << bad.error();

    Result<Value::Dict> missing = Plist::loadDictionary("languages/xx.plist", files);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "languages/xx.plist: file not found");
}

TEST(Plist, GeometryStrings) {
    EXPECT_EQ(Plist::parsePoint("{0,0}"), Vec2(0, 0));
    // Blanks around the parts are skipped, and signs and exponents belong to the number: 1e1 reads
    // as 10.
    EXPECT_EQ(Plist::parsePoint(" { -3 , 4.5 } "), Vec2(-3, 4.5f));
    EXPECT_EQ(Plist::parsePoint("{+1,1e1}"), Vec2(1, 10));
    EXPECT_EQ(Plist::parseRect("{{1,2},{3,4}}"), Rect(1, 2, 3, 4));
    // Points and sizes have the same form and share this list. The text must be used up to its
    // end, so "{1,2}x" fails, and nan and inf are refused although the C library's number parsing
    // would take them.
    for (const char* bad : {"", "{}", "{1}", "{1,2", "1,2", "{1,2,3}", "{a,b}", "{1,2}x", "{1;2}", "{nan,1}",
                            "{inf,1}", "{{1,2}}"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Plist::parsePoint(bad).has_value());
        EXPECT_FALSE(Plist::parseSize(bad).has_value());
    }
    // A point is no rectangle, and the braces, the commas and the number of pairs must match
    // exactly.
    for (const char* bad :
         {"{1,2}", "{{1,2},{3}}", "{{1,2},{3,4}", "{{1,2},{3,4}}}", "{{1,2}{3,4}}", "{{1,2},{3,4},{5,6}}"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Plist::parseRect(bad).has_value());
    }
}

TEST(Value, ReadsOfTheWrongTypeGiveTheDefault) {
    Value s("12");
    // Text is not converted even when it looks like a number, so the caller's default comes back.
    EXPECT_EQ(s.asInt(7), 7);
    EXPECT_EQ(s.asBool(true), true);
    EXPECT_TRUE(Value(3).asArray().empty());
    // A key looked up in a number, or an index past the end, gives a default-built Value, so
    // lookups can be chained without a check at each step. find reports the same miss as a null
    // pointer.
    EXPECT_EQ(Value(3)["key"], Value());
    EXPECT_EQ(Value(3).find("key"), nullptr);
    EXPECT_EQ(Value(Value::Array{1, 2})[5], Value());
    // Numbers do convert among themselves: reals are cut towards zero, and 1e300 stops at
    // INT64_MAX, where a plain cast would be undefined behaviour.
    EXPECT_EQ(Value(2.9).asInt(), 2);
    EXPECT_EQ(Value(-2.9).asInt(), -2);
    EXPECT_EQ(Value(1e300).asInt(), INT64_MAX);
    EXPECT_EQ(Value(true).asInt(), 1);
    EXPECT_DOUBLE_EQ(Value(int64_t{5}).asDouble(), 5.0);
    EXPECT_EQ(Value(5).asString(), "");
}

}  // namespace
}  // namespace qv
