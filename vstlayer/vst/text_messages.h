#pragma once

#include "public.sdk/source/vst/vstcomponentbase.h"

namespace Steinberg {
namespace Vst {

/**
 * The "TextMessage" between two connected components, sent and received
 * without ComponentBase's own code for it: that code converts with one
 * converter shared by every thread and every instance, throws on text that
 * is not well formed, takes the attribute list for granted and reads a
 * "Text" that fills its buffer past the buffer's end.
 *
 * Both calls run on the caller's thread, allocate, take no lock and throw
 * nothing: when memory runs out they answer kResultFalse, and nothing is sent
 * or received. Conversions replace each ill-formed part with U+FFFD
 * (StringConvert).
 */

namespace TextMessage {

/** Units of "Text" that travel: a receiver's buffer holds 256 units, the last for a zero. */
constexpr int32 maxUnits = 255;

/**
 * Sends the peer of `sender` a "TextMessage" whose "Text" holds `text`
 * (UTF-8, null taken as empty) as UTF-16, cut to its first 255 units; a
 * cut never leaves the first half of a surrogate pair at the end. Answers
 * what the peer's notify answers; kResultFalse when no message can be made
 * (no host context, or the host makes none), when the message has no
 * attribute list, or when no peer is connected.
 */
tresult send (const ComponentBase& sender, const char8* text);

/**
 * What ComponentBase::notify does, for any message a host may hand over:
 * kInvalidArgument for no message; for the ID "TextMessage" with a "Text"
 * string, receiver.receiveText with that text as UTF-8 (at most its first
 * 255 units, a full buffer being cut there) and its answer; kResultFalse for
 * every other message, among them a "TextMessage" without attribute list or
 * without "Text". The attribute list is asked for only once the ID matched.
 */
tresult notify (ComponentBase& receiver, IMessage* message);

} // namespace TextMessage

} // namespace Vst
} // namespace Steinberg
