/*
 * Checks that objects written to a text archive come back equal, and that damaged text gives
 * defaults or null instead of a crash. An object writes its fields to a KeyedArchiver under string
 * keys; the unarchiver finds the class by its registered name, creates it and lets initWithCoder
 * read the same keys. The sample builders and comparison helpers below serve the round trips,
 * while the other tests feed handwritten archives. The last tests limit nesting depth and keep
 * number text independent of the global locale.
 */
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Coding.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <stdexcept>

using namespace platform;

// Every kind of value a placed sticker or an adjustment set stores.
class ArchiveTestItem : public Object, public Coding {
public:
    std::int32_t count = 0;
    std::int64_t big = 0;
    float scale = 0;
    double precise = 0;
    bool visible = false;
    std::string label;
    MediaTime position;
    std::filesystem::path file;
    AffineTransform transform;
    Point offset;
    Size size;
    Rect frame;
    std::vector<float> color;

    // Each key here must match the one in initWithCoder. A mismatch raises no error, because a
    // missing key just decodes to its default.
    void encodeWithCoder(KeyedArchiver& coder) const override {
        coder.encodeInt32(count, "count");
        coder.encodeInt64(big, "big");
        coder.encodeFloat(scale, "scale");
        coder.encodeDouble(precise, "precise");
        coder.encodeBool(visible, "visible");
        coder.encodeString(label, "label");
        coder.encodeMediaTime(position, "position");
        coder.encodeURL(file, "file");
        coder.encodeAffineTransform(transform, "transform");
        coder.encodePoint(offset, "offset");
        coder.encodeSize(size, "size");
        coder.encodeRect(frame, "frame");
        coder.encodeFloatArray(color, "color");
    }
    // Answers true even when keys are missing, so such an item still decodes, with default values
    // in those fields.
    bool initWithCoder(KeyedUnarchiver& coder) override {
        count = coder.decodeInt32("count");
        big = coder.decodeInt64("big");
        scale = coder.decodeFloat("scale");
        precise = coder.decodeDouble("precise");
        visible = coder.decodeBool("visible");
        label = coder.decodeString("label");
        position = coder.decodeMediaTime("position");
        file = coder.decodeURL("file");
        transform = coder.decodeAffineTransform("transform");
        offset = coder.decodePoint("offset");
        size = coder.decodeSize("size");
        frame = coder.decodeRect("frame");
        color = coder.decodeFloatArray("color");
        return true;
    }
};

// Holds objects, lists of objects and a nested container, as a source handler or favourite does.
class ArchiveTestGroup : public Object, public Coding {
public:
    std::shared_ptr<ArchiveTestItem> main;
    std::vector<std::shared_ptr<ArchiveTestItem>> items;
    std::shared_ptr<ArchiveTestGroup> child;
    std::vector<std::string> names;
    std::int32_t stateValue = 0;

    // Encoding a child calls this method again for it, so the archive nests as deeply as the chain
    // of children.
    void encodeWithCoder(KeyedArchiver& coder) const override {
        coder.encodeObject(main, "main");
        coder.encodeObjectArrayOf(items, "items");
        coder.encodeObject(child, "child");
        coder.encodeStringArray(names, "names");
        // The state has an archiver of its own and so a separate set of keys, which cannot collide
        // with those of the group.
        KeyedArchiver state;
        state.encodeInt32(stateValue, "Scene.value");
        coder.encodeArchive(state, "stateDictionary");
    }
    bool initWithCoder(KeyedUnarchiver& coder) override {
        main = coder.decodeObjectAs<ArchiveTestItem>("main");
        items = coder.decodeObjectArrayAs<ArchiveTestItem>("items");
        child = coder.decodeObjectAs<ArchiveTestGroup>("child");
        names = coder.decodeStringArray("names");
        // Without a nested archive decodeArchive answers null and stateValue keeps the value it
        // had.
        if (auto state = coder.decodeArchive("stateDictionary")) stateValue = state->decodeInt32("Scene.value");
        return true;
    }
};

