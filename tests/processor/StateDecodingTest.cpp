/*
 * Checks how saved state is decoded from base64 block text, XML text and JUCE's binary XML
 * wrapper. Most bad inputs are a good encoding damaged in one place, so a refusal can be tied to
 * one rule. Refusal shows as false from decodeBlockText and as a null pointer from the two XML
 * functions. Where an XML test needs a value at or just past a limit, it builds it from
 * StateDecoding's own constants.
 */
#include "StateTestSupport.h"
#include "stateformat/StateDecoding.h"

#include <gtest/gtest.h>
#include <thread>

using namespace StateDecoding;

TEST (StateDecoding, BlockTextNeedsABoundedCountAndTheWholePayload)
{
    // Sixty bytes are 480 bits, exactly 80 characters of six bits, so one character less or more
    // in the rows below is a wrong length and not mere padding.
    juce::MemoryBlock sixtyBytes (60);
    for (size_t i = 0; i < sixtyBytes.getSize(); ++i)
        sixtyBytes[i] = (char) (i * 7 + 3);
    const auto good = sixtyBytes.toBase64Encoding();

    enum Result { refused, sample, empty };
    struct Row { const char* name; juce::String text; Result result; };
    const Row rows[] {
        { "JUCE's own text", good, sample },
        { "white space around and inside", "  " + good.substring (0, 20) + "\n " + good.substring (20) + " ", sample },
        { "empty block", "0.", empty },
        { "negative count", "-1.AAAA", refused },
        { "huge count", "2000000000.x", refused },
        { "count above the limit", "65.AAAA", refused },
        { "count without payload", "60.", refused },
        { "payload one group short", good.dropLastCharacters (1), refused },
        { "payload one group long", good + "A", refused },
        { "character outside the alphabet", good.replaceSection (10, 1, "*"), refused },
        { "no point", "60", refused },
        { "no count", ".AAAA", refused },
        { "sign before the count", "+60." + good.fromFirstOccurrenceOf (".", false, false), refused },
        { "empty text", "", refused },
    };
    // The output starts with known content, so a refused row also proves that decodeBlockText
    // leaves the caller's block alone, while "0." must empty it.
    const juce::MemoryBlock untouched ("untouched", 9);
    for (const auto& row : rows)
    {
        juce::MemoryBlock out (untouched);
        EXPECT_EQ (decodeBlockText (row.text, 64, out), row.result != refused) << row.name;
        const auto& expected = row.result == sample ? sixtyBytes : row.result == empty ? juce::MemoryBlock() : untouched;
        EXPECT_EQ (out, expected) << row.name;
    }
}

TEST (StateDecoding, BlockTextRoundTripsEverySize)
{
    juce::Random random (42);
    // Sizes 0 to 69 cover every remainder modulo 3, and so each way the last character can be
    // partly filled. The fixed seed gives the same bytes on each run.
    for (size_t size = 0; size < 70; ++size)
    {
        juce::MemoryBlock block (size);
        random.fillBitsRandomly (block.getData(), block.getSize());
        juce::MemoryBlock decoded;
        ASSERT_TRUE (decodeBlockText (block.toBase64Encoding(), 1024, decoded)) << size;
        EXPECT_EQ (decoded, block) << size;
    }
}

