#include "shell/EngineReasonsBlock.h"

#include "shell/BlockFields.h"

#include <string>

namespace {

constexpr size_t MARKER_OFFSET = ENGINE_REASONS_OFFSET;
constexpr size_t COUNT_OFFSET = 324;
constexpr size_t MAIN_OFFSET = 328;
constexpr size_t MAIN_SIZE = 128;
constexpr size_t SLEEP_WHEN_OFFSET = 456;
constexpr size_t SLEEP_WHEN_SIZE = 160;
constexpr size_t LAST_WAKE_OFFSET = 616;
constexpr size_t LAST_WAKE_SIZE = 64;
constexpr size_t ROWS_OFFSET = 680;
constexpr size_t WHAT_SIZE = 96;
constexpr size_t DETAIL_SIZE = 128;
constexpr size_t SINCE_SIZE = 24;
constexpr size_t ROW_SIZE = WHAT_SIZE + DETAIL_SIZE + SINCE_SIZE;
static_assert(ROWS_OFFSET + ENGINE_REASON_ROWS * ROW_SIZE == ENGINE_REASONS_END);
static_assert(ENGINE_REASONS_END <= 4096);

using BlockField::GetText;
using BlockField::GetUint32;
using BlockField::PutText;
using BlockField::PutUint32;

}  // namespace

bool WriteEngineReasons(std::span<uint8_t> block, const cAwakeReport& report)
{
    if (block.size() < ENGINE_REASONS_END)
        return false;
    const size_t rows = std::min(report.Rows.size(), ENGINE_REASON_ROWS);
    PutText(block, MAIN_OFFSET, MAIN_SIZE, report.Main);
    PutText(block, SLEEP_WHEN_OFFSET, SLEEP_WHEN_SIZE, report.SleepWhen);
    PutText(block, LAST_WAKE_OFFSET, LAST_WAKE_SIZE, report.LastWake);
    for (size_t i = 0; i < ENGINE_REASON_ROWS; ++i) {
        const size_t row = ROWS_OFFSET + i * ROW_SIZE;
        const cAwakeReportRow empty;
        const cAwakeReportRow& shown = i < rows ? report.Rows[i] : empty;
        PutText(block, row, WHAT_SIZE, shown.What);
        PutText(block, row + WHAT_SIZE, DETAIL_SIZE, shown.Detail);
        PutText(block, row + WHAT_SIZE + DETAIL_SIZE, SINCE_SIZE, shown.Since);
    }
    PutUint32(block, COUNT_OFFSET, static_cast<uint32_t>(rows));
    PutUint32(block, MARKER_OFFSET, ENGINE_REASONS_MARKER);
    return true;
}

cAwakeReport ReadEngineReasons(std::span<const uint8_t> block)
{
    cAwakeReport report;
    if (block.size() < ENGINE_REASONS_END || GetUint32(block, MARKER_OFFSET) != ENGINE_REASONS_MARKER) {
        report.Published = false;
        return report;
    }
    const size_t rows = std::min<size_t>(GetUint32(block, COUNT_OFFSET), ENGINE_REASON_ROWS);
    report.Main = GetText(block, MAIN_OFFSET, MAIN_SIZE);
    report.SleepWhen = GetText(block, SLEEP_WHEN_OFFSET, SLEEP_WHEN_SIZE);
    report.LastWake = GetText(block, LAST_WAKE_OFFSET, LAST_WAKE_SIZE);
    for (size_t i = 0; i < rows; ++i) {
        const size_t row = ROWS_OFFSET + i * ROW_SIZE;
        report.Rows.push_back({GetText(block, row, WHAT_SIZE), GetText(block, row + WHAT_SIZE, DETAIL_SIZE),
                               GetText(block, row + WHAT_SIZE + DETAIL_SIZE, SINCE_SIZE)});
    }
    return report;
}
