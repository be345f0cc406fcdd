// `settings rows [--source synthetic|PICTURE|MOVIE]`: the settings form's rows in order, one a line
// (kind, text and value, tab-separated), as the form shows them for that source and the stored user
// defaults. `settings delete-all`: the form's Delete All, printing the result alert's title and message.
#include <iostream>

#include "Commands.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "engine/render/MainViewControllerInterface.h"
#include "library/settings/SettingsHost.h"
#include "library/settings/SettingsView.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/av/AssetReader.h"

namespace {

// What the form asks of the source: only whether it is the camera or a movie.
class KindOfSource : public Source {
public:
    KindOfSource(bool camera, bool movie) : camera_(camera), movie_(movie) {}
    bool isCamera() const override { return camera_; }
    bool isVideo() const override { return movie_; }

private:
    bool camera_, movie_;
};

// The form without a screen: nothing is presented; the aspect ratio is the main screen's start value.
class ToolSettingsHost : public SettingsHost {
public:
    void presentAlert(const std::string& title, const std::string& message) override {
        std::cout << title << "\n" << message << "\n";
    }
    void presentMoreImages() override {}
    void presentMusicPlayer() override {}
    void pickImage(std::function<void()>) override {}
    void pickMusic() override {}
    int aspectRatioSetting() const override { return MainViewControllerInterface::current()->aspectRatioSetting(); }
    void aspectRatioChosen(int) override {}
};

std::shared_ptr<Source> sourceFor(const std::string& source, std::string& problem) {
    if (source == "synthetic") return std::make_shared<KindOfSource>(true, false);
    std::string error;
    if (platform::ImageCodec::decodeFile(source, {}, &error)) return std::make_shared<KindOfSource>(false, false);
    auto reader = platform::AssetReader::open(source, error);
    if (reader && reader->videoTrackCount() > 0) return std::make_shared<KindOfSource>(false, true);
    problem = "settings rows --source: " + source + " is neither a picture nor a movie";
    return nullptr;
}

const char* kindName(SettingsRow::Kind kind) {
    switch (kind) {
    case SettingsRow::Kind::Choice: return "choice";
    case SettingsRow::Kind::Button: return "button";
    case SettingsRow::Kind::Value: return "value";
    case SettingsRow::Kind::Wheel: return "wheel";
    case SettingsRow::Kind::Toggle: return "toggle";
    }
    return "row";
}

void printRows(SettingsView& form) {
    for (const SettingsSection& section : form.sections()) {
        std::cout << "section\t" << section.header << "\n";
        for (const SettingsRow& row : section.rows) {
            std::cout << kindName(row.kind) << "\t" << row.text;
            if (row.kind == SettingsRow::Kind::Value) std::cout << "\t" << row.value;
            if (row.kind == SettingsRow::Kind::Choice || row.kind == SettingsRow::Kind::Toggle)
                std::cout << "\t" << (row.on ? "on" : "off");
            std::cout << "\n";
        }
        if (!section.footer.empty()) std::cout << "footer\t" << section.footer << "\n";
    }
}

} // namespace

int settingsCommand(const SettingsOptions& options) {
    std::string problem;
    auto source = sourceFor(options.source, problem);
    if (!source) return fail(problem, exitUsage);
    auto handler = SourceHandler::theHandler();
    handler->setMainSource(source);
    auto host = std::make_shared<ToolSettingsHost>();
    auto form = std::make_shared<SettingsView>(host);
    if (!options.deleteAll) {
        printRows(*form);
        return exitOk;
    }
    form->confirmDeleteAll();
    std::cout << form->alertTitle() << "\n" << form->alertMessage() << "\n";
    return form->alertTitle() == "Success" ? exitOk : exitFailure;
}