// Never decodes: x = 2 throws and every other value is refused. Its own encoder writes 1, so the
// throwing case needs a handwritten archive.
class ArchiveTestRefusing : public Object, public Coding {
public:
    void encodeWithCoder(KeyedArchiver& coder) const override { coder.encodeInt32(1, "x"); }
    bool initWithCoder(KeyedUnarchiver& coder) override {
        if (coder.decodeInt32("x") == 2) throw std::out_of_range("ArchiveTestRefusing: index");
        return false;
    }
};

// Registered but without Coding, so the archiver can neither write it nor fill it in.
class ArchiveTestNotCoding : public Object {};

// The unarchiver knows only the class name from the text, and these registrations let it create
// the object.
VANTOR_REGISTER_ROOT_CLASS(ArchiveTestItem);
VANTOR_REGISTER_ROOT_CLASS(ArchiveTestGroup);
VANTOR_REGISTER_ROOT_CLASS(ArchiveTestRefusing);
VANTOR_REGISTER_ROOT_CLASS(ArchiveTestNotCoding);

namespace {

std::shared_ptr<ArchiveTestItem> sampleItem(int seed) {
    auto item = std::make_shared<ArchiveTestItem>();
    item->count = -7 * seed;
    // Values this close to the 64-bit limit do not fit in a double; one read through a double
    // would round up to 2^63 and fail the comparison.
    item->big = std::numeric_limits<std::int64_t>::max() - seed;
    // 0.1 has no exact binary form, so the float and the double show whether the text keeps full
    // precision for each type.
    item->scale = 0.1f * float(seed);
    item->precise = 0.1 * seed;
    item->visible = seed % 2 == 1;
    // The quotes and the non-ASCII letter have to survive escaping in the text.
    item->label = "Sticker \"" + std::to_string(seed) + "\" ü";
    item->position = MediaTime::make(1001 * seed, 30000);
    item->file = "/tmp/album/00000000" + std::to_string(seed) + ".mov";
    item->transform = AffineTransform::makeRotation(0.3f * float(seed)).translated(2, 3);
    item->offset = {1.5f, -2.25f * float(seed)};
    item->size = {320, 240.5f};
    item->frame = Rect::make(-1, 2, 3.75f, 4);
    item->color = {0.2f, 0.4f, 1.0f / 3.0f};
    return item;
}

// Floating-point fields are compared exactly, since a round trip is meant to lose nothing.
void expectSameItem(const ArchiveTestItem& a, const ArchiveTestItem& b) {
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.big, b.big);
    EXPECT_EQ(a.scale, b.scale);
    EXPECT_EQ(a.precise, b.precise);
    EXPECT_EQ(a.visible, b.visible);
    EXPECT_EQ(a.label, b.label);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.file, b.file);
    EXPECT_EQ(a.transform, b.transform);
    EXPECT_EQ(a.offset, b.offset);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.frame, b.frame);
    EXPECT_EQ(a.color, b.color);
}

// Has two levels: the child has a main item and a state but no items, names or child, so empty
// lists and a null pointer are covered too.
std::shared_ptr<ArchiveTestGroup> sampleGroup() {
    auto group = std::make_shared<ArchiveTestGroup>();
    group->main = sampleItem(1);
    group->items = {sampleItem(2), sampleItem(3)};
    group->names = {"a", "b"};
    group->stateValue = 42;
    group->child = std::make_shared<ArchiveTestGroup>();
    group->child->main = sampleItem(4);
    group->child->stateValue = 7;
    return group;
}

