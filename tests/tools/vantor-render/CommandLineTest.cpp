/*
 * Checks the tool's command line from a table of calls, each with the exit status, a piece of the
 * output and, for some, a file it must produce. The test first runs the whole table, several calls
 * at a time, each in a numbered home of its own below the fixture's temporary one, and only then
 * compares the results row by row. A row's index ties together its call, its home and its result.
 * Placeholders in the rows are filled in when a call runs, and again in the expected text when it
 * is compared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/media/ImageCodec.h"
#include "platform/media/capture/V4L2Camera.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

// How closely a row's file is checked. Png and Jpeg look at the format of its bytes, AnyFile only
// asks that it exists and can be read, which serves the movie and the shader source. Nothing means
// that no file is looked for, not that none was written: adding to the images store is such a row,
// though it succeeds.
enum class Written { Nothing, Png, Jpeg, AnyFile };

// One call of the tool: its arguments, the exit status and a text it must print (on either stream),
// and what it leaves in its home. {home} is the call's own VANTOR_HOME, {in} a picture there and
// {broken} a file there that is no picture. A call that fails leaves nothing behind.
// `environment` adds NAME=value words for the call; {nodevices} is an ALSA configuration that knows
// no device, which stands for a machine without a sound card.
struct Call {
    // Passed on as shell words, so values with parentheses, spaces or semicolons need their single
    // quotes inside the string.
    std::string arguments;
    int status;
    // Matched as a substring, so a row quotes just the part that matters. Only {home} is filled in
    // here, not {in} or {broken}, which is why messages about the broken file spell it
    // {home}/broken.jpg.
    std::string said;
    // The defaults from here on let a row stop after its text. The fields are filled by position,
    // so a row that sets the environment must also write out the two before it. A row that names a
    // kind of file must give its path too.
    Written written = Written::Nothing;
    // The file the call writes, below its home.
    std::string file = "";
    // The one row that uses it sets SDL_AUDIODRIVER=alsa, so that SDL does not turn to another
    // sound system, and points ALSA_CONFIG_PATH at the file without devices. Only {nodevices} is
    // filled in here.
    std::string environment = "";
};

// The table is built on the first call and shared from then on, so callers get a constant
// reference and must copy it to add rows.
const std::vector<Call>& calls() {
    // A path that does not exist is a usage error, 2, while {broken} exists and fails only when it
    // is read, 1. Limits are tried just outside their range: 8192x8192 has allowed sides but
    // 67,108,864 pixels, the 67 megapixels of its message, above the 50 allowed. Rows that quote a
    // listing depend on the registries' order and on the column spacing, so an entry added ahead
    // of index 11, 73, 202 or 212 in its list moves them. Files numbered 000000001 rely on each
    // call starting in a fresh home.
    static const std::vector<Call> table = {
        // the tool
        {"", 2, "no command given; the commands are render, camera, picture, record, list"},
        {"-h", 0, "Usage: vantor-render [OPTIONS] [SUBCOMMAND]"},
        {"--help", 0, "sheet"},
        {"--version", 0, "vantor-render " VANTOR_VERSION},
        {"bogus", 2, "unknown command bogus; the commands are render"},
        {"--in {in} --out {home}/o.png --effect ThermalEffect", 2, "the command comes first: vantor-render COMMAND"},
        // render
        {"render -h", 0, "--frames N"},
        {"render --in {in} --out {home}/o.png --effect ThermalEffect", 0, "", Written::Png, "o.png"},
        {"render --out {home}/o.jpg --in {in}", 0, "", Written::Jpeg, "o.jpg"},
        {"render --in {in} --out {home}/o.JPEG", 0, "", Written::Jpeg, "o.JPEG"},
        {"render --in {in} --out {home}/o.bmp", 2, "--out: must be a .png or .jpg file, not"},
        {"render --in {in}", 2, "render: --out is required"},
        {"render --bogus 1 --out {home}/o.png", 2, "render: unknown option --bogus"},
        {"render --out {home}/o.png --frames 0", 2, "--frames: must be a whole number from 1 to 100000, not 0"},
        {"render --out {home}/o.png --frames", 2, "--frames needs a value"},
        {"render --out {home}/o.png --frames 2 --time 1", 2, "--frames excludes --time"},
        {"render --out {home}/o.png --fps 120", 2, "--fps: must be a whole number from 1 to 60, not 120"},
        {"render --out {home}/o.png --mods contrast=2", 2, "contrast must be from 0 to 1 (neutral 0.5), not 2"},
        {"render --out {home}/o.png --mods vignetteValue=-0.5,glow=1", 2, "unknown adjustment glow=1"},
        {"render --out {home}/o.png --mods blurType=1.5", 2, "blurType must be a whole number from 0 to 2"},
        {"render --out {home}/o.png --effect NoSuchEffect", 2, "no effect named NoSuchEffect"},
        {"render --out {home}/o.png --effect NormalEffect:2", 2, "NormalEffect has no children, so no child 2"},
        {"render --out {home}/o.png --effect ColorMapEffectRedGroup:99", 2, "has children 0 to"},
        {"render --out {home}/o.png --size 0x5", 2, "the sides of 0x5 must be from 1 to 8192"},
        {"render --out {home}/o.png --size 640", 2, "640 is not WxH"},
        {"render --out {home}/o.png --in /nonexistent.png", 2, "--in: File does not exist: /nonexistent.png"},
        {"render --out {home}/o.png --in {broken}", 1, "cannot read"},
        {"render --out {home}/o.png --frame 'NoSuchFrame(1)'", 2, "no frame NoSuchFrame(1)"},
        {"render --in {in} --out {home}/o.png --sticker 'SolidColorStickerClass@0,0,0.5,15,1,0,0'", 0, "", Written::Png,
         "o.png"},
        {"render --out {home}/o.png --sticker 'NoSuchSticker(1)@0,0,0.5,0'", 2, "no sticker kind NoSuchSticker(1)"},
        {"render --out {home}/o.png --sticker SolidColorStickerClass", 2, "is not KIND@X,Y,WIDTH,ANGLE[,R,G,B]"},
        {"render --out {home}/o.png --sticker 'SolidColorStickerClass@0,0,1'", 2,
         "the place after @ is X,Y,WIDTH,ANGLE or X,Y,WIDTH,ANGLE,R,G,B, not 0,0,1"},
        {"render --out {home}/o.png --sticker 'SolidColorStickerClass@0,inf,1,0'", 2, "inf is not a finite number"},
        {"render --out {home}/o.png --sticker 'SolidColorStickerClass@0,0,x,0'", 2, "x is not a finite number"},
        {"render --out {home}/o.png --sticker 'SolidColorStickerClass@0,0,0,0'", 2, "WIDTH must be above 0"},
        {"render --out {home}/o.png --sticker 'SolidColorStickerClass@0,0,1,0,1,1.5,0'", 2,
         "R, G and B must each be from 0 to 1"},
        {"render --in {in} --out {home}/o.png --second ThermalEffect --effect MotionBlurEffect", 0, "", Written::Png, "o.png"},
        {"render --out {home}/o.png --second NoSuchEffect", 2, "--second: no effect named NoSuchEffect"},
        {"render --out {home}/o.png --second ColorMapEffectRedGroup:99", 2, "--second: ColorMapEffectRedGroup has children 0 to"},
        {"render --out {home}/o.png --menu list", 2, "--menu: must be one of grid, strip, not list"},
        {"render --out {home}/o.png --menu strip", 2, "--menu strip draws a variant of a group"},
        {"render --background 'GradientBackground(3)' --menu --out {home}/o.png", 0, "", Written::Png, "o.png"},
        {"render --out {home}/o.png --background 'NoSuchBackground(1)'", 2, "--background: no class named \"NoSuchBackground\""},
        {"render --out {home}/o.png --background ThermalEffect", 2, "\"ThermalEffect\" is not a kind of background"},
        {"render --out {home}/o.png --background 'UserImageBackground(000000001.jpg)'", 2,
         "no user background \"UserImageBackground(000000001.jpg)\" in the background store"},
        {"render --out {home}/o.png --background ColorChangeBackground --menu --size 150x40", 2,
         "is a strip thumbnail, below 150 wide: --size 150x40 is too wide"},
        {"render --out {home}/o.png --background ColorChangeBackground --menu --effect ThermalEffect", 2,
         "which shows no effect: leave out --effect"},
        {"render --out {home}/o.png --time 0.5 --input '1 tap 10 10'", 2,
         "an input at 1 s comes after the last pass, at 0.5 s (--time)"},
        {"render --out {home}/o.png --input '0 wave 1 2'", 2, "unknown input wave (one of tap, drag"},
        {"render --out {home}/o.png --input '0 tap 10'", 2, "tap takes X Y [COUNT] (AT tap X Y [COUNT])"},
        {"render --out {home}/o.png --input '0 drag 1 1 5 5 0'", 2, "drag: SECONDS must be above 0"},
        {"render --out {home}/o.png --input '-1 state'", 2, "AT must be a time in seconds from 0 to 3600, not -1"},
        {"render --out {home}/o.png --input '0 shot {home}/s.gif'", 2, "shot: {home}/s.gif is not a .png or .jpg"},
        {"render --out {home}/o.png --script {home}/none.txt", 2, "--script: cannot read {home}/none.txt"},
        {"render --out {home}/o.png --pick -1", 2, "--pick: must be a whole number from 0 to 9999, not -1"},
        {"render --out {home}/o.png --input '0 pinch nan'", 2, "pinch: SCALE must be a number, not nan"},
        {"render --out {home}/o.png --input '0 drag 1 1 5 5 inf'", 2, "drag: SECONDS must be a number, not inf"},
        {"render --in coordinates --size 64x36 --out {home}/o.png", 0, "", Written::Png, "o.png"},
        {"render --in {in} --effect TwistEffect --out {home}/o.png", 0, "", Written::Png, "o.png"},
        {"render --out {home}/o.png --face 10,10,40", 2, "--face: 10,10,40 is not X,Y,W,H"},
        {"render --out {home}/o.png --face 10,10,0,40", 2, "the width and height of 10,10,0,40 must be above 0"},
        {"render --out {home}/o.png --clear 1,0,2,1", 2, "--clear: 1,0,2,1 is not R,G,B,A (four numbers from 0 to 1"},
        // camera
        {"camera -h", 0, "synthetic|v4l2"},
        {"camera --size 64x36 --out {home}/c.png", 0, "", Written::Png, "c.png"},
        {"camera --source webcam --out {home}/c.png", 2, "--source: must be one of synthetic, v4l2, not webcam"},
        {"camera --frames 0 --out {home}/c.png", 2, "--frames: must be a whole number from 1 to 100000, not 0"},
        {"camera --size 8x --out {home}/c.png", 2, "8x is not WxH"},
        {"camera --frames 2", 2, "camera: --out is required"},
        {"camera --effect NoSuchEffect --out {home}/c.png", 2, "no effect named NoSuchEffect"},
        // picture
        {"picture -h", 0, "the synthetic camera's test picture"},
        {"picture --size 64x48", 0, "Documents/000000001.jpg", Written::Jpeg, "Documents/000000001.jpg"},
        {"picture --in /no/such/picture.jpg", 2, "--in: File does not exist: /no/such/picture.jpg"},
        {"picture --in {broken}", 1, "cannot read"},
        {"picture --effect NoSuchEffect", 2, "no effect named NoSuchEffect"},
        {"picture --size 0x5", 2, "the sides of 0x5 must be from 1 to 8192"},
        {"picture --size 8192x8192", 2, "8192x8192 is 67 megapixels; a picture has at most 50"},
        {"picture --colour red", 2, "picture: unknown option --colour"},
        // the shutter sound without a sound device: said, and the picture still taken
        {"picture --size 64x48", 0, "SdlAudio: no sound device", Written::Nothing, "",
         "SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH='{nodevices}'"},
        // record
        {"record -h", 0, "mic|none|music|movie"},
        {"record 0.3 --size 1920x1080 --audio none", 0, "record: the movie is 1280x720, not 1920x1080",
         Written::AnyFile, "Documents/000000001.mov"},
        {"record", 2, "record: SECONDS is required"},
        {"record -1", 2, "SECONDS: must be a number of seconds above 0 and at most 3600, not -1"},
        {"record 1 --filter 9", 2, "--filter: must be a whole number from 0 to 6, not 9"},
        {"record 1 --audio movie", 2, "--audio movie needs a movie as --in"},
        {"record 1 --audio music", 2, "--audio music needs --music FILE"},
        {"record 1 --audio none --music {in}", 2, "--music is the sound only with --audio music"},
        {"record 1 --size 1x64", 2, "the sides of 1x64 must be from 2 to 8192"},
        // list
        {"list stickers", 0, "  202  6 other     FileStickerClass         0.20  no    growshrink"},
        {"list stickers extra", 2, "list stickers: unexpected argument extra"},
        {"list", 0, "index  effect"},
        {"list backgrounds", 0, "   11  1 gradients  GradientBackground(0)"},
        {"list backgrounds extra", 2, "list backgrounds: unexpected argument extra"},
        {"list extra", 2, "list: unexpected argument extra"},
        {"list --all", 0, "    -  TwistEffect"},
        // shaders
        {"shaders --dump {home}/shaders", 0, "Shaders: wrote", Written::AnyFile, "shaders/BlitSpin.vsh"},
        {"shaders --dump", 2, "--dump needs a value"},
        // bench
        {"bench --size 32x24 --frames 2 --in {in}", 0, "ms per pass, plain quad"},
        {"bench --frames 0", 2, "--frames: must be a whole number from 1 to 100000, not 0"},
        // sheet
        {"sheet {home}/s.png --effect ColorMapEffectRedGroup --size 32x18 --time 0", 0, "ColorMapEffectRedGroup:1",
         Written::Png, "s.png"},
        {"sheet", 2, "sheet: OUT is required"},
        {"sheet {home}/s.png --backgrounds --time 0 --size 30x20", 0, "73 RainbowRadialBackground", Written::Png, "s.png"},
        {"sheet {home}/s.png --backgrounds --size 160x90", 2, "--backgrounds is a strip thumbnail, below 150 wide"},
        {"sheet {home}/s.png --backgrounds --effect ColorMapEffectRedGroup", 2, "--effect excludes --backgrounds"},
        {"sheet {home}/s.png --backgrounds --stickers", 2, "--stickers excludes --backgrounds"},
        {"sheet {home}/s.bmp", 2, "OUT: must be a .png or .jpg file"},
        {"sheet {home}/s.png --columns 0", 2, "--columns: must be a whole number from 1 to 64, not 0"},
        {"sheet {home}/s.png --effect NormalEffect", 2, "NormalEffect is no group of variants"},
        {"sheet --stickers {home}/s.png --size 24x24", 0, "212 FileStickerClass(watermark.png,.2)", Written::Png, "s.png"},
        {"sheet {home}/s.png --stickers --effect ColorMapEffectRedGroup", 2, "--effect excludes --stickers"},
        // store
        {"store add stickers {in}", 0, "Stickers/000000001.png", Written::Png, "Application Support/Stickers/000000001.png"},
        {"store add images {in}", 0, "Images/000000001.png"},
        {"store add stickers {broken}", 1, "is not a picture"},
        {"store add backgrounds {in}", 0, "background UserImageBackground(000000001.png)", Written::Png,
         "Application Support/Backgrounds/000000001.png"},
        {"store add images {broken}", 1, "Images: {home}/broken.jpg is not a picture"},
        {"store", 2, "store: A subcommand is required"},
        {"store add pictures {in}", 2, "KIND: must be one of images, backgrounds, stickers, not pictures"},
        {"store add images", 2, "store add: FILE is required"},
        {"store add backgrounds {broken}", 1, "Backgrounds: {home}/broken.jpg is not a picture"},
        // gl-info
        {"gl-info", 0, "GL renderer:"},
        {"gl-info extra", 2, "gl-info: unexpected argument extra"},
    };
    return table;
}

// Replaces every occurrence of key in a copy of the text and returns the copy; text without the
// key comes back as it was. The key must not be empty, since an empty one would be found again
// after each replacement and the loop would not end.
std::string replaced(std::string text, const std::string& key, const std::string& value) {
    // The search goes on behind the inserted value, so a value that contains the key is not
    // expanded again. With "{in} {in}" and the value "/h/in.png", the first match is at 0, the
    // search resumes at 9 and finds the second at 10.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

// Holds what the calls share, which is one file written before any of them starts and only read
// afterwards. The helpers take the home as an argument and touch nothing outside it themselves, so
// several calls can be prepared and run at once.
class VantorRenderCommandLine : public TempHomeTest {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so a build without the tool
        // reports a skip and not a failure for every row.
        if (!fs::exists(vantorRenderPath())) GTEST_SKIP() << "vantor-render is not built";
        // ALSA reads the file named by ALSA_CONFIG_PATH in place of its standard configuration, so
        // one that holds only a comment defines no device.
        std::ofstream(noDevices) << "# no cards, no PCMs\n";
    }

    // The call in a home of its own, with its picture and its broken file.
    ToolRun run(const Call& call, const fs::path& home) const {
        // The folder has to exist before the two files are written into it; create_directories
        // also makes any parent that is absent.
        fs::create_directories(home);
        testpictures::write(home / "in.png", *platform::ImageCodec::encodePng(testpictures::quadrants(48, 32)));
        // Text under a picture's name: the path passes a check that the file exists, and only
        // decoding it can fail.
        std::ofstream(home / "broken.jpg") << "no picture";
        std::string arguments = replaced(call.arguments, "{home}", home.string());
        arguments = replaced(replaced(arguments, "{in}", (home / "in.png").string()), "{broken}",
                             (home / "broken.jpg").string());
        // The error stream is captured because a row's text may be on either one. VANTOR_HOME
        // points the tool at this call's home and not the fixture's, and the row's own variables
        // follow it after a space.
        return runVantorRender(arguments, ToolErrors::Captured,
                               "VANTOR_HOME='" + home.string() + "' " +
                                   replaced(call.environment, "{nodevices}", noDevices.string()));
    }

    // Set while the fixture is being constructed, before SetUp, so homePath() must already be
    // valid by then. The file lies beside the numbered homes and not inside one, so leftIn() does
    // not come across it.
    const fs::path noDevices = homePath() / "alsa-without-devices.conf";

    // The files below a home other than the two run() put there, as paths relative to it. Folders
    // do not count, so a failed call may leave an empty one. The two inputs are recognised by file
    // name alone, at any depth. The home must exist, or the iterator throws.
    static std::vector<std::string> leftIn(const fs::path& home) {
        std::vector<std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator(home))
            if (entry.is_regular_file() && entry.path().filename() != "in.png" && entry.path().filename() != "broken.jpg")
                left.push_back(fs::relative(entry.path(), home).string());
        return left;
    }
};

// Each command's good calls and bad ones, with what they must say and their exit status: 0 done,
// 1 failed, 2 a usage error. The output's format follows its extension; a size the movie writer
// changes is said, and so is a missing sound device (SdlAudio counts that it is said once and that
// the sound library adds nothing). Run a few at a time, each in its own home.
TEST_F(VantorRenderCommandLine, EveryCommandAnswersItsGoodAndBadCalls) {
    const auto& table = calls();
    const bool hasWebcams = !platform::V4L2Camera::create()->devices().empty();
    // A copy, because the shared table is constant and one more row may follow.
    std::vector<Call> all(table.begin(), table.end());
    // What this call does depends on the machine: with a real webcam it would have a device to
    // open, so the row is added only where there is none. It must be added before the runs start,
    // since all.size() sets their number.
    if (!hasWebcams) all.push_back({"camera --source v4l2 --out {home}/c.png", 1, "no V4L2 camera"});
    // At most 6 calls run together. The lambda only runs the tool; the checks wait for the loop
    // below, where they report in table order and under the right trace.
    const auto results =
        runEach(all.size(), 6, [&](std::size_t i) { return run(all[i], homePath() / std::to_string(i)); });
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Call& call = all[i];
        // The same path the lambda built from this index; the two must agree, or the checks would
        // look into another call's home.
        const fs::path home = homePath() / std::to_string(i);
        const ToolRun& result = results[i];
        // Adds the call and its whole output to any failure in this round of the loop, so the
        // checks below need no message of their own.
        SCOPED_TRACE("vantor-render " + call.arguments + "\n" + result.output);
        EXPECT_EQ(result.status, call.status);
        // For row 17 a text with {home}/broken.jpg becomes the path that ends in 17/broken.jpg, as
        // the tool was given it.
        EXPECT_NE(result.output.find(replaced(call.said, "{home}", home.string())), std::string::npos);
        // The message is put together only when the check fails, so front() is called only on a
        // list that has an entry.
        if (call.status != 0) {
            EXPECT_TRUE(leftIn(home).empty()) << "a failed call left " << leftIn(home).front();
        }
        // Ends the round for rows without a file to look at, which includes the failing calls,
        // already checked above.
        if (call.written == Written::Nothing) continue;
        const fs::path file = home / call.file;
        ASSERT_TRUE(fs::exists(file)) << file;
        // The format is told from the bytes and not from the name, so a PNG written as o.jpg would
        // be noticed.
        const auto bytes = platform::ImageCodec::readFile(file);
        ASSERT_TRUE(bytes);
        if (call.written == Written::Png) {
            EXPECT_EQ(platform::ImageCodec::detectFormat(*bytes), platform::ImageFormat::Png);
        }
        if (call.written == Written::Jpeg) {
            EXPECT_EQ(platform::ImageCodec::detectFormat(*bytes), platform::ImageFormat::Jpeg);
        }
    }
}

} // namespace
