/*
 * Turns the words of the command line into filled option structures and hands them to the command
 * that was named. The constructor defines the commands on one CLI11 app; their validators refuse a
 * bad value before a callback stores it. run() then parses, refuses leftover words, checks what
 * single options cannot tell, and dispatches, giving back the exit status. Commands are told apart
 * by comparing the pointers kept from their definition, so a command made here needs its pointer,
 * its options and its line in dispatch().
 */
#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>

#include "AlbumRoutes.h"
#include "BackgroundRoutes.h"
#include "Commands.h"
#include "InputScript.h"
#include "OptionValues.h"
#include "OutputPicture.h"
#include "PictureFile.h"
#include "StickerCommands.h"
#include "effects/shape/objects/Model.h"
#include "platform/foundation/AtomicFile.h"

namespace {

// A script longer than this is no script.
constexpr std::size_t largestScript = 1 << 20;
// In seconds: the upper limit of render's --time and record's SECONDS. Their help texts spell out
// 3600 themselves and must change with it.
constexpr double longestRun = 3600;

std::string range(long lowest, long highest) { return std::to_string(lowest) + " to " + std::to_string(highest); }

// "what it is (allowed; default x)", the form of every option's help.
std::string help(const std::string& what, const std::string& allowed, const std::string& fallback = "") {
    // With both parts the result reads "what (1 to 60; default 30)", with the fallback alone "what
    // (default 30)", and with neither just "what". The fallback is text for the reader; the value
    // in force is the one the option structure starts with.
    std::string text = what;
    if (allowed.empty() && fallback.empty()) return text;
    text += " (" + allowed;
    if (!fallback.empty()) text += (allowed.empty() ? "" : "; ") + std::string("default ") + fallback;
    return text + ")";
}

// --- the checks of values: empty when the value is allowed, else what is

CLI::Validator check(std::function<std::string(const std::string&)> test) {
    // CLI11 hands a validator the value by non-const reference and takes an empty answer as
    // success. The wrapper passes it on as const, so a test cannot alter it. The empty description
    // keeps the validator from adding words of its own to the help.
    return CLI::Validator([test = std::move(test)](std::string& value) { return test(value); }, "");
}

// Reads the whole text as one number or gives nothing. from_chars skips no blanks, takes no plus
// sign and does not depend on the locale, so " 12" and "+5" are refused.
template <class T>
std::optional<T> parsed(const std::string& text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for T sets the error; "12x" sets none but stops before the end of the
    // text, which is why both are tested.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Both bounds are allowed values. They are captured by copy because the validator is used at parse
// time, long after this call has returned.
CLI::Validator wholeNumber(long lowest, long highest) {
    return check([=](const std::string& text) -> std::string {
        const auto value = parsed<long>(text);
        if (value && *value >= lowest && *value <= highest) return {};
        return "must be a whole number from " + range(lowest, highest) + ", not " + text;
    });
}

// Above `lowest` (or from it, when `fromLowest`) up to `highest`.
CLI::Validator seconds(double lowest, double highest, bool fromLowest) {
    return check([=](const std::string& text) -> std::string {
        const auto value = parsed<double>(text);
        // from_chars also reads "inf" and "nan" as doubles, and isfinite turns them down. With a
        // lowest of 0, the flag decides whether 0 itself passes: render's --time takes it,
        // record's SECONDS does not.
        if (value && std::isfinite(*value) && (fromLowest ? *value >= lowest : *value > lowest) && *value <= highest)
            return {};
        return std::string("must be a number of seconds ") + (fromLowest ? "from " : "above ") +
               formatNumber(lowest) + (fromLowest ? " to " : " and at most ") + formatNumber(highest) + ", not " +
               text;
    });
}

// Runs the parser just for its reason and drops the value. This rests on the parser leaving
// `problem` empty when it succeeds and filling it when it fails: a failure without a reason would
// pass the check.
template <class Parser>
CLI::Validator parsedBy(Parser parser) {
    return check([parser](const std::string& text) {
        std::string problem;
        parser(text, problem);
        return problem;
    });
}

CLI::Validator pictureFile() {
    return check([](const std::string& text) -> std::string {
        return outputFormatFor(text) ? "" : "must be a .png or .jpg file, not " + text;
    });
}

// The match is exact, upper and lower case included. The words are moved into the validator, which
// outlives the call, and the message lists them in the order given.
CLI::Validator oneOf(std::vector<std::string> words) {
    return check([words = std::move(words)](const std::string& text) -> std::string {
        for (const std::string& word : words)
            if (text == word) return {};
        std::string list;
        for (const std::string& word : words) list.append(list.empty() ? "" : ", ").append(word);
        return "must be one of " + list + ", not " + text;
    });
}

// Has the (text, problem) form of the other parsers so that addParsed can use it. The check and
// the callback each call it, so a --script file is read and parsed twice and must still be there
// the second time.
std::optional<std::vector<InputEvent>> readScript(const std::string& file, std::string& problem) {
    const auto text = platform::readWholeFile(file, largestScript);
    if (!text) {
        problem = "cannot read " + file;
        return std::nullopt;
    }
    auto events = parseInputScript(*text, problem);
    // The parser's reason gets the file's name in front, since the user gave a file and not the
    // event text.
    if (!events) problem = file + ": " + problem;
    return events;
}

// --- options that several commands share

// An option whose value `parse(text, problem)` reads, and whose value `take` gets once read; the
// check has already refused a value the parser cannot read, with the parser's reason.
template <class Parse, class Take>
CLI::Option* addParsed(CLI::App& command, const std::string& name, Parse parse, Take take, const std::string& what) {
    // `parse` and `take` are copied into the callback, which runs during the parse. What `take`
    // itself refers to, such as an option structure, has to live until then.
    return command
        .add_option_function<std::string>(
            name,
            [parse, take](const std::string& text) {
                // Filled by the parser but not used: the check has already reported any reason.
                std::string problem;
                take(*parse(text, problem));
            },
            what)
        ->check(parsedBy(parse));
}

// The same for an option that may be given several times.
template <class Parse, class Take>
CLI::Option* addRepeatable(CLI::App& command, const std::string& name, Parse parse, Take take, const std::string& what) {
    // The vector type makes CLI11 gather the values and call back once with all of them in the
    // order given. `take` is then called for each and has to add to what is there, not replace it.
    // The check runs on each value by itself.
    return command
        .add_option_function<std::vector<std::string>>(
            name,
            [parse, take](const std::vector<std::string>& texts) {
                for (const std::string& text : texts) {
                    std::string problem;
                    take(*parse(text, problem));
                }
            },
            what)
        ->check(parsedBy(parse));
}

// `--in`: one existing file, or several for a list.
template <class Files>
void addIn(CLI::App& command, Files& files, const std::string& what, const std::string& kinds = "PICTURE") {
    // Works for a single path or a vector of them; the type of `files` decides how many values the
    // option takes. description("") gives a copy of CLI11's shared validator without its own text,
    // so the help shows `kinds` alone.
    command.add_option("--in", files, what)->type_name(kinds)->check(CLI::ExistingFile.description(""));
}

// The same for commands that also draw over the coordinate picture.
void addPicturesIn(CLI::App& command, std::vector<std::filesystem::path>& files, const std::string& what) {
    command
        .add_option("--in", files,
                    what + "; '" + coordinatesName +
                        "' for a picture whose red and green give its own u and v, at the view's size (256x256 "
                        "when no size is given)")
        ->type_name(std::string("PICTURE|") + coordinatesName)
        ->check(check([](const std::string& text) -> std::string {
            // The word is let through before the file test because no file of that name need
            // exist. ExistingFile, called directly, answers by the same rule as the tests here:
            // empty when the file is there.
            if (text == coordinatesName) return {};
            return CLI::ExistingFile(text);
        }));
}

// `choice` is both the default and the target: its text at this moment goes into the help, and the
// callback later overwrites it through the reference. A default set after this call would not show
// in the help.
void addEffect(CLI::App& command, EffectName& choice, const std::string& what) {
    addParsed(command, "--effect", parseEffectName, [&choice](EffectName name) { choice = std::move(name); },
              help(what + ": an entry of the effect list (vantor-render list), Name(argument) for one with an "
                          "argument; CHILD picks a group's child as its strip counts them, from 0",
                   "", choice.text()))
        ->type_name("NAME[:CHILD]");
}

// Takes a function instead of a field so that render, whose size defaults to the first picture's,
// can store it in its own way. `smallest` is the least side allowed, and it reaches both the
// parser and the help.
void addSizeOption(CLI::App& command, std::function<void(PixelSize)> store, int smallest, const std::string& what,
                   const std::string& fallback) {
    // parsePixelSize needs a third argument, so this closure brings it down to the (text, problem)
    // form that addParsed calls.
    const auto parse = [smallest](const std::string& text, std::string& problem) {
        return parsePixelSize(text, smallest, problem);
    };
    addParsed(command, "--size", parse, std::move(store),
              help(what, "sides " + range(smallest, largestSide) + ", at most " +
                             std::to_string(largestPicturePixels() / 1'000'000) + " megapixels",
                   fallback))
        ->type_name("WxH");
}

// For options held as a plain PixelSize. `fallback` is only printed: the size used when the option
// is left out is the one already in `size`, so the two must agree.
void addSize(CLI::App& command, PixelSize& size, int smallest, const std::string& what, const std::string& fallback) {
    addSizeOption(command, [&size](PixelSize given) { size = given; }, smallest, what, fallback);
}

// Starts with a line break to stand apart from what comes before it. render uses it a second time,
// after its list of input events.
std::string adjustmentsFooter() { return "\nAdjustments (--mods):\n" + adjustmentsHelp(); }

// The options shared by the commands that draw through the effect scene: adjustments, a frame,
// stickers and a second effect. Each one fills `layers` through a reference, so the structure must
// stay in place until the parse is over.
void addLayers(CLI::App& command, SceneLayers& layers) {
    addRepeatable(
        command, "--mods", parseAdjustments,
        [&layers](const std::vector<Adjustment>& adjustments) {
            // One --mods can hold several pairs, so its list is appended: a --mods with two pairs
            // and another with one leave three adjustments, in the order given.
            layers.adjustments.insert(layers.adjustments.end(), adjustments.begin(), adjustments.end());
        },
        "adjustments of the effect scene, key=value[,key=value...], keys and ranges below (repeatable)")
        ->type_name("KEY=VALUE,...");
    // Stored as written. No check here tells whether the spec names a frame, so a wrong one gets
    // past the parse.
    command.add_option("--frame", layers.frame, "a frame over the effect, by restore key or spec, e.g. 'VignetteFrame(3)'")
        ->type_name("SPEC");
    addRepeatable(
        command, "--sticker", parseStickerPlacement,
        [&layers](StickerPlacementOption sticker) { layers.stickers.push_back(std::move(sticker)); },
        "a sticker placed over the effect: a kind of vantor-render list stickers, its centre X,Y and WIDTH in "
        "sticker units (x -1 to 1 across the view, y up in the same unit), ANGLE in degrees clockwise, and a "
        "colour R,G,B each 0 to 1 for the kinds that take one (repeatable)")
        ->type_name("KIND@X,Y,WIDTH,ANGLE[,R,G,B]");
    addParsed(
        command, "--second", parseEffectName, [&layers](EffectName name) { layers.second = std::move(name); },
        "the layered second effect, an entry of the effect list: the trails, snapshot grids and strobe draw it on "
        "their own picture, other effects draw over its picture")
        ->type_name("NAME[:CHILD]");
    // Sets the command's whole footer. A command that wants more there has to set its own
    // afterwards, as render does.
    command.footer(adjustmentsFooter());
}

// Three options feed one list. CLI11 runs the callbacks option by option, so the events arrive
// grouped by option and not as they were mixed on the command line. checkRenderRun() passes the
// list through scheduleInputs before render gets it.
void addInputs(CLI::App& command, std::vector<InputEvent>& inputs) {
    addRepeatable(
        command, "--input", parseInputLine, [&inputs](InputEvent event) { inputs.push_back(std::move(event)); },
        "one input event 'AT WHAT ARGUMENTS', AT in seconds, points in output pixels from the top left; the events "
        "are below (repeatable)")
        ->type_name("'AT WHAT ...'");
    addParsed(
        command, "--script", readScript,
        [&inputs](const std::vector<InputEvent>& events) { inputs.insert(inputs.end(), events.begin(), events.end()); },
        "a file of input events, one a line in the order they are played ('#' starts a comment line)")
        ->type_name("FILE");
    command
        .add_option_function<std::vector<int>>(
            "--pick",
            [&inputs](const std::vector<int>& picks) {
                // Each number becomes an event of its own, in the order given. The time is not
                // set, so it keeps the event's initial value. `numbers` holds doubles, and the
                // indices up to 9999 fit them exactly.
                for (int pick : picks) {
                    InputEvent event;
                    event.kind = InputEvent::Kind::Pick;
                    event.numbers = {double(pick)};
                    inputs.push_back(event);
                }
            },
            "taps item N of the group's variant strip at the start, as 'AT 0 pick N'; an item the strip does not "
            "have fails the render (repeatable)")
        ->type_name("N")
        ->check(wholeNumber(0, 9999));
}


// --- the commands

class ToolCommandLine {
public:
    // The order matters in places: a command must exist before anything refers to it, and the
    // leftover-word setting and the footer come after the last command is added.
    ToolCommandLine() {
        app_.description("Vantor's effects, camera, pictures and movies without a window.");
        app_.name("vantor-render");
        app_.set_version_flag("--version", std::string("vantor-render ") + VANTOR_VERSION, "print the version");
        app_.get_formatter()->column_width(32);
        defineRender();
        defineCamera();
        definePicture();
        defineRecord();
        defineList();
        defineListStickers();
        defineShaders();
        defineBench();
        defineSheet();
        defineStore();
        defineLibrary();
        defineSettings();
        defineMesh();
        defineGLInfo();
        // Adds options to three commands made above, so their pointers must be set by now. The
        // references to the option structures let the routes write into the same structures that
        // dispatch() hands on.
        backgrounds_.define(*render_, *list_, *sheet_, renderOptions_, sheetOptions_);
        // Has to come before the loop below, which covers the commands the app has at that moment.
        album_.define(app_);
        // One command a call: a later word that names another command is no command of its own.
        app_.require_subcommand(0, 1);
        // An empty filter lists all the defined commands, while get_subcommands() without an
        // argument lists those met in the parse. With extras allowed, CLI11 keeps leftover words
        // instead of throwing, and run() names the first of them in its own message.
        for (CLI::App* command : app_.get_subcommands({})) command->allow_extras();
        storeAdd_->allow_extras();
        // The loop above reaches only the app's direct children, so the nested commands are set on
        // their own.
        for (CLI::App* sub : library_->get_subcommands({})) sub->allow_extras();
        for (CLI::App* command : settings_->get_subcommands({})) command->allow_extras();
        // Set last: a command made after it would take the tool's footer as its own.
        app_.footer("Run 'vantor-render COMMAND --help' for the options of a command.");
    }

    // Looks at the first word before CLI11 does, so a missing, unknown or misplaced command gets a
    // message that lists the commands. The steps after the parse go from the general to the
    // particular, and no command starts until its checks have passed.
    int run(int argc, char** argv) {
        if (argc < 2) return usage(nullptr, "no command given; the commands are " + commandNames());
        const std::string first = argv[1];
        if (!first.starts_with("-") && !isCommand(first))
            return usage(nullptr, "unknown command " + first + "; the commands are " + commandNames());
        // Help and version are the only flags that may stand in the command's place. An option put
        // first, as in `--size 64x64 render`, is answered with the right order instead of a
        // complaint about the option.
        if (first.starts_with("-") && first != "-h" && first != "--help" && first != "--version")
            return usage(nullptr, "the command comes first: vantor-render COMMAND " + first +
                                      " ...; the commands are " + commandNames());
        // get_subcommand throws for an unknown name, and this call is outside the try block;
        // isCommand() has made sure that the name exists.
        CLI::App* command = first.starts_with("-") ? nullptr : app_.get_subcommand(first);
        try {
            // The option callbacks run in here. They store values and start no work, so a call
            // refused further down has done nothing yet.
            app_.parse(argc, argv);
        } catch (const CLI::CallForHelp& help) {
            // Help and version are exceptions derived from ParseError, so they must be caught
            // before it or they would be reported as mistakes. exit() prints the text and gives
            // status 0.
            return app_.exit(help);
        } catch (const CLI::CallForVersion& version) {
            return app_.exit(version);
        } catch (const CLI::ParseError& error) {
            // `command` is null when the call began with a flag; innermost() and usage() both
            // accept that.
            return usage(innermost(command), messageOf(error));
        }
        // Not null from here on: the three flags allowed in place of a command end the parse with
        // an exception.
        CLI::App* innerCommand = innermost(command);
        // Only the first leftover word is reported. A dash in front makes it an unknown option,
        // anything else an unexpected argument.
        if (const auto extras = innerCommand->remaining(); !extras.empty())
            return usage(innerCommand, (extras.front().starts_with("-") ? "unknown option " : "unexpected argument ") +
                                           extras.front());
        // Runs before the background check and dispatch because a background call may be a render
        // too, and its inputs are settled here.
        if (const std::string problem = crossCheck(command); !problem.empty()) return usage(innerCommand, problem);
        if (const std::string problem = backgrounds_.check(innerCommand); !problem.empty())
            return usage(innerCommand, problem);
        // Must come before the tool's own dispatch: background calls share the commands render,
        // list and sheet, which dispatch() would take as its own. No status means the call is not
        // one of these, and it goes on.
        if (const auto status = backgrounds_.dispatch(innerCommand)) return *status;
        if (const std::string problem = album_.check(innerCommand); !problem.empty()) return usage(innerCommand, problem);
        if (const auto status = album_.dispatch(innerCommand)) return *status;
        return dispatch(command);
    }

private:
    void defineRender() {
        render_ = app_.add_subcommand("render", "draw an effect over pictures through the effect scene into a PNG or JPEG");
        CLI::App& c = *render_;
        addEffect(c, renderOptions_.effect, "the effect");
        addPicturesIn(c, renderOptions_.in,
                      "a picture to draw over; given several times, the frames show them in turn (default a test card)");
        c.add_option("--out", renderOptions_.out, "the picture to write, PNG or JPEG by its extension")
            ->type_name("FILE.png|FILE.jpg")
            ->required()
            ->check(pictureFile());
        // The function stores the size only when the option is given, so the structure keeps its
        // initial state otherwise and the default in the help remains possible.
        addSizeOption(c, [this](PixelSize size) { renderOptions_.size = size; }, 1, "the view's size in pixels",
                      "the first picture's");
        auto* frames = c.add_option("--frames", renderOptions_.frames,
                                    help("render passes before the output is taken", range(1, 100000), "1"))
                           ->type_name("N")
                           ->check(wholeNumber(1, 100000));
        auto* time = c.add_option("--time", renderOptions_.time,
                                  help("run the scene clock to S seconds at --fps before the output is taken",
                                       "0 to 3600"))
                         ->type_name("S")
                         ->check(seconds(0, longestRun, true));
        // Each of the two settles when the last pass falls, so they cannot be given together.
        // checkRenderRun() counts on that when it takes --frames first.
        frames->excludes(time);
        c.add_option("--fps", renderOptions_.fps, help("frames a second of the scene clock", range(1, 60), "30"))
            ->type_name("N")
            ->check(wholeNumber(1, 60));
        c.add_option("--seed", renderOptions_.seed,
                     help("seed of the random generator, so a run gives the same picture every time",
                          range(0, std::numeric_limits<unsigned>::max()), "1"))
            ->type_name("N")
            ->check(wholeNumber(0, std::numeric_limits<unsigned>::max()));
        // --menu may stand alone: with no word after it, CLI11 passes on the default string
        // "grid". Without the option the callback does not run and `menu` keeps its initial value,
        // so leaving it out is not the same as asking for the grid.
        c.add_option_function<std::string>(
             "--menu", [this](const std::string& view) { renderOptions_.menu = view == "strip" ? MenuView::Strip : MenuView::Grid; },
             "draw the effect as its cell of the effect grid or as its item of a group's variant strip (the chosen "
             "CHILD), not full screen; the output is that cell or item (default grid)")
            ->type_name("[grid|strip]")
            ->expected(0, 1)
            ->default_str("grid")
            ->check(oneOf({"grid", "strip"}));
        addInputs(c, renderOptions_.inputs);
        addRepeatable(
            c, "--face", parseFaceBox, [this](FaceBox face) { renderOptions_.faces.push_back(face); },
            "a face in the picture, as a face finder would report it: pixels from its top left (repeatable; "
            "effects that follow faces take the first)")
            ->type_name("X,Y,W,H");
        addParsed(
            c, "--clear", parseClearColor, [this](ClearColor colour) { renderOptions_.clear = colour; },
            help("the colour behind the effect, which shows where it leaves gaps", "each 0 to 1",
                 "the black background"))
            ->type_name("R,G,B,A");
        addLayers(c, renderOptions_.layers);
        // Has to follow addLayers(), whose footer it replaces; the adjustments are therefore added
        // again here.
        c.footer("\nInput events (--input, --script):\n" + inputGrammarHelp() + adjustmentsFooter() +
                 "\nExample: vantor-render render --effect ColorMapEffectRedGroup:2 --in in.jpg --time 1 "
                 "--input '0.5 tap 100 80' --out out.jpg");
    }

    void defineCamera() {
        camera_ = app_.add_subcommand("camera", "draw an effect over the camera's picture after N camera frames");
        CLI::App& c = *camera_;
        c.add_option_function<std::string>(
             "--source",
             [this](const std::string& kind) {
                 // Anything but "v4l2" counts as synthetic, which holds because the check lets
                 // just the two words through.
                 cameraOptions_.source = kind == "v4l2" ? CameraKind::V4L2 : CameraKind::Synthetic;
             },
             help("the built-in synthetic camera (on a clock of its own) or the first V4L2 webcam (in real time)",
                  "", "synthetic"))
            ->type_name("synthetic|v4l2")
            ->check(oneOf({"synthetic", "v4l2"}));
        c.add_option("--frames", cameraOptions_.frames, help("camera frames drawn before the output is taken", range(1, 100000), "1"))
            ->type_name("N")
            ->check(wholeNumber(1, 100000));
        addEffect(c, cameraOptions_.effect, "the effect");
        addSize(c, cameraOptions_.size, 1, "the view's size in pixels", "640x360");
        addLayers(c, cameraOptions_.layers);
        c.add_option("--out", cameraOptions_.out, "the picture to write, PNG or JPEG by its extension")
            ->type_name("FILE.png|FILE.jpg")
            ->required()
            ->check(pictureFile());
    }

    void definePicture() {
        picture_ = app_.add_subcommand(
            "picture", "take one picture as the shutter does, into the album under VANTOR_HOME, and print its file");
        CLI::App& c = *picture_;
        addEffect(c, pictureOptions_.effect, "the effect");
        addIn(c, pictureOptions_.in, help("the picture to take it of", "", "the synthetic camera's test picture"), "PICTURE");
        addSize(c, pictureOptions_.size, 1, "the view's size in pixels, which the picture takes", "1280x720");
        addLayers(c, pictureOptions_.layers);
    }

    void defineRecord() {
        record_ = app_.add_subcommand(
            "record", "record a movie as the record button does, into the album under VANTOR_HOME, and print its file");
        CLI::App& c = *record_;
        // A name without a dash makes this a positional argument: `record 5` sets it. The last
        // argument of seconds() shuts out 0.
        c.add_option("SECONDS", recordOptions_.seconds, help("how long to record", "above 0, at most 3600"))
            ->type_name("S")
            ->required()
            ->check(seconds(0, longestRun, false));
        addIn(c, recordOptions_.in, help("a picture or a movie (.mov, .mp4, .m4v, .mkv, .webm) to record from", "",
                          "the synthetic front camera"), "PICTURE|MOVIE");
        addEffect(c, recordOptions_.effect, "the effect");
        c.add_option_function<std::string>(
             "--audio", [this](const std::string& sound) { recordSound_ = sound; },
             help("the sound: the synthetic microphone, none, the --music file or the --in movie's own", "",
                  "mic, or music with --music"))
            ->type_name("mic|none|music|movie")
            ->check(oneOf({"mic", "none", "music", "movie"}));
        c.add_option("--music", recordOptions_.music, "a music file to record as the sound (AIFF, WAV, MP3, AAC ...)")
            ->type_name("FILE");
        c.add_option("--filter", recordOptions_.filter,
                     help("the voice filter: 0 none, 1 to 5 the pitch shifts, 6 the vocoder", range(0, 6), "0"))
            ->type_name("N")
            ->check(wholeNumber(0, 6));
        addSize(c, recordOptions_.size, 2, "the view's size in pixels (the movie writer may make the movie smaller)",
                "640x360");
        addLayers(c, recordOptions_.layers);
    }

    void defineList() {
        list_ = app_.add_subcommand("list", "list the effect list: index, name, a group's children, whether it loads, flags by name");
        list_->add_flag("--all", listOptions_.all,
                        "also the effect classes that no entry names (index -), which only this tool draws, by name");
    }

    void defineListStickers() {
        listStickers_ = list_->add_subcommand(
            "stickers", "list the sticker kinds: index, menu group, class, default width, the user's own, options, "
                        "restore key");
        // Set here because the constructor's loop does not go down to a command inside `list`.
        listStickers_->allow_extras();
    }

    void defineShaders() {
        shaders_ = app_.add_subcommand("shaders", "compile every library shader and link every shader pair");
        shaders_->add_option("--dump", shadersOptions_.dump, "write every library shader text into DIR instead")
            ->type_name("DIR");
    }

    void defineBench() {
        bench_ = app_.add_subcommand("bench", "time an effect's pass against the plain textured quad's");
        CLI::App& c = *bench_;
        addEffect(c, benchOptions_.effect, "the effect");
        addPicturesIn(c, benchOptions_.in, help("a picture to draw over (repeatable)", "", "a test card"));
        addSize(c, benchOptions_.size, 1, "the view's size in pixels", "1280x720");
        // A number under PassPairs::minimumPairs passes this check, and measureInTurn() raises it
        // to that minimum. The 50 in the help is plain text and does not follow the constant.
        c.add_option("--frames", benchOptions_.frames, help("timed pairs of passes, the effect's and the plain quad's in turn (at least 50 are timed)", range(1, 100000), "100"))
            ->type_name("N")
            ->check(wholeNumber(1, 100000));
        addLayers(c, benchOptions_.layers);
    }

    void defineSheet() {
        sheet_ = app_.add_subcommand(
            "sheet", "draw every loaded effect, or a group's children, over one picture into a labelled contact sheet");
        CLI::App& c = *sheet_;
        c.add_option("OUT", sheetOptions_.out, "the sheet to write, PNG or JPEG by its extension")
            ->type_name("OUT.png")
            ->required()
            ->check(pictureFile());
        addIn(c, sheetOptions_.in, help("the picture to draw over", "", "a test card"), "PICTURE");
        c.add_option("--columns", sheetOptions_.columns, help("cells a row", range(1, 64), "8"))
            ->type_name("N")
            ->check(wholeNumber(1, 64));
        // Uses the common effect parser but keeps just the entry; a child in the text is dropped,
        // since a group's children fill the sheet.
        addParsed(c, "--effect", parseEffectName, [this](const EffectName& group) { sheetOptions_.group = group.entry; },
                  "a group whose children fill the sheet instead of every effect")
            ->type_name("GROUP");
        addSize(c, sheetOptions_.cell, 1, "a cell's picture in pixels", "160x90");
        // The limit bounds the work for each cell: at 60 s, a sheet of backgrounds draws 60 * 30 +
        // 1 = 1801 passes for every entry.
        c.add_option("--time", sheetOptions_.time,
                     help("how long each effect runs, at 30 frames a second, before its cell is taken", "0 to 60", "1"))
            ->type_name("S")
            ->check(seconds(0, 60, true));
        // excludes() looks the other option up by name and throws if it is not there, so --effect
        // must be defined before this.
        c.add_flag("--stickers", sheetOptions_.stickers,
                   "every sticker kind's menu icon in the registry's order instead (--time: the pulse's time)")
            ->excludes("--effect");
    }

    void defineStore() {
        store_ = app_.add_subcommand("store", "the stores of the user's own pictures under VANTOR_HOME");
        // `store` alone does nothing, so CLI11 refuses it and run() reports that as a usage error.
        store_->require_subcommand(1);
        storeAdd_ = store_->add_subcommand("add", "add a picture to a store through the store's own save; prints its file");
        storeAdd_
            ->add_option_function<std::string>(
                "KIND",
                [this](const std::string& kind) {
                    // "images" is what remains once the other two words are ruled out; the check
                    // below lets no fourth word in.
                    storeOptions_.kind = kind == "backgrounds" ? StoreKind::Backgrounds
                                         : kind == "stickers"  ? StoreKind::Stickers
                                                               : StoreKind::Images;
                },
                "the store: the effects' images, the user backgrounds or the user stickers")
            ->type_name("images|backgrounds|stickers")
            ->required()
            ->check(oneOf({"images", "backgrounds", "stickers"}));
        // Positional arguments are filled in the order of their definition, so KIND has to stay
        // ahead of FILE.
        storeAdd_->add_option("FILE", storeOptions_.file, "the picture (JPEG, PNG or GIF)")
            ->type_name("PICTURE")
            ->required()
            ->check(CLI::ExistingFile.description(""));
    }

    void defineLibrary() {
        library_ = app_.add_subcommand("library", "the user's pictures and movies as the pickers see them");
        library_->require_subcommand(1);
        libraryList_ = library_->add_subcommand("list", "every album and its items, newest first: identifier, media "
                                                        "type, type identifier, creation date");
        libraryList_->add_option("--media", libraryOptions_.media, help("the items listed", "0 all, 1 pictures, 2 movies", "0"))
            ->type_name("N")
            ->check(wholeNumber(0, 2));
        libraryThumbnail_ =
            library_->add_subcommand("thumbnail", "an item's thumbnail from the shared cache, made and stored when missing");
        // `pick` writes into the same two fields, `identifier` and `out`. They can share them
        // because one call runs one of the commands.
        libraryThumbnail_->add_option("ID", libraryOptions_.identifier, "the item's identifier, as list prints it")
            ->required();
        libraryThumbnail_->add_option("OUT", libraryOptions_.out, "the picture to write")
            ->type_name("OUT.png")
            ->required()
            ->check(pictureFile());
        libraryPick_ = library_->add_subcommand(
            "pick", "pick an item as the source chooser does and draw an effect over it; prints what the main screen "
                    "then says (source class, sound, filter, aspect, mode)");
        libraryPick_->add_option("ID", libraryOptions_.identifier, "the item's identifier, as list prints it")->required();
        libraryPick_
            ->add_option_function<std::string>(
                "--crop",
                [this](const std::string& text) {
                    // Reads the text again without testing the count, since the check below has
                    // found all four numbers in it.
                    std::array<float, 4> values{};
                    std::sscanf(text.c_str(), "%f,%f,%f,%f", &values[0], &values[1], &values[2], &values[3]);
                    libraryOptions_.crop = values;
                },
                "the crop editor's rectangle for a photo, in its pixels from the top left (default all of it)")
            ->type_name("X,Y,W,H")
            ->check(check([](const std::string& text) -> std::string {
                float x, y, w, h;
                char end;
                // The extra %c catches anything after the fourth number: "0,0,64,48" gives 4,
                // "0,0,64,48x" gives 5 and "0,0,64" gives 3, so only the first passes. The count
                // is tested first because the variables are not set when it falls short.
                if (std::sscanf(text.c_str(), "%f,%f,%f,%f%c", &x, &y, &w, &h, &end) == 4 && x >= 0 && y >= 0 && w > 0 && h > 0)
                    return {};
                return "must be X,Y,W,H with X and Y from 0 and W and H above 0, not " + text;
            }));
        addEffect(*libraryPick_, libraryOptions_.effect, "the effect drawn over the picked item");
        libraryPick_->add_option("--out", libraryOptions_.out, "the picture to write")
            ->type_name("OUT.png")
            ->required()
            ->check(pictureFile());
    }

    void defineSettings() {
        settings_ = app_.add_subcommand("settings", "the settings screen's rows and actions, without a window");
        settings_->require_subcommand(1);
        auto* rows = settings_->add_subcommand("rows", "print the settings form's rows in order, with their values");
        rows->add_option("--source", settingsOptions_.source,
                         help("the picture source the form is shown for", "synthetic (a camera), a picture or a movie",
                              "synthetic"))
            ->type_name("synthetic|PICTURE|MOVIE")
            ->check(CLI::Validator(
                [](const std::string& value) {
                    // The word is tested first, so a file called "synthetic" needs a path such as
                    // ./synthetic to be meant.
                    return value == "synthetic" || std::filesystem::is_regular_file(value)
                               ? std::string()
                               : "not synthetic and no such file: " + value;
                },
                "", ""));
        // Only sets a flag. The callback runs inside the parse, before run() looks for leftover
        // words, so `settings delete-all extra` is refused before settingsCommand() is called.
        settings_->add_subcommand("delete-all", "delete every picture and movie of the album; prints the result")
            ->final_callback([this] { settingsOptions_.deleteAll = true; });
    }

    void defineMesh() {
        mesh_ = app_.add_subcommand("mesh", "write one of the built-in 3D meshes as a Wavefront OBJ file for a viewer");
        std::vector<std::string> names;
        // The names come from the model list itself, so a mesh added there is accepted and listed
        // in the message with no change here. They are copied into strings because oneOf keeps
        // them.
        for (std::string_view name : modelNames()) names.emplace_back(name);
        mesh_->add_option("NAME", meshOptions_.name, "the mesh")->required()->check(oneOf(names));
        // The extension is not checked, unlike that of the picture outputs.
        mesh_->add_option("--out", meshOptions_.out, "the file to write")->type_name("FILE.obj")->required();
    }

    void defineGLInfo() { glInfo_ = app_.add_subcommand("gl-info", "describe the headless EGL and OpenGL ES context"); }

    // Knows the app's direct commands only: "stickers" is a command of `list` and does not count
    // as a first word.
    bool isCommand(const std::string& word) const {
        for (const CLI::App* command : app_.get_subcommands({}))
            if (command->get_name() == word) return true;
        return false;
    }

    std::string commandNames() const {
        std::string names;
        for (const CLI::App* command : app_.get_subcommands({}))
            names.append(names.empty() ? "" : ", ").append(command->get_name());
        return names;
    }

    // Follows the commands met in the parse down to the last one: `library pick` gives the pick
    // command, plain `list` gives `list`. It also serves after a failed parse, so that the message
    // names the command the user had reached.
    static CLI::App* innermost(CLI::App* command) {
        if (!command) return nullptr;
        for (CLI::App* sub : command->get_subcommands())
            if (sub->parsed()) return innermost(sub);
        return command;
    }

    static std::string messageOf(const CLI::ParseError& error) {
        const std::string what = error.what();
        // CLI11 puts the option's name before a colon in this message; what follows is cut off, so
        // "--out: ..." becomes "--out needs a value".
        if (error.get_name() == "ArgumentMismatch") return what.substr(0, what.find(':')) + " needs a value";
        return what;
    }

    // What the options cannot say one by one.
    std::string crossCheck(CLI::App* command) {
        // `command` is the first word's command, not the innermost one. Both checks also settle
        // options, so they must run before dispatch().
        if (command == render_) return checkRenderRun();
        if (command == record_) return settleRecordSound();
        return {};
    }

    std::string checkRenderRun() {
        RenderOptions& o = renderOptions_;
        // Done before the early return, so that renderCommand() gets the scheduled list even when
        // there is nothing to compare.
        o.inputs = scheduleInputs(std::move(o.inputs));
        // With neither option given the last pass is not known here, so no input can be called
        // late.
        if (o.inputs.empty() || (!o.frames && !o.time)) return {};
        // The first pass is at 0, so N frames end at (N - 1) / fps: 31 frames at 30 a second end
        // at 1 s, the same as --time 1.
        const double lastPass = o.frames ? double(*o.frames - 1) / o.fps : *o.time;
        for (const InputEvent& event : o.inputs)
            if (event.at > lastPass + 1e-9)
                return "an input at " + formatNumber(event.at) + " s comes after the last pass, at " +
                       formatNumber(lastPass) + " s (" + (o.frames ? "--frames" : "--time") + ")";
        return {};
    }

    std::string settleRecordSound() {
        RecordOptions& o = recordOptions_;
        // Without --audio, a music file makes the sound "music" and its absence makes it "mic". An
        // --audio that was given stands, and the lines below refuse it if it does not go with the
        // other options.
        const std::string sound = recordSound_.empty() ? (o.music.empty() ? "mic" : "music") : recordSound_;
        if (sound == "music" && o.music.empty()) return "--audio music needs --music FILE";
        // Refuses a music file that would not be heard: `--music a.wav --audio mic` fails here,
        // while --music alone has become "music" above.
        if (!o.music.empty() && sound != "music") return "--music is the sound only with --audio music";
        if (sound == "movie" && !isMovieFile(o.in)) return "--audio movie needs a movie as --in";
        // "mic" has no case of its own and falls to the last value; no other word is left, as the
        // check on --audio allows four.
        o.sound = sound == "none"    ? RecordSound::None
                  : sound == "music" ? RecordSound::Music
                  : sound == "movie" ? RecordSound::Movie
                                     : RecordSound::Microphone;
        return {};
    }

    int dispatch(CLI::App* command) {
        // Has to be asked first: for `list stickers` the command is still `list`, and the
        // comparison with list_ below would take it.
        if (innermost(command) == listStickers_) return listStickersCommand();
        if (command == render_) return renderCommand(renderOptions_);
        if (command == camera_) return cameraCommand(cameraOptions_);
        if (command == picture_) return pictureCommand(pictureOptions_);
        if (command == record_) return recordCommand(recordOptions_);
        if (command == list_) return listCommand(listOptions_);
        if (command == shaders_) return shadersCommand(shadersOptions_);
        if (command == bench_) return benchCommand(benchOptions_);
        if (command == sheet_) return sheetCommand(sheetOptions_);
        if (command == store_) return storeCommand(storeOptions_);
        if (command == library_) return libraryCommand(libraryOptionsFor(innermost(command)));
        if (command == settings_) return settingsCommand(settingsOptions_);
        if (command == mesh_) return meshCommand(meshOptions_);
        if (command == glInfo_) return glInfoCommand();
        // Reached by a command that neither the routes in run() nor a line above has claimed.
        return exitUsage;
    }

    // The parse has filled the fields, and the action is added from the nested command. `list` is
    // what remains, since CLI11 has already insisted on one of the nested commands.
    LibraryOptions libraryOptionsFor(const CLI::App* action) {
        libraryOptions_.action = action == libraryThumbnail_ ? LibraryAction::Thumbnail
                                 : action == libraryPick_    ? LibraryAction::Pick
                                                             : LibraryAction::List;
        return libraryOptions_;
    }

    int usage(const CLI::App* command, const std::string& problem) const {
        std::string name = "vantor-render";
        std::vector<std::string> path;
        // Climbs from the command to the app, which has no parent and is left out, and puts each
        // name in front. `library pick` is thus reported as "vantor-render library pick", and a
        // null command as the bare tool name.
        for (const CLI::App* c = command; c && c->get_parent(); c = c->get_parent()) path.insert(path.begin(), c->get_name());
        for (const std::string& part : path) name += " " + part;
        std::cerr << name << ": " << problem << "\nRun '" << name << " --help' to see what it takes.\n";
        return exitUsage;
    }

    // Owns the commands; the pointers below are borrowed from it and set by the define functions.
    CLI::App app_;
    CLI::App* render_ = nullptr;
    CLI::App* camera_ = nullptr;
    CLI::App* picture_ = nullptr;
    CLI::App* record_ = nullptr;
    CLI::App* list_ = nullptr;
    CLI::App* listStickers_ = nullptr;
    CLI::App* shaders_ = nullptr;
    CLI::App* bench_ = nullptr;
    CLI::App* sheet_ = nullptr;
    CLI::App* store_ = nullptr;
    CLI::App* storeAdd_ = nullptr;
    CLI::App* library_ = nullptr;
    CLI::App* libraryList_ = nullptr;
    CLI::App* libraryThumbnail_ = nullptr;
    CLI::App* libraryPick_ = nullptr;
    CLI::App* settings_ = nullptr;
    CLI::App* mesh_ = nullptr;
    CLI::App* glInfo_ = nullptr;
    // The structures from here on are filled during the parse through references and `this`
    // captured by the callbacks, so the object must not move between its construction and run().
    RenderOptions renderOptions_;
    CameraOptions cameraOptions_;
    PictureOptions pictureOptions_;
    RecordOptions recordOptions_;
    // The word given to --audio, empty when the option was left out, which settleRecordSound()
    // takes as "choose by --music".
    std::string recordSound_;
    ListOptions listOptions_;
    ShadersOptions shadersOptions_;
    BenchOptions benchOptions_;
    SheetOptions sheetOptions_;
    StoreOptions storeOptions_;
    LibraryOptions libraryOptions_;
    SettingsOptions settingsOptions_;
    MeshOptions meshOptions_;
    BackgroundRoutes backgrounds_;
    AlbumRoutes album_;
};

} // namespace

// Builds a new command line for each call, because the option structures keep what a parse has put
// in them and the repeatable ones would go on growing.
int runCommandLine(int argc, char** argv) {
    ToolCommandLine commandLine;
    return commandLine.run(argc, argv);
}