// The original must have a main item, because it is dereferenced without a check.
void expectSameGroup(const ArchiveTestGroup& decoded, const ArchiveTestGroup& original) {
    ASSERT_NE(decoded.main, nullptr);
    expectSameItem(*decoded.main, *original.main);
    ASSERT_EQ(decoded.items.size(), original.items.size());
    for (std::size_t i = 0; i < decoded.items.size(); ++i) expectSameItem(*decoded.items[i], *original.items[i]);
    EXPECT_EQ(decoded.names, original.names);
    EXPECT_EQ(decoded.stateValue, original.stateValue);
    // Both must agree on having a child before the recursion dereferences the two pointers. It
    // ends at the first pair without one.
    ASSERT_EQ(decoded.child != nullptr, original.child != nullptr);
    if (decoded.child) expectSameGroup(*decoded.child, *original.child);
}

} // namespace

class KeyedArchiverTest : public TempHomeTest {};

TEST_F(KeyedArchiverTest, NestedObjectsAndEveryValueKindRoundTrip) {
    const auto group = sampleGroup();
    const std::string text = KeyedArchiver::archivedStringWithRootObject(group);
    auto decoded = std::dynamic_pointer_cast<ArchiveTestGroup>(KeyedUnarchiver::unarchiveRootObject(text));
    ASSERT_NE(decoded, nullptr);
    expectSameGroup(*decoded, *group);
    // The innermost group had no child, and decoding must not invent an empty one.
    EXPECT_EQ(decoded->child->child, nullptr);

    const auto file = homePath() / "state.archive";
    KeyedArchiver archiver;
    // The file route stores the group under a key chosen by the caller, unlike the root-object
    // call above.
    archiver.encodeObject(group, "SourceHandler");
    ASSERT_TRUE(archiver.writeToFile(file));
    auto fromFile = KeyedUnarchiver::fromFile(file);
    ASSERT_NE(fromFile, nullptr);
    auto again = fromFile->decodeObjectAs<ArchiveTestGroup>("SourceHandler");
    ASSERT_NE(again, nullptr);
    expectSameGroup(*again, *group);
}

TEST_F(KeyedArchiverTest, FloatsDoublesAndIntsKeepTheirKinds) {
    KeyedArchiver archiver;
    archiver.encodeFloat(0.1f, "float");
    archiver.encodeDouble(0.1, "double");
    // A whole number must stay a Double and must not turn into an integer because its text needs
    // no decimals.
    archiver.encodeDouble(2.0, "wholeDouble");
    archiver.encodeInt32(2, "int");
    archiver.encodeInt64(2, "int64");
    archiver.encodeBool(true, "bool");
    // JSON has no number for infinity or NaN, yet both must come back with the right kind and
    // value.
    archiver.encodeFloat(std::numeric_limits<float>::infinity(), "inf");
    archiver.encodeDouble(std::nan(""), "nan");
    auto decoded = KeyedUnarchiver::fromString(archiver.toString());
    ASSERT_NE(decoded, nullptr);
    const std::pair<const char*, ArchiveValueKind> kinds[] = {
        {"float", ArchiveValueKind::Float}, {"double", ArchiveValueKind::Double},
        {"wholeDouble", ArchiveValueKind::Double}, {"int", ArchiveValueKind::Int32},
        {"int64", ArchiveValueKind::Int64}, {"bool", ArchiveValueKind::Bool},
        {"inf", ArchiveValueKind::Float}, {"nan", ArchiveValueKind::Double},
    };
    for (const auto& [key, kind] : kinds) EXPECT_EQ(decoded->kindForKey(key), kind) << key;
    EXPECT_EQ(decoded->decodeFloat("float"), 0.1f);
    EXPECT_EQ(decoded->decodeDouble("double"), 0.1);
    // 0.1f widened is about 0.10000000149, which differs from the double 0.1.
    EXPECT_EQ(decoded->decodeDouble("float"), double(0.1f)) << "a float widens, it is not re-read as 0.1";
    EXPECT_EQ(decoded->decodeFloat("double"), 0.1f);
    EXPECT_EQ(decoded->decodeFloat("int"), 2.0f);
    EXPECT_EQ(decoded->decodeInt32("wholeDouble"), 2);
    EXPECT_EQ(decoded->decodeFloat("inf"), std::numeric_limits<float>::infinity());
    // NaN never equals itself, so it needs isnan() and not EXPECT_EQ.
    EXPECT_TRUE(std::isnan(decoded->decodeDouble("nan")));
    // The float is written with the short digits 0.1 and a tag for its kind, not with the long
    // digits of its double value.
    EXPECT_NE(archiver.toString().find("\"$float\":0.1}"), std::string::npos) << archiver.toString();
}

