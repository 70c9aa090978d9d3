#include "shell/EngineStatusBlock.h"

#include "shell/BlockFields.h"


namespace {

constexpr size_t VERSION_OFFSET = 0;
constexpr size_t LAST_INPUT_OFFSET = 12;
constexpr size_t MEDIA_CENTER_OFFSET = 112;
constexpr size_t RECORDING_OFFSET = 212;
constexpr size_t EXTENDERS_OFFSET = 312;
constexpr size_t TEXT_FIELD_SIZE = 100;

void PutText(std::span<uint8_t> block, size_t offset, const std::string& text)
{
    BlockField::PutText(block, offset, TEXT_FIELD_SIZE, text);
}

std::string GetText(std::span<const uint8_t> block, size_t offset)
{
    return BlockField::GetText(block, offset, TEXT_FIELD_SIZE);
}

using BlockField::GetUint32;
using BlockField::PutUint32;

}  // namespace

bool InitialiseEngineStatus(std::span<uint8_t> block)
{
    if (block.size() < ENGINE_STATUS_BLOCK_LENGTH)
        return false;
    PutUint32(block, VERSION_OFFSET, 0);
    PutUint32(block, VERSION_OFFSET, static_cast<uint32_t>(ENGINE_STATUS_FORMAT_VERSION));
    return true;
}

bool WriteEngineStatus(std::span<uint8_t> block, const cEngineStatus& status)
{
    if (block.size() < ENGINE_STATUS_BLOCK_LENGTH)
        return false;
    PutText(block, LAST_INPUT_OFFSET, status.LastUserInput);
    PutText(block, MEDIA_CENTER_OFFSET, status.MediaCenterState);
    PutText(block, RECORDING_OFFSET, status.Recording);
    PutUint32(block, EXTENDERS_OFFSET, status.ExtendersInUse);
    return true;
}

bool ReadEngineStatus(std::span<const uint8_t> block, cEngineStatus& status)
{
    if (block.size() < ENGINE_STATUS_BLOCK_LENGTH)
        return false;
    if (static_cast<int32_t>(GetUint32(block, VERSION_OFFSET)) != ENGINE_STATUS_FORMAT_VERSION)
        return false;
    status.LastUserInput = GetText(block, LAST_INPUT_OFFSET);
    status.MediaCenterState = GetText(block, MEDIA_CENTER_OFFSET);
    status.Recording = GetText(block, RECORDING_OFFSET);
    status.ExtendersInUse = GetUint32(block, EXTENDERS_OFFSET);
    return true;
}