TEST (StateDecoding, RefusesXmlThatIsHugeDeepOrCarriesADocumentType)
{
    juce::String deep;
    for (int i = 0; i < 20000; ++i)
        deep << "<a>";
    // The entity refers to itself twice, so expanding it would never end.
    const juce::String entities = "<!DOCTYPE r [<!ENTITY a \"&a;&a;\">]><KavroParams v=\"&a;\"/>";

    struct Row { const char* name; juce::String text; bool parsed; };
    // The rows for tag count and size take the limit itself and go just past it: maxXmlTags
    // elements plus the root, and maxXmlTextBytes characters plus the markup around them.
    const Row rows[] {
        { "plain tree", kavro::test::paramsXml ({ { "mode", "1" } }), true },
        { "with declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><KavroParams/>", true },
        { "deeply nested", deep, false },
        { "too many tags", juce::String ("<r>") + juce::String::repeatedString ("<p/>", maxXmlTags) + "</r>", false },
        { "document type with entities", entities, false },
        { "comment", "<KavroParams><!-- x --></KavroParams>", false },
        // JUCE's parser loops forever on this one.
        { "processing instruction before text", "<KavroParams><?p x?>text</KavroParams>", false },
        { "second declaration", "<?xml version=\"1.0\"?><?xml version=\"1.0\"?><KavroParams/>", false },
        { "unterminated declaration", "<?xml version=\"1.0\" <KavroParams/>", false },
        { "too large", "<KavroParams v=\"" + juce::String::repeatedString ("x", (int) maxXmlTextBytes) + "\"/>", false },
    };
    for (const auto& row : rows)
        EXPECT_EQ (parseBoundedXml (row.text) != nullptr, row.parsed) << row.name;
}

TEST (StateDecoding, AllowedNestingParsesOnASmallStack)
{
    // The tag limit bounds the parser's recursion; it must fit a host thread's stack.
    juce::String nested;
    // Exactly maxXmlTags opening tags must still pass; the closing tags do not count against the
    // limit.
    for (int i = 0; i < maxXmlTags; ++i)
        nested << "<a>";
    for (int i = 0; i < maxXmlTags; ++i)
        nested << "</a>";

    struct SmallStackThread : juce::Thread
    {
        juce::String text;
        bool parsed = false;
        SmallStackThread() : juce::Thread ("parser", 256 * 1024) {}
        void run() override { parsed = parseBoundedXml (text) != nullptr; }
    } thread;
    thread.text = nested;
    ASSERT_TRUE (thread.startThread());
    // The flag is read only after the thread has ended, so it needs no lock.
    ASSERT_TRUE (thread.waitForThreadToExit (10000));
    EXPECT_TRUE (thread.parsed);
}

TEST (StateDecoding, BinaryWrapperChecksItsHeaderAndText)
{
    const auto good = kavro::test::binaryOf (kavro::test::paramsXml ({ { "mode", "1" } }));
    EXPECT_NE (xmlFromBinary (good.getData(), good.getSize()), nullptr);

    auto badMagic = good;
    badMagic[0] = 0;
    auto hugeLength = good;
    // Byte 7 is the top byte of the little-endian length, which becomes more than two billion.
    hugeLength[7] = (char) 0x7f;
    auto zeroLength = good;
    for (int i = 4; i < 8; ++i)
        zeroLength[i] = 0;
    auto truncatedUtf8 = kavro::test::binaryOf ("<KavroParams n=\"x\"/>");
    // Dropping the final zero byte and turning the last text byte into 0xf0, the start of a
    // four-byte UTF-8 sequence, leaves a character cut off by the end of the data.
    truncatedUtf8.setSize (truncatedUtf8.getSize() - 1);
    truncatedUtf8[truncatedUtf8.getSize() - 1] = (char) 0xf0;

    EXPECT_EQ (xmlFromBinary (badMagic.getData(), badMagic.getSize()), nullptr);
    EXPECT_NE (xmlFromBinary (hugeLength.getData(), hugeLength.getSize()), nullptr); // clipped to the data
    EXPECT_EQ (xmlFromBinary (zeroLength.getData(), zeroLength.getSize()), nullptr);
    EXPECT_EQ (xmlFromBinary (truncatedUtf8.getData(), truncatedUtf8.getSize()), nullptr);
    // Eight bytes hold only the magic number and the length, with no text.
    EXPECT_EQ (xmlFromBinary (good.getData(), 8), nullptr);
    EXPECT_EQ (xmlFromBinary (nullptr, 100), nullptr);
}