TEST_F(KeyedArchiverTest, MissingKeysAnswerDefaultsAndPresenceIsReported) {
    KeyedArchiver archiver;
    archiver.encodeFloat(0.25f, "exposure");
    archiver.encodeObject(nullptr, "secondEffect");
    auto decoded = KeyedUnarchiver::fromString(archiver.toString());
    ASSERT_NE(decoded, nullptr);
    EXPECT_TRUE(decoded->containsValueForKey("exposure"));
    EXPECT_FALSE(decoded->containsValueForKey("zoom"));
    EXPECT_FALSE(decoded->containsValueForKey("secondEffect")) << "a null object is not written";
    EXPECT_EQ(decoded->decodeFloat("zoom"), 0.0f);
    EXPECT_EQ(decoded->decodeInt32("zoom"), 0);
    EXPECT_EQ(decoded->decodeString("exposure"), "") << "a number is no string";
    EXPECT_EQ(decoded->decodeObject("exposure"), nullptr);
    // A missing transform reads as the identity and not as six zeros, which would collapse
    // everything it is applied to.
    EXPECT_EQ(decoded->decodeAffineTransform("zoom"), AffineTransform::identity());
    EXPECT_EQ(decoded->decodeMediaTime("zoom"), MediaTime{});
    EXPECT_EQ(decoded->decodeArchive("exposure"), nullptr);
    EXPECT_TRUE(decoded->decodeObjectArray("exposure").empty());
    // The null object left no trace, so a reader cannot tell a null from a key that was never
    // written.
    EXPECT_EQ(decoded->allKeys(), std::vector<std::string>{"exposure"});
}

TEST_F(KeyedArchiverTest, ObjectsThatCannotBeMadeDecodeAsNull) {
    auto refusing = std::make_shared<ArchiveTestRefusing>();
    KeyedArchiver archiver;
    archiver.encodeObject(refusing, "refusing");
    archiver.encodeObject(std::make_shared<ArchiveTestNotCoding>(), "notCoding");
    // Of the four entries only the two items survive. The refused one and the null are dropped
    // without leaving gaps, so indexes may shift.
    archiver.encodeObjectArray({sampleItem(1), refusing, nullptr, sampleItem(2)}, "list");
    auto decoded = KeyedUnarchiver::fromString(archiver.toString());
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->decodeObject("refusing"), nullptr) << "initWithCoder said no";
    EXPECT_FALSE(decoded->containsValueForKey("notCoding"));
    const auto list = decoded->decodeObjectArrayAs<ArchiveTestItem>("list");
    ASSERT_EQ(list.size(), 2u);
    // The second survivor was built from seed 2, and -7 * 2 = -14.
    EXPECT_EQ(list[1]->count, -14);

    const std::string hostile[] = {
        // unknown class
        R"({"$archive":"vantor","$version":1,"$top":{"o":{"$class":"NoSuchClass","$values":{}}}})",
        // a registered class that does not answer Coding
        R"({"$archive":"vantor","$version":1,"$top":{"o":{"$class":"ArchiveTestNotCoding","$values":{}}}})",
        // initWithCoder throws
        R"({"$archive":"vantor","$version":1,"$top":{"o":{"$class":"ArchiveTestRefusing","$values":{"x":2}}}})",
        // values of the wrong shape
        R"({"$archive":"vantor","$version":1,"$top":{"o":{"$class":"ArchiveTestItem","$values":[]}}})",
        R"({"$archive":"vantor","$version":1,"$top":{"o":{"$class":7,"$values":{}}}})",
    };
    for (const std::string& text : hostile) {
        auto unarchiver = KeyedUnarchiver::fromString(text);
        // The archive itself is valid in each case. Only the object inside fails, so the error
        // stays with that one key and does not spoil the rest.
        ASSERT_NE(unarchiver, nullptr) << text;
        EXPECT_EQ(unarchiver->decodeObject("o"), nullptr) << text;
    }
}

