#pragma once
#include <cstdint>
#include <span>

#include "detection/AwakeReport.h"

// The engine's awake reasons in the status block, after the fields of
// format version 4 (which stays the version: an older configurator reads
// its fields and ignores this area). Fixed-size ANSI text slots, each
// zero-terminated within itself, so a reader that catches the engine in the
// middle of a write sees a mix of two seconds' texts, never more:
//   320  marker "RSN1" (zero: an older engine, which publishes no reasons)
//   324  number of rows (a reader clamps it to ENGINE_REASON_ROWS)
//   328  main reason or next step (128)   456 what lets it sleep (160)
//   616  last wake (64)
//   680  ENGINE_REASON_ROWS rows of 248 bytes: what (96), detail (128),
//        since (24)
constexpr size_t ENGINE_REASONS_OFFSET = 320;
constexpr uint32_t ENGINE_REASONS_MARKER = 0x314E5352;  // "RSN1"
constexpr size_t ENGINE_REASON_ROWS = 13;
// The bytes a block with reasons needs.
constexpr size_t ENGINE_REASONS_END = 680 + ENGINE_REASON_ROWS * 248;

// Writes the report, texts cut to their slots and rows beyond the last
// dropped; false (nothing written) when the block is too short.
bool WriteEngineReasons(std::span<uint8_t> block, const cAwakeReport& report);
// The report of a block; Published is false when the block carries none (an
// older engine, or a block too short). Reads nothing past the block.
cAwakeReport ReadEngineReasons(std::span<const uint8_t> block);
