#include "app/FinishRecordingBeforeQuitting.h"

#include "app/ZizivEzereView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"

bool finishRecordingBeforeQuitting(double limitSeconds) {
    auto view = ZizivEzereView::theView();
    if (!view) return true;
    view->stopRecordingUnderWay();
    if (!view->recordingUnfinished()) return true;
    auto& loop = platform::RunLoop::main();
    // The writer's last word reaches the main thread as the view's "recordingDidStop", once the
    // movie and its thumbnail are in the album.
    auto ended = platform::NotificationCenter::defaultCenter().observe(
        "recordingDidStop", [&loop](const platform::Notification&) { loop.stop(); }, view.get());
    auto limit = platform::Timer::scheduled(limitSeconds, false, [&loop] { loop.stop(); });
    loop.run();
    limit->invalidate();
    return !view->recordingUnfinished();
}
