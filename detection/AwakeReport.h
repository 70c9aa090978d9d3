#pragma once
#include <string>
#include <vector>

#include "platform/Clock.h"

struct cAwakeFacts;
struct cAwakeReasons;

// The reasons as they are shown and published: texts only, the times told
// as clock times. The Status page shows it, the status block carries it to
// a configurator in another process.
struct cAwakeReportRow {
    std::string What;
    std::string Detail;
    std::string Since;
};

struct cAwakeReport {
    // False: the engine publishes no reasons (a block of an older engine).
    bool Published = true;
    std::vector<cAwakeReportRow> Rows;
    // The main reason or the next step.
    std::string Main;
    // What will let the machine sleep.
    std::string SleepWhen;
    // When the machine last woke and what for.
    std::string LastWake;
};

// now: the local time at the moment of facts.Now.
cAwakeReport MakeAwakeReport(const cAwakeReasons& reasons, const cAwakeFacts& facts, const cLocalTime& now);

// "02:13", or "2026-12-09 02:13" for a moment on another day.
std::string ClockTimeBefore(const cLocalTime& now, uint32_t secondsAgo);
