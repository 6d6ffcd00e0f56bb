/*
 * Checks the two halves of the text output code against tables of literal bytes. One pair of
 * methods measures the character at the start of a byte string and expects 0 where the bytes are
 * not well formed; the other quotes a value cut to a byte limit. QTest runs each _data method
 * first and then calls its partner once for each row.
 */
#include "output/quoted_name.h"
#include "output/utf8_text.h"

#include <QTest>

// The one UTF-8 check, and the cut of a long value shown in a message.
class TestUtf8Text : public QObject {
    Q_OBJECT

private slots:
    void sequenceLength_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("length");
        QTest::newRow("ASCII") << QByteArray("a") << 1;
        QTest::newRow("two bytes") << QByteArray("\xC3\xA9") << 2;
        QTest::newRow("three bytes") << QByteArray("\xE2\x82\xAC") << 3;
        QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x8E\xB5") << 4;
        QTest::newRow("lone continuation") << QByteArray("\x80") << 0;
        QTest::newRow("overlong two bytes") << QByteArray("\xC0\xAF") << 0;
        QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << 0;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << 0;
        QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << 0;
        QTest::newRow("cut short") << QByteArray("\xE2\x82") << 0;
        // The escape stops at x, which is no hexadecimal digit, so the bytes are C3 78: a two-byte
        // lead followed by a plain letter.
        QTest::newRow("no continuation") << QByteArray("\xC3x") << 0;
        QTest::newRow("byte FF") << QByteArray("\xFF") << 0;
    }
    void sequenceLength()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, length);
        const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
        QCOMPARE(int(Utf8SequenceLength(text)), length);
        // Works because a row holds either one whole character or something refused: a length of 0
        // never equals the size, since no row is empty.
        QCOMPARE(IsUtf8(text), length == bytes.size());
    }

    void cutBetweenCharacters_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QByteArray>("quoted");
        QTest::newRow("short enough") << QByteArray("abc") << 3 << QByteArray("\"abc\"");
        QTest::newRow("ASCII cut") << QByteArray("abcd") << 3 << QByteArray("\"abc...\"");
        // Three bytes would end after C3, half of the character, so the cut moves back to two.
        QTest::newRow("inside a two-byte character")
            << QByteArray("ab\xC3\xA9") << 3 << QByteArray("\"ab...\"");
        QTest::newRow("after a two-byte character")
            << QByteArray("a\xC3\xA9z") << 3 << QByteArray("\"a\xC3\xA9...\"");
        // Four bytes would take in F0 9F 8E of the character, so only the a before it stays.
        QTest::newRow("inside a four-byte character")
            << QByteArray("a\xF0\x9F\x8E\xB5") << 4 << QByteArray("\"a...\"");
        // Not UTF-8 at all: cut where it stands, the bytes escaped.
        QTest::newRow("a run of continuation bytes") << QByteArray("\x80\x80\x80\x80\x80\x80") << 4
                                                     << QByteArray("\"\\x80\\x80\\x80\\x80...\"");
        QTest::newRow("a quote is escaped")
            << QByteArray("say \"hi\"") << 40 << QByteArray("\"say \\\"hi\\\"\"");
    }
    void cutBetweenCharacters()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, maxBytes);
        QFETCH(QByteArray, quoted);
        const std::string_view view(text.constData(), std::size_t(text.size()));
        QCOMPARE(QByteArray::fromStdString(QuotedStart(view, std::size_t(maxBytes))), quoted);
    }
};

QTEST_APPLESS_MAIN(TestUtf8Text)
#include "tst_utf8_text.moc"
