// `picture`: one picture taken the way the shutter button takes it, headless: the effect scene over
// the source, the picture pass, the picture writer and the album, in the folders under VANTOR_HOME.
#include <iostream>

#include "Commands.h"
#include "OptionValues.h"
#include "PictureFile.h"
#include "ShownEffect.h"
#include "ToolStage.h"
#include "app/ZizivEzereView.h"
#include "capture/writers/PictureWriter.h"
#include "platform/media/Image.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/capture/SyntheticTestPicture.h"
#include "platform/runloop/SerialQueue.h"

namespace {

// The picture pass, then the writer's answer: a turn of the main thread, the queue's write and one
// more turn; a few spare.
constexpr int turnsForTheWriter = 8;

// The album file on standard output; what went wrong, and why, on standard error. A picture that
// reached the album but not the photo library is printed, and still fails the command.
int report(const PictureWriter::PictureFiles& written, PixelSize asked) {
    if (!written.file) {
        const std::string& why = written.reason.empty() ? written.error : written.reason;
        return fail("the picture could not be written" + (why.empty() ? std::string() : ": " + why));
    }
    std::cout << written.file->string() << "\n";
    if (auto taken = platform::ImageCodec::decodeFile(*written.file);
        taken && (taken->uprightWidth() != asked.width || taken->uprightHeight() != asked.height))
        note("the picture is " + std::to_string(taken->uprightWidth()) + "x" + std::to_string(taken->uprightHeight()) +
             ", not " + std::to_string(asked.width) + "x" + std::to_string(asked.height) +
             ": the picture writer caps what it takes");
    if (written.libraryCopyError)
        return fail("the picture is in the album, but it could not be copied into the photo library: " +
                    written.libraryCopyError.message());
    return exitOk;
}

} // namespace

int pictureCommand(const PictureOptions& options) {
    std::string problem;
    std::optional<platform::Image> picture;
    if (options.in.empty())
        picture = platform::SyntheticTestPicture::image(options.size.width, options.size.height, 0);
    else if (!(picture = readPictureFile(options.in.string(), problem)))
        return fail(problem);
    ToolStage::Setup setup;
    setup.size = options.size;
    setup.pictures = {std::move(*picture)};
    ToolStage stage;
    if (!stage.open(setup, problem)) return fail(problem);
    if (const int status = showChosenEffect(stage, options.effect, options.layers); status != exitOk) return status;

    bool answered = false;
    PictureWriter::PictureFiles written;
    ZizivEzereView::setPictureWriterFactory([&] {
        auto writer = std::make_shared<PictureWriter>();
        writer->setWrittenHandler([&](const PictureWriter::PictureFiles& files) {
            answered = true;
            written = files;
        });
        return writer;
    });
    stage.startSource();
    // Before the shutter is pressed the live picture has shown, with every texture it needs.
    stage.tickWithTexturesLoaded(ToolStage::refreshSeconds);
    stage.view()->takePicture();
    for (int turn = 0; turn < turnsForTheWriter && !answered; ++turn) {
        stage.tick(ToolStage::refreshSeconds);
        PictureWriter::pictureTakingQueue().drain();
    }
    stage.turn();
    stage.stopSource();
    ZizivEzereView::setPictureWriterFactory(nullptr);
    return report(written, options.size);
}
