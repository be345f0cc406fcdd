#include "library/choosers/ChooserHost.h"

namespace {

class IgnoringHost : public ChooserHost {
public:
    void setVideoMode(bool) override {}
};

std::weak_ptr<ChooserHost>& installed() {
    static std::weak_ptr<ChooserHost> host;
    return host;
}

} // namespace

std::shared_ptr<ChooserHost> ChooserHost::current() {
    if (auto host = installed().lock()) return host;
    static const auto standIn = std::make_shared<IgnoringHost>();
    return standIn;
}

void ChooserHost::install(std::weak_ptr<ChooserHost> host) { installed() = std::move(host); }
