/*
 * Shows modal warning and question boxes through the platform layer and writes formatted messages
 * to the console. WriteTimeStampedMessage takes its stamp from GetDateTimeString; the other
 * functions are independent of each other.
 */
#include "lib/message_boxes.h"

#include "lib/number_format.h"
#include "lib/strings.h"
#include "platform/dialogs.h"
#include "platform/fmtio.h"
#include "platform/system.h"

namespace lib {

namespace fmt = platform::fmt;

void ShowWarningBox(platform::Handle owner, const std::string& caption, const std::string& text) {
    platform::MessageBox(owner, fitField(text, kBoxTextLength), fitField(caption, kBoxTextLength),
                         platform::MB_OK | platform::MB_ICONWARNING);
}

int AskOkCancel(platform::Handle owner, const std::string& caption, const std::string& text) {
    const int answer = platform::MessageBox(owner, fitField(text, kBoxTextLength), fitField(caption, kBoxTextLength),
                                            platform::MB_OKCANCEL | platform::MB_ICONQUESTION);
    // Every answer other than OK counts as a refusal.
    return answer == platform::IDOK ? 1 : 0;
}

void GetDateTimeString(std::string& text, std::size_t length) {
    text.clear();
    // The limits are the text lengths: 10 for the date, 18 with three blanks and hh:mm added. A
    // shorter field stays empty rather than showing part of a date.
    if (length < 10) return;
    const platform::LocalTime t = platform::GetLocalTime();
    text = FormatInteger(t.year, 4, 0) + "-" + FormatInteger(t.month, 2, 2) + "-" + FormatInteger(t.day, 2, 2);
    if (length >= 18) text += "   " + FormatInteger(t.hour, 2, 2) + ":" + FormatInteger(t.minute, 2, 2);
}

void WriteTimeStampedMessage(const std::string& text) {
    std::string stamp;
    // Any length from 18 up includes the time and fills the a18 field exactly.
    GetDateTimeString(stamp, 20);
    fmt::Write(fmt::Console, "(/' * ',a18,5x,a/)", {fmt::Padded(stamp, 18), fieldText(text)});
}

void PauseWithMessage(const std::string& text) {
    const std::string t = fieldText(text);
    if (!t.empty()) fmt::Write(fmt::Console, "(/' ',a/)", {t});
    fmt::Write(fmt::Console, "(' hit return to continue ')", std::span<const fmt::Out>());
    // The typed line only ends the wait and is discarded.
    std::string answer;
    fmt::ReadLine(fmt::Console, answer);
}

}  // namespace lib
