// Starting a message-thread timer from the render thread while the timer's callback stops it:
// each side is forced in at every step of the other, and afterwards the timer runs exactly when
// something was published to show, started once.

#include "editor/TimerHandOff.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
// Where the render thread's request lands within the callback's stop.
enum class RequestLands
{
    nowhere,
    beforeTheTimerStops,
    afterTheTimerStops,
    beforeThePendingCheck,
    afterTheStop,
};

class HandOff
{
public:
    HandOff()
    {
        // The timer runs after an earlier request; its callback has just found nothing to show.
        request();
        published = false;
    }

    // The render's request; with stopWhilePublishing, the callback's stop runs in the middle
    // of publishing.
    void request()
    {
        handOff.request (
            [this]
            {
                if (std::exchange (stopWhilePublishing, false))
                    stopWithRequest (RequestLands::nowhere);
                published = true;
            },
            [this] { start(); });
    }

    void stopWithRequest (RequestLands where)
    {
        const auto requestIf = [this, where] (RequestLands here)
        {
            if (where == here)
                request();
        };
        handOff.stopped (
            [&]
            {
                requestIf (RequestLands::beforeTheTimerStops);
                running = false;
                requestIf (RequestLands::afterTheTimerStops);
            },
            [&]
            {
                requestIf (RequestLands::beforeThePendingCheck);
                return published;
            },
            [this] { start(); });
        requestIf (RequestLands::afterTheStop);
    }

    bool running = false;
    int starts = 0;
    bool published = false;
    bool stopWhilePublishing = false;

private:
    void start()
    {
        running = true;
        ++starts;
    }

    TimerHandOff handOff;
};
} // namespace

TEST (Concurrency, ARequestDuringTheTimersStopIsNeverLost)
{
    for (const auto where : {RequestLands::beforeTheTimerStops, RequestLands::afterTheTimerStops,
                             RequestLands::beforeThePendingCheck, RequestLands::afterTheStop})
    {
        SCOPED_TRACE ((int) where);
        HandOff h;
        h.stopWithRequest (where);
        EXPECT_TRUE (h.running);
        EXPECT_EQ (h.starts, 2);

        // Later frames find it started; the next stop without a request leaves it stopped, and
        // the request after that starts it again.
        h.request();
        EXPECT_EQ (h.starts, 2);
        h.published = false;
        h.stopWithRequest (RequestLands::nowhere);
        EXPECT_FALSE (h.running);
        h.request();
        EXPECT_TRUE (h.running);
        EXPECT_EQ (h.starts, 3);
    }

    // The stop in the middle of a request, before the render has published.
    HandOff h;
    h.stopWhilePublishing = true;
    h.request();
    EXPECT_TRUE (h.published);
    EXPECT_TRUE (h.running);
    EXPECT_EQ (h.starts, 2);
}