TEST_F(KeyedArchiverTest, BrokenInputNeverCrashes) {
    // An archive needs "$archive" to be "vantor" and "$top" to be an object. The last text is
    // given its length because it begins with a zero byte, where a plain literal would end.
    const std::string notArchives[] = {"", "{", "[]", "null", R"({"$top":{}})", R"({"$archive":"other","$top":{}})",
                                       R"({"$archive":"vantor","$top":[]})", std::string("\0\xff", 2)};
    for (const std::string& text : notArchives) EXPECT_EQ(KeyedUnarchiver::fromString(text), nullptr) << text;
    EXPECT_EQ(KeyedUnarchiver::fromFile(homePath() / "missing"), nullptr);

    // The header is valid and "$version" may be left out, so this text opens; each value then
    // fails alone when it is read.
    auto wrongShapes = KeyedUnarchiver::fromString(R"({"$archive":"vantor","$top":{
        "transform":{"$transform":[1,2,"x",4,5,6]}, "point":{"$point":[1]}, "time":{"$time":[1.5,2]},
        "url":{"$url":5}, "float":{"$float":"many"}, "int":1e300, "neg":-1e300, "ints":[1,"a",2.7,true],
        "strings":["a",1,{"b":2}], "dict":{"$dict":[]}, "unknown":{"$whatever":1}}})");
    ASSERT_NE(wrongShapes, nullptr);
    EXPECT_EQ(wrongShapes->decodeAffineTransform("transform"), AffineTransform::identity());
    EXPECT_EQ(wrongShapes->decodePoint("point"), Point{});
    // A time needs whole numbers, so 1.5 makes the whole value fall back to the default.
    EXPECT_EQ(wrongShapes->decodeMediaTime("time"), MediaTime{});
    EXPECT_EQ(wrongShapes->decodeURL("url"), std::filesystem::path());
    EXPECT_EQ(wrongShapes->decodeFloat("float"), 0.0f);
    // Numbers beyond the range are held at the nearest limit, because casting such a double to an
    // integer is undefined in C++.
    EXPECT_EQ(wrongShapes->decodeInt32("int"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(wrongShapes->decodeInt32("neg"), std::numeric_limits<std::int32_t>::min());
    // From [1, "a", 2.7, true] the text is skipped, 2.7 is cut to 2 and true counts as 1.
    EXPECT_EQ(wrongShapes->decodeInt32Array("ints"), (std::vector<std::int32_t>{1, 2, 1}));
    // Numbers are not turned into text; entries that are not strings are dropped.
    EXPECT_EQ(wrongShapes->decodeStringArray("strings"), std::vector<std::string>{"a"});
    EXPECT_EQ(wrongShapes->decodeArchive("dict"), nullptr);
    EXPECT_EQ(wrongShapes->kindForKey("unknown"), ArchiveValueKind::None);
}

TEST_F(KeyedArchiverTest, DeepNestingStopsAtTheLimit) {
    // A chain deeper than the limit, as a reference cycle would make.
    auto root = std::make_shared<ArchiveTestGroup>();
    // Walks down as the chain grows, while root keeps the whole chain alive.
    auto at = root;
    for (int i = 0; i < KeyedUnarchiver::maxDepth + 10; ++i) {
        at->child = std::make_shared<ArchiveTestGroup>();
        at = at->child;
    }
    auto decoded = std::dynamic_pointer_cast<ArchiveTestGroup>(
        KeyedUnarchiver::unarchiveRootObject(KeyedArchiver::archivedStringWithRootObject(root)));
    ASSERT_NE(decoded, nullptr);
    int depth = 0;
    // The root counts as 1, so the result is the number of groups that survived the cut.
    for (auto g = decoded; g; g = g->child) ++depth;
    EXPECT_LE(depth, KeyedUnarchiver::maxDepth);
    // The lower bound is loose: it leaves the exact cut open but fails if decoding gives up much
    // too early.
    EXPECT_GT(depth, KeyedUnarchiver::maxDepth / 2);

    // A hostile archive nested far deeper is refused level by level, not by crashing.
    std::string text = R"({"$archive":"vantor","$top":{"o":)";
    for (int i = 0; i < 2000; ++i) text += R"({"$class":"ArchiveTestGroup","$values":{"child":)";
    text += "0";
    // Each level opened two braces, one for the object and one for its values, so each gets two
    // closing ones; the line after closes "$top" and the archive.
    for (int i = 0; i < 2000; ++i) text += "}}";
    text += "}}";
    auto hostile = KeyedUnarchiver::fromString(text);
    ASSERT_NE(hostile, nullptr);
    // The outer group still decodes although its deep descendants are refused, so a refused child
    // does not make its parents fail.
    EXPECT_NE(hostile->decodeObject("o"), nullptr);
}

namespace {

// Writes 1.5 as 1,5 and 1234567 as 1.234.567, so both a changed decimal sign and inserted
// separators would show up in the archive text.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Run under different global locales. It checks the text itself as well as the values, since a
// writer and a reader that both used commas would still agree with each other.
void expectCLocaleNumbers() {
    KeyedArchiver archiver;
    archiver.encodeFloat(1.5f, "float");
    archiver.encodeDouble(2.25, "double");
    archiver.encodeInt32(1234567, "int");
    archiver.encodePoint({0.5f, -1.5f}, "point");
    const std::string text = archiver.toString();
    EXPECT_NE(text.find("1.5"), std::string::npos) << text;
    EXPECT_EQ(text.find("1,5"), std::string::npos) << text;
    EXPECT_NE(text.find("1234567"), std::string::npos) << text;
    auto decoded = KeyedUnarchiver::fromString(text);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->decodeFloat("float"), 1.5f);
    EXPECT_EQ(decoded->decodeDouble("double"), 2.25);
    EXPECT_EQ(decoded->decodeInt32("int"), 1234567);
    EXPECT_EQ(decoded->decodePoint("point"), (Point{0.5f, -1.5f}));
}

// Puts the previous global locale (C++ and C) back however the test ends.
struct GlobalLocaleScope {
    // std::locale::global() returns the locale it replaces, so this one step saves the old one and
    // starts from the classic one.
    std::locale previous = std::locale::global(std::locale::classic());
    // Runs on every way out, including a skip or a failed ASSERT. The C locale is set separately
    // because a C++ locale without a name does not change it.
    ~GlobalLocaleScope() { std::locale::global(previous); std::setlocale(LC_ALL, "C"); }
};

} // namespace

TEST_F(KeyedArchiverTest, NumbersAreWrittenInTheCLocaleWhateverTheGlobalLocale) {
    {
        GlobalLocaleScope scope;
        // The locale takes ownership of the facet, so it is not deleted here. The combined locale
        // has no name and affects C++ streams only, not C functions such as printf.
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
        expectCLocaleNumbers();
    }
    // The first scope has ended by now, so this one saves the real former locale and not the comma
    // one.
    GlobalLocaleScope scope;
    try {
        // A named locale also switches the C library, which covers number code that the facet
        // above cannot reach. The constructor throws when the system lacks the locale.
        std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed; checked with a comma-decimal C++ locale only";
    }
    expectCLocaleNumbers();
}
