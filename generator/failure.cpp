/*
 * Converts the message once, at construction; message_ must stay declared before utf8_.
 */
#include "failure.h"

#include "platform/platform.h"

namespace renzoku {

Failure::Failure(std::u16string message)
    : message_(std::move(message)), utf8_(platform::ToUtf8(message_)) {}

}  // namespace renzoku
