/*
 * Pads the parts of the time with zeros, giving 09:05 for five past nine, and names an empty
 * directory "./".
 */
#include "report/origin.h"

#include "platform/printf_text.h"

namespace report {

Origin originOf(const std::string& directory, const platform::LocalTime& now) {
    return {directory.empty() ? "./" : directory,
            platform::printfText("%04d/%02d/%02d %02d:%02d", now.year, now.month, now.day, now.hour,
                                 now.minute)};
}

}  // namespace report
