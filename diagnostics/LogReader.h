#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Reads "SLH Log.txt" as the program writes it, from byte chunks of any size
// (a line may be split between two chunks), and hands each line it can read
// to a sink. Lines are CR LF terminated; an entry's first line carries a
// local time stamp "ddd dd mmm yyyy hh:mm:ss.zzz - " in the user's locale,
// a continuation line is indented to the text column, and the summary head
// of a new file has neither. Whatever it cannot read (random bytes, a line
// cut short at the end, an unknown month name) is skipped; it never throws.
//
// Times are local wall-clock milliseconds since 1 January 1970, as the line
// says them: no time zone, no daylight-saving correction, and no promise that
// they grow from line to line.

struct cLogLine {
    enum class eKind : uint8_t {
        Entry,         // a time-stamped first line; Time and Text (after " - ")
        Continuation,  // an indented line; Text without its indent
        SummaryHead,   // the first text line of a new file's summary head
        Other,         // any other line of text (the head's body, lines we cannot read)
    };
    eKind Kind = eKind::Other;
    int64_t Time = 0;
    std::string_view Text;
};

class cLogLineSink {
public:
    virtual ~cLogLineSink() = default;
    virtual void OnLogLine(const cLogLine& line) = 0;
};

class cLogReader {
public:
    // The sink is not owned and must outlive the reader.
    explicit cLogReader(cLogLineSink& sink);

    void Feed(std::string_view bytes);
    // The end of the log: a last line without its line end was torn off by
    // a crash or a copy in progress, and is dropped.
    void Finish();

    // Month names of another locale ("Mrz", "mei" ...) besides the English,
    // German, Dutch, French, Spanish and Italian ones known already. 1..12.
    void AddMonthName(std::string_view name, int month);

    uint64_t LinesRead() const { return LinesRead_; }
    uint64_t LinesSkipped() const { return LinesSkipped_; }

    // Milliseconds since 1970-01-01 of a local date and time (no checks).
    static int64_t ToTime(int year, int month, int day, int hour, int minute, int second, int millisecond);

private:
    void ReadLine(std::string_view line);
    bool ReadStamp(std::string_view line, int64_t& time, size_t& textStart);
    int MonthOf(std::string_view name);

    cLogLineSink& Sink;
    // The start of a line that the previous chunk cut; reused, never shrunk.
    std::string Carry;
    // A line longer than any the program writes is skipped up to its end.
    bool SkippingLongLine = false;

    // The last month name and date looked up: consecutive lines nearly always
    // share them, so the hot path compares instead of searching.
    char LastMonthName[16] = {};
    size_t LastMonthLength = 0;
    int LastMonth = 0;
    int LastYear = -1, LastMonthOfDate = -1, LastDay = -1;
    int64_t LastDays = 0;

    struct cMonthName {
        char Name[16];
        uint8_t Length;
        uint8_t Month;
    };
    static constexpr size_t MAX_MONTH_NAMES = 128;
    cMonthName MonthNames[MAX_MONTH_NAMES];
    size_t MonthNameCount = 0;

    uint64_t LinesRead_ = 0;
    uint64_t LinesSkipped_ = 0;
};
