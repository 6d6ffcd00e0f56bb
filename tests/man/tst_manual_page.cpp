// ombrix-music's manual page in step with its --help: every command that --help lists has its
// entry in COMMANDS, and every option its entry in OPTIONS.
#include "../tool_run.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The page's section `name`, up to the next .SH, with the roff escapes of "-" undone.
QString Section(const QString& page, const QString& name)
{
    const qsizetype from = page.indexOf(".SH " + name + "\n");
    if (from < 0)
        return {};
    const qsizetype to = page.indexOf("\n.SH ", from + 1);
    return page.mid(from, to < 0 ? -1 : to - from).replace("\\-", "-");
}

} // namespace

class TestManualPage : public QObject {
    Q_OBJECT

private slots:
    void everyCommandAndOptionOfHelp();
};

void TestManualPage::everyCommandAndOptionOfHelp()
{
    QFile file(MANUAL_PAGE);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    const ToolRun help = RunOmbrixMusic({ "--help" });
    QCOMPARE(help.status, 0);
    const QString commands = Section(page, "COMMANDS");
    const QString options = Section(page, "OPTIONS");
    QVERIFY(!commands.isEmpty() && !options.isEmpty());

    const qsizetype start = help.out.indexOf("Commands:\n");
    const qsizetype end = help.out.indexOf("\n\n", start);
    QVERIFY(start >= 0 && end > start);
    int found = 0;
    static const QRegularExpression commandLine(
        "^  ([a-z]+) ", QRegularExpression::MultilineOption);
    for (const auto& m : commandLine.globalMatch(help.out.mid(start, end - start))) {
        const QString word = m.captured(1);
        ++found;
        QVERIFY2(QRegularExpression("\\n\\.BI? \"?" + word + "[ \"\\n]").match(commands).hasMatch(),
            qPrintable("the manual page has no entry for the command " + word));
    }
    QVERIFY(found >= 9);

    static const QRegularExpression optionWord("(--[a-z][a-z-]*)");
    const QString helpOptions = help.out.mid(help.out.indexOf("Options:\n"));
    for (const auto& m : optionWord.globalMatch(helpOptions)) {
        const QString option = m.captured(1);
        QVERIFY2(options.contains(option),
            qPrintable("the manual page's OPTIONS do not name " + option));
    }
}

QTEST_GUILESS_MAIN(TestManualPage)
#include "tst_manual_page.moc"
