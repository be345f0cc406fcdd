/*
 * Holds the text and running order of the heads-up display as two tables, one of typewriter cues
 * and one of handlers, built on first use and looked up by name. Small list helpers cut, repeat
 * and join shared blocks of rows into the texts of the cues. Control passes by name: a cue's
 * completion names what follows once its lines are typed, and a handler clears columns and runs
 * further cues, handlers or layer routines, at once or after a delay. Nothing here checks that a
 * name exists, so a misspelt one shows only when it is looked up.
 */
#include "effects/games/scenegraph/TerminatorScript.h"

#include <algorithm>
#include <initializer_list>

namespace {

using Lines = std::vector<std::string>;

// Keeps the order of the parts and of the rows within them. An empty part adds nothing, and the
// rows are copied, so the shared blocks stay as they are.
Lines join(std::initializer_list<Lines> parts)
{
    Lines all;
    for (const Lines& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The count is capped at the size of the list, so asking for too many rows gives the whole list
// instead of running past its end. The same holds for last().
Lines first(const Lines& lines, std::size_t count) { return Lines(lines.begin(), lines.begin() + static_cast<long>(std::min(count, lines.size()))); }
Lines last(const Lines& lines, std::size_t count) { return Lines(lines.end() - static_cast<long>(std::min(count, lines.size())), lines.end()); }
// The indent becomes part of the text. In a cue typed by lines it costs no time, but in one typed
// by characters each space would take a unit.
Lines indented(const Lines& lines, std::size_t spaces)
{
    Lines out;
    for (const std::string& line : lines)
        out.push_back(std::string(spaces, ' ') + line);
    return out;
}
// Whole passes follow one another: two rows A and B repeated twice give A, B, A, B. Zero or a
// negative count gives an empty list.
Lines repeated(const Lines& lines, int times)
{
    Lines out;
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), lines.begin(), lines.end());
    return out;
}
// A list of one row rather than a bare string, so that it can stand as a part in join().
Lines stars(std::size_t count) { return {std::string(count, '*')}; }

// The spacers are 50 and 62 characters long. The cues that use them type whole lines, so a spacer
// costs one unit of time; typed by characters, the short one would cost 50. Both are set up with
// this file's other namespace-scope objects, and the tables read them when first built, so the
// tables must not be asked for from another file's static initialiser.
const std::string shortSpacer = std::string(49, ' ') + ".";
const std::string longSpacer = std::string(61, ' ') + ".";

// These eight rows are shared: scanLevel(), headedNumbers() and several texts in makeCues() take
// them whole or from the top. Changing a row changes all of those, and reordering the rows changes
// which ones the shorter blocks show.
const Lines& scanNumbers()
{
    static const Lines lines = {"2451204 343 45", "3445120 351 24", "3451204 983 62", "5201424 092 89",
                                "5122404 365 10", "4504212 092 20", "0245412 354 40", "1204245 143 05"};
    return lines;
}
// Nine rows, the heading included, so first(scanLevel(), 7) is the heading and six number rows.
const Lines& scanLevel()
{
    static const Lines lines = join({{"SCAN LEVEL"}, scanNumbers()});
    return lines;
}
// The first four scan rows without their last group: "2451204 343 45" is "2451204 343" here. It is
// a list of its own, so an edit to scanNumbers() does not reach it.
const Lines& shortNumbers()
{
    static const Lines lines = {"2451204 343", "3445120 351", "3451204 983", "5201424 092"};
    return lines;
}
// Cues cut this list by position. Of its 15 rows, the first 14 leave out the closing "ASSESS
// SUITABLE", the first 13 end at "549 WGHT 70800" and the first 12 at "110 IDLE 59800". Adding or
// removing a row moves all these cuts.
const Lines& analysisMatch()
{
    static const Lines lines = {"ANALYSIS MATCH", "380 VEHI 55378", "090 SIZE 38022", "000 TSPO 23022",
                                "237 HPWR 12098", "908 CODE 20873", "730 RNGE 29687", "660 CAPC",
                                "770 MAXI 14038", "900 TORQ 00024", "740 BUSP 23874", "110 IDLE 59800",
                                "549 WGHT 70800", "080 TANK 34767", "ASSESS SUITABLE"};
    return lines;
}
// Shown whole by one cue and split by another, which puts a spacer between the first three rows
// and the last two. With a sixth row, that split would silently drop one.
const Lines& lateral()
{
    static const Lines lines = {"LETERAL SPEED 573 8390", "TRAJECTORY 467 2983", "BASE CORRECT 378 9830",
                                "ACCELERATION 258 7893", "2 RUFEL CCMP 478 9038"};
    return lines;
}
// The heading must stay first and be followed by exactly five rows, because last(zoomParameter(),
// 5) is how makeCues() gets the numbers without the heading.
const Lines& zoomParameter()
{
    static const Lines lines = {"ZOOM PARAMETER", "2346544 553 30", "6547839 483 28",
                                "2348103 473 74", "9847323 749 32", "3861904 940 09"};
    return lines;
}
const Lines& enhanceValues()
{
    static const Lines lines = {"HUE1 567490 461 90", "SATU 870931 675 29", "BALN 906747 521 09", "CONT 567092 890 81",
                                "SHRP 457891 702 16", "MOTN 675198 789 09", "QAUS 518054 872 16", "EQUL 529817 410 42"};
    return lines;
}
// Eleven rows: two headings, the spacer and the four short numbers twice. codeLevel() has one
// heading and so ten rows, which makes it one unit quicker to type.
const Lines& imageLevel()
{
    static const Lines lines = join({{"IMAGE", "LEVEL", shortSpacer}, repeated(shortNumbers(), 2)});
    return lines;
}
const Lines& codeLevel()
{
    static const Lines lines = join({{"CODE", shortSpacer}, repeated(shortNumbers(), 2)});
    return lines;
}
const Lines& trajectory()
{
    static const Lines lines = {"TRAJECTORY LOGGING",  "5430 543 5435 65311", "7563 837 8299 27390",
                                "2347 229 2982 29392", "2409 234 2483 23842", "2490 340 4829 48230",
                                "2434 248 2348 83902"};
    return lines;
}
// Gives ten rows: the heading, a row of 15 stars and the first four scan rows twice over. At 1/48
// s a row, such a block takes about 0.21 s to type.
Lines headedNumbers(const std::string& heading)
{
    return join({{heading}, stars(15), repeated(first(scanNumbers(), 4), 2)});
}

using Slot = HudSlot;
constexpr Slot TL = Slot::TopLeft, BR = Slot::BottomRight, C = Slot::Center, CBL = Slot::CenterBottomLeft;
// Names for the `lines` flag of a cue, so that the table shows whether a unit of its step is a
// whole row or one character.
constexpr bool line = true, character = false;

// Builds the cue table in three literal pieces with two generated runs between them. Lookup goes
// by name, so the place of a cue in the table does not decide when it plays; that is up to
// completions and handlers.
std::vector<TypewriterCue> makeCues()
{
    const Lines analysisSuitable = join({first(analysisMatch(), 14), {"ANALYSIS SUITABLE"}});
    // The same words as in the next list, but over three rows instead of two, so in a cue typed by
    // lines they take one unit more.
    const Lines scanModeLevel = {"SCAN MODE LEVEL", "43545", "ASSESS VEHICLE"};
    const Lines scanModeLevelOneLine = {"SCAN MODE LEVEL 43545", "ASSESS VEHICLE"};
    const Lines leftThree = join({first(scanLevel(), 7), {".", ".", "VISUAL:", "MODEL 956", "HARLEY-DAVIDSON"}});
    const Lines leftFour = {"ANALYSIS:  MATCH", std::string(23, '*'), "380 VEHI 55378", "090 SIZE 38022",
                            "000 TSPO 23022", "237 HPWR 12098", "908 CODE 20873", "730 RNGE 29687", "660 CAPC",
                            "770 MAXI 14038", "900 TORQ 00024", "740 BUSP 23874", "ASSESS SUITABLE"};
    const Lines leftSix = join({{"VISUAL ASSESMENT", "LEVEL 48480 SCAN", "PROBABILITY OF", "CAMOUFLAGE",
                                 "ACQUISITION: 0.98%", "SEARCHING"},
                                stars(13), first(scanNumbers(), 5)});
    const Lines leftSeven =
        join({{"ALL DEFENSE SYSTEM", "ACTIVE STATUS 3583A", "ISO LEVEL AT MAK"}, stars(13), first(scanNumbers(), 4)});
    // Fifteen rows: three indented headings, three spacers, "SPEED" and the eight enhancement
    // values. The spacers push the lower block down, so their number sets the gap between the two.
    const Lines rightThirteen = join({indented({"IMAGE ENHANCE", "MODE 423-9502", "SEQUENCE 20"}, 5),
                                      repeated({longSpacer}, 3), {"SPEED"}, enhanceValues()});
    const Lines rightSeventeen = join({indented({"IMAGE ENHENCE", "MODE 423-6503", "SEQUENCE 20"}, 4),
                                       repeated({longSpacer}, 4), {"SPEED PARAMETER"}, enhanceValues()});
    // The name line is made up.
    const Lines rightFourteen = {"MATCH CRITERIA", "NET FILE 398- 364", "MISSION PROFILE", longSpacer,
                                 "HALVORSEN, MIRA", std::string(14, '*'), "HEIGHT 2346544", "WEIGHT 2346544",
                                 "HAIR 6547839", "EYES 2348103", "GEND  9847323", "DIST 3861904", "FACI 8697481",
                                 "POST 9804522", longSpacer, "PERCENTAGE MATCH", "9945038 PROBABLE"};
    // The five zoom rows come without their heading, indented and shown twice, which with two
    // headings and three spacers makes 15 rows.
    const Lines rightEighteen = join({{"NET FILE 398- 364", "MISSION PROFILE"}, repeated({longSpacer}, 3),
                                      repeated(indented(last(zoomParameter(), 5), 4), 2)});
    const Lines rightNineteen = join({stars(15), {"PARAMETER"}, scanNumbers(), {"7647384 87   39"}});
    const Lines rightTwenty = join({stars(15), {"PARAMETER"}, scanNumbers(), {"7647384 879 39"}});

    // Fields go by position: name, column, x, y, line or character, seconds a unit, texts and
    // completion. The slot types no faster than 1/60 s a unit, so steps such as 0.001, 0.005 and
    // 0.01 all come out at that floor, while 0.02, 0.04 and 0.09 keep their own pace. An empty
    // completion ends the cue without starting anything.
    std::vector<TypewriterCue> cues = {
        {"runAnimationRightSideOne", BR, 400, 140, character, 0.001,
         {"SCAN MODE 03958", "ACQUIRE TRANSPORT", "PRIORITY 1238905D", "VEHI 55793 43457 33", "MTRO 23491",
          "TRCT 24512 04343 00"},
         "runanimationLeftSideOne"},
        {"runanimationLeftSideOne", TL, 90, 250, character, 0.001, join({{"CRITERIA"}, {"380 VEHI 55378", "090 SIZE 38022",
         "000 TSPO 23022", "237 HPWR 12098", "908 CODE 20873", "730 RNGE 29687", "770 MAXI 14038", "900 TORQ 00024",
         "740 BUSP 23874", "110 IDLE 59800", "549 WGHT 70800", "080 TANK 34767"}}),
         "doneAnimationLeftSideOne"},
        {"runanimationCenterOne", C, 240, 180, character, 0.01, {"VISUAL", "MODEL 435", "HARLEY-DAVIDSON"}, ""},
        {"runAnimationRightSideTwo", BR, 400, 300, line, 0.04, analysisMatch(), "doneAnimationRightSideTwo"},
        {"runAnimationCenterTwo", C, 240, 150, line, 0.04, scanModeLevel, ""},
        {"runAnimationRightSideThree", BR, 400, 280, line, 0.04, analysisSuitable, "doneAnimationRightSideThree"},
        {"runAnimationRightSideFour", BR, 400, 280, line, 0.04, analysisMatch(), "doneAnimationRightSideFour"},
        {"runAnimationLeftSideTwo", TL, 90, 250, character, 0.001, scanLevel(), "doneAnimationLeftSideTwo"},
        {"runAnimationCenterThree", C, 200, 90, line, 0.02, scanModeLevel, ""},
        {"runAnimationRightSideFive", BR, 400, 240, line, 0.005, first(analysisMatch(), 13), "doneAnimationRightSideFive"},
        {"runAnimationCenterFour", C, 200, 240, line, 0.005, scanModeLevelOneLine, ""},
        {"runAnimationCenterBottomLeft", CBL, 150, 50, character, 0.005, {"VISUAL", "MODEL 435GT", "PLYMOUTH SEDAN"}, ""},
        {"runAnimationRightSideSix", BR, 400, 240, line, 0.09, join({first(analysisMatch(), 12), {".", "ASSESS: SUITABLE"}}),
         "removearrayBottomRight"},
        {"runAnimationLeftSideThree", TL, 90, 240, character, 0.001, leftThree, "doneAnimationLeftSideThree"},
        {"runAnimationRightSideSeven", BR, 400, 250, line, 0.09, {"VISUAL:", "MODEL 362", "SLSTS", "91 FATBOY"}, ""},
        {"runAnimationLeftSideFour", TL, 90, 250, line, 0.001, leftFour, "showLabelBlink"},
        {"runAnimationCenterFive", C, 230, 250, line, 0.02, scanModeLevelOneLine, ""},
        {"runAnimationRightSideEight", BR, 400, 280, character, 0.001,
         {"3349 MODE COMPLETE", "ASSESSING PROBABILITY", "CAMOUFLAGE COVER", "ACQUIRE WITHIN", "STRUCTURE",
          "34892 90849 68"},
         ""},
        {"runAnimationCenterSix", C, 230, 180, character, 0.001, {"SCAN MODE LEVEL 35390", "ALL CRITERIA MATCH"},
         "runGridAnimtionOnBottomRight"},
        {"runAnimationLeftSideFive", TL, 90, 250, character, 0.001, join({{std::string(23, '*')}, scanNumbers()}),
         "doneAnimationLeftSideFive"},
        {"runAnimationRightSideNine", BR, 400, 150, character, 0.001,
         {"TARGET FIELD:", "34892 90849 68", "68892 02949 89", "56792 02949 61"}, ""},
        {"runAnimationCenterSeven", C, 230, 150, character, 0.001,
         {"LEVEL 35 PRIORITY", "ACQUISITION OF", "SUITABLE CLOTHING"}, ""},
        {"runAnimationLeftSideSix", TL, 90, 270, character, 0.001, leftSix, "doneAnimationLeftSideSix"},
        {"runAnimationRightSideTen", BR, 400, 150, line, 0.09, {"CHECKSUM: 4390", "TRACKING MODE", "FULL ISO LEVEL"}, ""},
        {"runAnimationLeftSideSeven", TL, 90, 270, character, 0.001, leftSeven, "doneAnimationLeftSideSeven"},
        {"runAnimationRightSideEleven", BR, 400, 150, line, 0.09, lateral(), ""},
        {"runAnimationCenterEight", C, 80, 130, line, 0.09, {"SEARCH CRITERIA", "LATCH MODE 5498", "ALL LEVELS OPERATIVE"}, ""},
        {"runAnimationLeftSideEight", TL, 90, 270, line, 0.09, headedNumbers("SCAN LEVELS"), "doneAnimationLeftSideEight"},
    };
    const char* leftNames[] = {"Nine", "Ten", "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen", "Sixteen"};
    for (const char* n : leftNames) {
        const std::string name = n;
        // Only the first three blocks of this run show the image rows; the other five show the
        // code rows.
        const bool image = name == "Nine" || name == "Ten" || name == "Eleven";
        // Sixteen ends the run: its completion is the layer's own clearing of the left column, not
        // a handler that types another block. The other seven name a "done" handler, which the
        // chain loop in makeHandlers() generates. A name added here needs a place in that chain
        // too.
        cues.push_back({"runAnimationLeftSide" + name, TL, 90, 270, line, 0.009, image ? imageLevel() : codeLevel(),
                        name == "Sixteen" ? "removearrayarrayTopLeft" : "doneAnimationLeftSide" + name});
    }
    const std::vector<TypewriterCue> middle = {
        {"runAnimationRightSideTwelve", BR, 400, 250, line, 0.001, zoomParameter(), "doneAnimationRightSideTwelve"},
        {"runAnimationRightSideThirteen", BR, 400, 280, line, 0.001, rightThirteen, "doneAnimationRightSideThirteen"},
        {"runAnimationRightSideFourteen", BR, 400, 280, line, 0.001, rightFourteen, "doneAnimationRightSideFourteen"},
        {"runAnimationLeftSideSeventeen", TL, 90, 270, line, 1.0 / 48, headedNumbers("TRACKING"),
         "doneAnimationLeftSideSeventeen"},
        {"runAnimationCenterBottomLeftTwo", CBL, 80, 50, line, 0.005,
         {"SEARCH CRITERIA", "CATCH MODE 5400", "ALL LEVEL OPERATIVVE"}, ""},
        {"runAnimationLeftSideEighteen", TL, 90, 270, line, 1.0 / 48, headedNumbers("SCAN LEVEL"),
         "doneAnimationLeftSideEighteen"},
        {"runAnimationRightSideFifteen", BR, 400, 150, line, 0.007,
         join({first(lateral(), 3), {longSpacer}, last(lateral(), 2)}), "doneAnimationRightSideFifteen"},
    };
    cues.insert(cues.end(), middle.begin(), middle.end());
    const char* laterNames[] = {"Nineteen", "Twenty", "TwentyOne", "TwentyTwo", "TwentyThree", "TwentyFour",
                                "TwentyFive", "TwentySix"};
    for (const char* n : laterNames) {
        const std::string name = n;
        const bool image = name == "Nineteen" || name == "Twenty" || name == "TwentyOne";
        // Slower than the earlier run: 1/48 s is above the 1/60 s floor and so takes effect, where
        // 0.009 does not. Each of these blocks names a "done" handler, TwentySix included.
        cues.push_back({"runAnimationLeftSide" + name, TL, 90, 270, line, 1.0 / 48, image ? imageLevel() : codeLevel(),
                        "doneAnimationLeftSide" + name});
    }
    // The trailing 200 on runAnimationCenterBottomLeftThree is its label width. The other cues
    // leave that field out and get 150; this one has rows of up to 36 characters.
    const std::vector<TypewriterCue> end = {
        {"runAnimationRightSideSixteen", BR, 400, 280, line, 0.008, zoomParameter(), "doneAnimationRightSideSixteen"},
        {"runAnimationRightSideSeventeen", BR, 400, 280, line, 0.001, rightSeventeen, "doneAnimationRightSideSeventeen"},
        {"runAnimationRightSideEighteen", BR, 400, 280, line, 0.001, rightEighteen, "doneAnimationRightSideEighteen"},
        {"runAnimationRightSideNineteen", BR, 400, 310, line, 0.09, rightNineteen, "doneAnimationRightSideNineteen"},
        {"runAnimationLeftSideTwentySeven", TL, 90, 310, line, 0.009, trajectory(), "doneAnimationLeftSideTwentySeven"},
        {"runAnimationLeftSideTwentyEight", TL, 90, 310, line, 0.009, trajectory(), "doneAnimationLeftSideTwentyEight"},
        {"runAnimationCenterBottomLeftThree", CBL, 120, 80, line, 0.009,
         {"PRIORITY OVERRIDE MULTIPLE TARGETING", "THREAT ASSESMENT: POTENTIAL DAMAGE", "1245234 341313 25234 123 94"},
         "", 200},
        {"runAnimationRightSideTwenty", BR, 400, 310, line, 0.009, rightTwenty, ""},
    };
    cues.insert(cues.end(), end.begin(), end.end());
    return cues;
}

// HudAction is filled by position, so remove() has to pass an empty name and zero seconds to reach
// the sprite. The TL in the helpers below is only a filler, as those kinds concern no column.
HudAction clear(Slot slot) { return {HudAction::clearSlot, slot, {}}; }
HudAction run(std::string name) { return {HudAction::run, TL, std::move(name)}; }
HudAction remove(HudAction::Sprite sprite) { return {HudAction::removeSprite, TL, {}, 0, sprite}; }
HudAction removeTexts() { return {HudAction::removeTexts, TL, {}}; }
HudAction after(float seconds, std::string name) { return {HudAction::after, TL, std::move(name), seconds}; }
// Repeats until the named routine stops it, unlike after(), which fires once.
HudAction every(float seconds, std::string name) { return {HudAction::every, TL, std::move(name), seconds}; }

// Actions run in the order listed, and that order matters: no handler here clears a column after
// running a cue that types into it, since this would wipe the new text. A clear may still follow a
// run for another column, as in doneAnimationLeftSideOne. In the same way, removeTexts() comes
// before runAnimationTextTwo, so the labels which that cue adds are kept.
std::vector<HudHandler> makeHandlers()
{
    using A = HudAction;
    // A delay holds whatever is on screen. Block Five of the right column stays for 0.8 s because
    // the later handler clears it, but Thirteen is cleared first, which leaves the column blank
    // for 0.5 s. After LeftSideEight both columns run side by side: the left types 83 rows, about
    // 1.4 s at the floor, and the right needs about 2.1 s with its pauses. So Sixteen has cleared
    // the left column before animationRightSideFifteenTrigger types Seventeen there without
    // clearing it.
    std::vector<HudHandler> handlers = {
        {"doneAnimationLeftSideOne", {remove(A::grid), clear(BR), run("runanimationCenterOne"), clear(TL)}},
        {"doneAnimationRightSideTwo", {clear(C), clear(BR), run("runAnimationCenterTwo"), run("runAnimationRightSideThree")}},
        {"doneAnimationRightSideThree", {clear(BR), clear(C), run("runAnimationRightSideFour"), run("runAnimationLeftSideTwo"),
                                         run("runAnimationCenterThree")}},
        {"doneAnimationRightSideFour", {clear(BR), clear(C)}},
        {"doneAnimationLeftSideTwo", {clear(TL), clear(C), clear(BR), run("runAnimationRightSideFive"),
                                      run("runAnimationCenterFour"), run("runAnimationCenterBottomLeft")}},
        {"doneAnimationRightSideFive", {after(0.8f, "holdPauseForRS5")}},
        {"holdPauseForRS5", {clear(BR), clear(C), clear(CBL), run("runAnimationRightSideSix"), run("runAnimationLeftSideThree")}},
        {"doneAnimationLeftSideThree", {clear(TL), run("runAnimationRightSideSeven"), run("runAnimationLeftSideFour"),
                                        run("runAnimationCenterFive")}},
        {"removeBlinkLabel", {remove(A::blinkLabel), clear(BR), clear(TL), clear(C), run("runAnimationRightSideEight"),
                              run("runAnimationCenterSix"), run("runAnimationLeftSideFive")}},
        {"doneAnimationLeftSideFive", {clear(TL), clear(BR), clear(C), remove(A::grid), run("runAnimationRightSideNine"),
                                       run("runCompassAnimation"), run("runAnimationCenterSeven"), run("runAnimationLeftSideSix")}},
        {"doneAnimationLeftSideSix", {clear(TL), clear(BR), clear(C), remove(A::compass), run("runAnimationRightSideTen"),
                                      run("runGridAnimationThree"), run("runAnimationLeftSideSeven")}},
        {"doneAnimationLeftSideSeven", {clear(TL), clear(BR), remove(A::grid), run("runAnimationRightSideEleven"),
                                        run("runAnimationCenterEight"), run("runCompassAnimationTwo"),
                                        run("runAnimationLeftSideEight"), run("runBoxAnimation")}},
        {"doneAnimationLeftSideEight", {clear(TL), clear(BR), clear(C), remove(A::compass), run("runAnimationLeftSideNine"),
                                        run("runAnimationRightSideTwelve")}},
        {"doneAnimationRightSideTwelve", {clear(BR), run("runAnimationRightSideThirteen")}},
        {"doneAnimationRightSideThirteen", {clear(BR), after(0.5f, "animationRightSideFourteenTrigger")}},
        {"animationRightSideFourteenTrigger", {run("runAnimationRightSideFourteen")}},
        {"doneAnimationRightSideFourteen", {after(1, "animationRightSideFifteenTrigger")}},
        {"animationRightSideFifteenTrigger", {clear(BR), removeTexts(), remove(A::picture), run("runAnimationTextTwo"),
                                              run("runAnimationLeftSideSeventeen"), run("runCompassAnimationThree")}},
        {"doneAnimationLeftSideSeventeen", {clear(TL), run("runAnimationLeftSideEighteen"), run("runAnimationCenterBottomLeftTwo")}},
        {"doneAnimationLeftSideEighteen", {run("runAnimationRightSideFifteen"), clear(TL), clear(CBL),
                                           run("runAnimationLeftSideNineteen")}},
        {"doneAnimationRightSideFifteen", {clear(BR), remove(A::compass), run("runAnimationRightSideSixteen")}},
        {"doneAnimationLeftSideTwentySix", {clear(TL), removeTexts(), run("runSniperAnimation")}},
        {"doneAnimationRightSideSixteen", {clear(BR), run("runAnimationRightSideSeventeen")}},
        {"doneAnimationRightSideSeventeen", {clear(BR), run("runAnimationRightSideEighteen")}},
        {"doneAnimationRightSideEighteen", {clear(BR), every(1, "rightSide19Trigger")}},
        {"doneAnimationRightSideNineteen", {clear(BR), run("runTextAnimationThree")}},
        {"doneAnimationLeftSideTwentySeven", {clear(TL), clear(BR), run("runAnimationLeftSideTwentyEight"),
                                              run("runAnimationCenterBottomLeftThree"), run("runAnimationCenterBottomRight"),
                                              run("runAnimationRightSideTwenty")}},
        {"doneAnimationLeftSideTwentyEight", {after(5, "loopAnimation")}},
    };
    // The left column's chains: each typed block clears the column and types the next.
    const char* chain[] = {"Nine",     "Ten",      "Eleven",    "Twelve",    "Thirteen",    "Fourteen",   "Fifteen", "Sixteen",
                           "Nineteen", "Twenty",   "TwentyOne", "TwentyTwo", "TwentyThree", "TwentyFour", "TwentyFive", "TwentySix"};
    // Stops one short of the end, because each step reads the next name. TwentySix has no
    // successor, and its handler, which starts the cross-hair, is in the table above.
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i) {
        // Sixteen must not lead on to Nineteen, its neighbour in the array: Nineteen is started by
        // the handler of Eighteen, once Seventeen and Eighteen have been typed.
        if (std::string(chain[i]) == "Sixteen" || std::string(chain[i]) == "TwentySix")
            continue;
        // For "Nine" this gives doneAnimationLeftSideNine, which clears the left column and runs
        // runAnimationLeftSideTen.
        handlers.push_back({std::string("doneAnimationLeftSide") + chain[i],
                            {clear(TL), run(std::string("runAnimationLeftSide") + chain[i + 1])}});
    }
    return handlers;
}

// The match is exact and case-sensitive, which matters because the script mixes
// "runanimationLeftSideOne" with "runAnimationLeftSideTwo". If a name occurs twice, the first
// entry wins. The pointer refers into the vector passed in, so it must not be called with a
// temporary.
template <class Entry>
const Entry* findNamed(const std::vector<Entry>& entries, std::string_view name)
{
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
    return found == entries.end() ? nullptr : &*found;
}

} // namespace

// Built on the first call and constant from then on, so references and pointers to its entries
// stay valid while the program runs. hudHandlers() works the same way.
const std::vector<TypewriterCue>& typewriterCues()
{
    static const std::vector<TypewriterCue> cues = makeCues();
    return cues;
}

const std::vector<HudHandler>& hudHandlers()
{
    static const std::vector<HudHandler> handlers = makeHandlers();
    return handlers;
}

const TypewriterCue* typewriterCueNamed(std::string_view name) { return findNamed(typewriterCues(), name); }
const HudHandler* hudHandlerNamed(std::string_view name) { return findNamed(hudHandlers(), name); }
