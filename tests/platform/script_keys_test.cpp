/*
 * Checks ScriptKeyDecoder, which turns the bytes of a keystroke script into ScriptKeys. Line ends
 * become Enter, and a zero byte is passed on with the byte after it. A zero followed by 255
 * instead marks the key after it as pressed during work. decode can split the input over two feed
 * calls, to show that a pair cut between reads still decodes as one. It calls endOfInput before
 * draining, so no held byte is lost.
 */
#include "platform/script_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace varnel::platform {
namespace {

std::vector<ScriptKey> decode(std::string_view bytes, std::size_t splitAt = std::string_view::npos) {
    ScriptKeyDecoder decoder;
    if (splitAt < bytes.size()) {
        decoder.feed(bytes.substr(0, splitAt));
        decoder.feed(bytes.substr(splitAt));
    } else {
        decoder.feed(bytes);
    }
    decoder.endOfInput();
    std::vector<ScriptKey> keys;
    while (!decoder.empty()) keys.push_back(decoder.pop());
    return keys;
}

std::vector<int> codes(const std::vector<ScriptKey>& keys) {
    std::vector<int> result;
    for (const auto& key : keys) result.push_back(key.code);
    return result;
}

TEST(ScriptKeys, LineEndsBecomeOneEnter) {
    struct Case {
        std::string_view bytes;
        std::vector<int> codes;
    };
    // In "\r\r\n" the first CR is an Enter on its own and the second pairs with the LF, giving
    // two.
    const Case cases[] = {
        {"a\nb", {'a', 13, 'b'}},
        {"a\r\nb", {'a', 13, 'b'}},
        {"a\rb", {'a', 13, 'b'}},
        {"\r\r\n", {13, 13}},
        {"\n\n", {13, 13}},
    };
    for (const auto& c : cases) EXPECT_EQ(codes(decode(c.bytes)), c.codes) << c.bytes;
}

TEST(ScriptKeys, ACarriageReturnAndLineFeedSplitBetweenReadsCountOnce) {
    // Split after the CR, the decoder must hold it until the next read shows an LF.
    EXPECT_EQ(codes(decode("x\r\ny", 2)), (std::vector<int>{'x', 13, 'y'}));
}

TEST(ScriptKeys, AZeroByteAndTheNextFormAKeyWithoutACharacter) {
    using namespace std::string_literals;
    // The byte after a zero comes out as its own key unchanged, so a 10 there does not become
    // Enter.
    EXPECT_EQ(codes(decode("\0P\0\x0a"s)), (std::vector<int>{0, 'P', 0, 10}));
}

TEST(ScriptKeys, ZeroAnd255MarkOnlyTheFollowingKey) {
    using namespace std::string_literals;
    const auto keys = decode("a\0\xffQb"s);
    ASSERT_EQ(codes(keys), (std::vector<int>{'a', 'Q', 'b'}));
    EXPECT_FALSE(keys[0].pressedDuringWork);
    EXPECT_TRUE(keys[1].pressedDuringWork);
    EXPECT_FALSE(keys[2].pressedDuringWork);
}

TEST(ScriptKeys, AZeroAtTheEndOfInputIsKept) {
    using namespace std::string_literals;
    // The decoder waits for the byte after a zero; only endOfInput releases the zero on its own.
    EXPECT_EQ(codes(decode("a\0"s)), (std::vector<int>{'a', 0}));
}

}  // namespace
}  // namespace varnel::platform
